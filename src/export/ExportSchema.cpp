// Tables of the export orders and export shipping.
#include "db/Schema.h"

void registerSchema_export(db::SchemaRegistry& reg) {
    // Export order headers. The number is "EXP/" + yymmdd + "-" + a daily counter.
    reg.table("SOrderEXP", "export")
        .code("OrderID", 20)
        .notNull()
        .code("PO", 30)
        .dateTime("OrderDate")
        .dateTime("EntryDate")
        .bigint("OrgID")
        .code("DivisiCode", 10)
        .code("pbb", 10)
        .code("UserEntry", 50)
        .code("Currency", 1)
        .primaryKey({"OrderID"})
        .index({"PO"})
        .index({"OrderDate"}) // the export PO list: newest first
        .index({"OrgID"})
        .numberIndex("OrderID");

    // One row per header save; its own OrgID series, apart from the domestic one.
    reg.table("SOrganizationEXP", "export")
        .bigint("OrgID")
        .notNull()
        .bigint("PersonID")
        .code("Type", 10)
        .primaryKey({"OrgID"});

    // Customer POs of export orders marked as return orders.
    reg.table("SOrderReturEXP", "export").code("CorespondingPoid", 30).notNull().unique({"CorespondingPoid"});

    // Export order lines. ProductFeatureId is the line number, one series for
    // the whole table.
    reg.table("SOrderItemEXP", "export")
        .autoId("OrderItemSeqID")
        .code("OrderID", 20)
        .integer("Type")
        .code("ProductID", 20)
        .bigint("ProductFeatureId")
        .code("PartId", 20)
        .quantity("Quantity")
        .money("UnitPrice")
        .dateTime("EstDeliveryDate")
        .memo("ShippingInstructions")
        .memo("ItemDescription")
        .memo("Comment")
        .code("CorespondingPoid", 30)
        .integer("Protect")
        .quantity("deliver")
        .zero()
        .quantity("Ndeliver")
        .zero()
        .integer("Status")
        .zero()
        .unique({"ProductFeatureId"})
        .index({"OrderID"})
        .index({"CorespondingPoid"})
        .index({"Status", "ProductID"})
        .index({"Status", "EstDeliveryDate"}); // the open lines still waited for

    // The export shipping list, filled, shown and emptied by one run: every
    // run fills, reads and empties only the rows of its own RunKey. A ready
    // posting finds its line's row by run and line, so that one index serves
    // both; a row's own look-ups go by NO.
    reg.table("ShippTMPEXP", "export")
        .autoId("NO")
        .dateTime("EstDeliveryDate")
        .quantity("Quantity")
        .code("CorespondingPoid", 30)
        .quantity("deliver")
        .quantity("Ndeliver")
        .quantity("Stock")
        .code("PersonID")
        .code("Perusahaan")
        .code("ProductID", 20)
        .date("TglSp_List")
        .code("KdLBL")
        .code("OrderItemSeqID")
        .quantity("TMP")
        .integer("Status")
        .def(1)
        .integer("Satus")
        .zero()
        .dateTime("OrderDate")
        .exact("RunKey", 64)
        .index({"RunKey", "OrderItemSeqID"});

    // Export targets per month (yymm), in kg for weeks 1 to 4.
    reg.table("TargetEXP", "export")
        .code("Bulan", 4)
        .notNull()
        .quantity("Mg1")
        .quantity("Mg2")
        .quantity("Mg3")
        .quantity("Mg4")
        .primaryKey({"Bulan"});

    // Warehouse receipts made ready for export lines. Shared by every user until
    // a packing-list posting takes them all.
    reg.table("SOrderItemEXPReady", "export")
        .autoId("ID") // the posting removes exactly the rows it posted
        .dateTime("EstDeliveryDate")
        .quantity("Quantity")
        .quantity("kg")
        .code("CorespondingPoid", 30)
        .quantity("deliver")
        .quantity("Ndeliver")
        .quantity("Stock")
        .bigint("PersonID")
        .code("Perusahaan")
        .code("ProductID", 20)
        .quantity("TMP")
        .date("TglSp_List")
        .dateTime("OrderDate")
        .code("KdLBL")
        .bigint("OrderItemSeqID")
        .code("PO", 20)
        .bigint("ReceiptID") // the warehouse receipt it took, freed again when the row is given back
        .index({"PO"})
        .index({"OrderItemSeqID"});

    // Packing-list headers. Kode is 1 on every header: the month's count of
    // packing lists is the sum of Kode. The number is taken once.
    reg.table("SOrderDeliverableEXP", "export")
        .code("PackPO", 20)
        .notNull()
        .dateTime("DeliveryDate")
        .integer("Kode")
        .def(1)
        .unique({"PackPO"})
        .index({"DeliveryDate"});

    // Packing-list lines. kg here is Jumlah times the cone weight in grams.
    reg.table("SOrderDeliveryDetailEXP", "export")
        .code("PackPO", 20)
        .code("CorespondingPoid", 30)
        .bigint("PersonID")
        .quantity("Jumlah")
        .code("ProductID", 20)
        .dateTime("TglCetak")
        .quantity("kg")
        .code("KdLBL")
        .index({"PackPO"})
        .index({"TglCetak"});

    // Version 2: a ready row names the receipt it took. Rows made before find it by its label.
    reg.migration("export", 2, [](db::Database& db) {
        db.execScript(QStringLiteral("ALTER TABLE SOrderItemEXPReady ADD COLUMN ReceiptID BIGINT"));
    });
    // Version 3: the list's index of run and line (made at start-up like every index) replaces
    // the one of the run alone, which it covers.
    reg.migration("export", 3, [](db::Database& db) {
        db.execScript(QStringLiteral("DROP INDEX IF EXISTS ix_shipptmpexp_runkey"));
    });
}
