// Tables of delivery orders and shipping lists.
#include "db/Schema.h"

void registerSchema_delivery(db::SchemaRegistry& reg) {
    // One row per D.O. Two number series share the key: eight digits (the
    // warehouse windows) and "S" with seven digits (invoicing).
    reg.table("SOrderDeliverable", "delivery")
        .code("DeliverableID", 8)
        .notNull()
        .code("CorespondingPoid")
        .dateTime("DeliveryDate")
        .integer("StokSmr")
        .code("Via")
        .primaryKey({"DeliverableID"})
        .index({"DeliveryDate"})
        .numberIndex("DeliverableID")
        // Only ever matched on equality, and by the delivered PO lists once for each
        // order line they step over: on PostgreSQL a b-tree beside the hash index
        // would be picked where it is several times slower.
        .hashIndex("CorespondingPoid");
    reg.migration("delivery", 2, [](db::Database& db) {
        db.execScript(QStringLiteral("DROP INDEX IF EXISTS ix_sorderdeliverable_corespondingpoid"));
    });

    // One row per D.O line. Invoicing reads "SELECT *" of a D.O's lines by
    // position: 1 DeliverableID, 4 ProductID, 5 Quantity, 8 Unitprice. Keep
    // the column order.
    reg.table("SOrderDeliveryDetail", "delivery")
        .autoId("No")
        .code("DeliverableID", 8)
        .notNull()
        .code("CorespondingPoid")
        .code("KD_Cust")
        .code("ProductID")
        .quantity("Quantity")
        .dateTime("TglCetak")
        .integer("BoxK")
        .zero()
        .code("Unitprice") // the order's division code until invoicing writes the price
        .integer("BoxB")
        .zero()
        .dateTime("LastEditDate")
        .code("EditReff")
        .index({"DeliverableID"})
        .index({"CorespondingPoid", "ProductID"})
        .index({"KD_Cust"})
        .index({"TglCetak"});

    // Cancelled D.O, added outside the program; a cancelled D.O keeps its rows.
    reg.table("DeliverCancel", "delivery").code("DeliverableID", 8).notNull().primaryKey({"DeliverableID"});

    // Order lines (OrderItemSeqID) the user hid from the D.O being made, per program run.
    reg.table("SDeliverable", "delivery")
        .bigint("DeliverableID")
        .code("Name") // listed by the work-requirement look-up; nothing writes it
        .exact("RunKey", 64)
        .index({"RunKey", "DeliverableID"});

    // The lines of the D.O being printed, per program run.
    reg.table("SJ_Temp", "delivery")
        .code("DeliverableID", 8)
        .code("CorespondingPoid")
        .code("KD_Cust")
        .quantity("Quantity")
        .code("ProductID")
        .dateTime("TglCetak")
        .code("Unitprice")
        .exact("RunKey", 64)
        .index({"RunKey"});

    // One row per D.O whose signed copy came back; written by position.
    reg.table("SOrderDeliveryBack", "delivery")
        .code("DeliverableID", 8)
        .notNull()
        .date("ShipDate")
        .primaryKey({"DeliverableID"});

    // The lines of the packing list being printed, per program run.
    reg.table("Packing_Temp", "delivery")
        .code("DeliverableID", 8)
        .code("CorespondingPoid")
        .code("KD_Cust")
        .quantity("Quantity")
        .dateTime("TglCetak")
        .code("Unitprice")
        .integer("BoxK")
        .integer("BoxB")
        .code("ProductID")
        .exact("RunKey", 64)
        .index({"RunKey"});

    // The shipping list: free stock spread over open order lines, per program run.
    reg.table("ShippTMP", "delivery")
        .autoId("No")
        .date("EstDeliveryDate")
        .quantity("Quantity")
        .code("CorespondingPoid")
        .quantity("deliver")
        .quantity("Ndeliver")
        .quantity("Stock")
        .bigint("PersonID")
        .code("Perusahaan")
        .code("ProductID")
        .date("TglSp_List")
        .date("OrderDate")
        .quantity("TMP")
        .integer("Status")
        .def(1) // listed until F4 hides it
        .integer("Satus")
        .zero()
        .exact("RunKey", 64)
        .index({"RunKey"});
}
