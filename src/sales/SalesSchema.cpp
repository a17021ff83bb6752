// Tables of the domestic sales orders, their logs and the sales-order view.
#include "db/Schema.h"

void registerSchema_sales(db::SchemaRegistry& reg) {
    // OrderID: "SO/yymmdd-NNN", "EXP/..." and the invoicing screen's "SB/..." series.
    reg.table("SOrder", "sales")
        .code("OrderID", 30)
        .notNull()
        .code("PO", 50)
        .dateTime("OrderDate")
        .dateTime("EntryDate")
        .bigint("OrgID")
        .code("DivisiCode", 50)
        .code("pbb", 50)
        .code("UserEntry", 50)
        .code("Currency", 10)
        .primaryKey({"OrderID"})
        .index({"PO"})
        .index({"OrderDate"})
        .index({"OrgID"})
        .numberIndex("OrderID");

    // deliver, Ndeliver and Status are set by the delivery postings only.
    reg.table("SOrderItem", "sales")
        .autoId("OrderItemSeqID")
        .code("OrderID", 30)
        .integer("Type")
        .code("ProductID", 20)
        .bigint("ProductFeatureId")
        .code("PartId", 20)
        .quantity("Quantity")
        .money("UnitPrice")
        .dateTime("EstDeliveryDate")
        .memo("ShippingInstructions")
        .code("CorespondingPoid", 50)
        .memo("ItemDescription")
        .memo("Comment")
        .integer("Protect")
        .quantity("deliver")
        .zero()
        .quantity("Ndeliver")
        .zero()
        .integer("Status")
        .zero()
        .index({"OrderID"})
        // A line's check for the same product under its PO finds it on both
        // columns: a server's plan kept for the prepared check cannot tell a
        // busy product from a quiet one, and with the PO alone indexed it also
        // stepped through every line of the product.
        .index({"CorespondingPoid", "ProductID"})
        .index({"ProductID", "Status"})
        .index({"EstDeliveryDate"})
        .unique({"ProductFeatureId"}) // the line counter and the invoicing screen's series fill it
        .hashIndex("OrderID");        // the PO lists step through the orders newest first

    reg.migration("sales", 2, [](db::Database& db) {
        db.execScript(QStringLiteral("DROP INDEX IF EXISTS ix_sorderitem_corespondingpoid"));
    });

    // One link row per header save (also per purchase order and per order of the
    // invoicing screen): the first one is 0.
    reg.table("SOrganization", "sales")
        .bigint("OrgID")
        .notNull()
        .bigint("PersonID")
        .integer("Type")
        .code("Name", 150)
        .primaryKey({"OrgID"})
        .index({"PersonID"});

    // The last order-line number issued; one row.
    reg.table("AutoNum", "sales").bigint("OrderItemSeqID").zero();

    reg.table("UserTrans", "sales")
        .code("CorespondingPoid", 50)
        .code("UserName", 50)
        .index({"CorespondingPoid"});
    reg.table("SOrderRetur", "sales").code("CorespondingPoid", 50).notNull().primaryKey({"CorespondingPoid"});

    // Logs, appended only; the column order is the one the logs are read in.
    reg.table("SOrderItemEdit", "sales")
        .code("OrderID", 30)
        .code("CorespondingPoid", 50)
        .code("KD_Cust", 6)
        .code("ProductID", 20)
        .quantity("Quantity")
        .code("toproductid", 20)
        .quantity("toquantity")
        .code("UserEntry", 50)
        .dateTime("editdate")
        .index({"OrderID"});
    reg.table("SOrderCancel", "sales")
        .code("OrderID", 30)
        .dateTime("OrderDate")
        .code("PO", 50)
        .code("UserEntry", 50)
        .dateTime("CancelDate")
        .code("KD_Cust", 6)
        .index({"OrderID"});
    reg.table("SOrderItemDelete", "sales")
        .code("OrderID", 30)
        .code("ProductID", 20)
        .code("PartId", 20)
        .quantity("Quantity")
        .dateTime("EstDeliveryDate")
        .code("CorespondingPoid", 50)
        .code("KD_Cust", 6)
        .code("UserEntry", 50)
        .dateTime("DeleteDate")
        .index({"OrderID"});

    // Order lines with their header, customer and product, for the order print,
    // the report launcher and the sales chart.
    reg.view("xvr_SalesOrder", "sales",
             "SELECT SOrder.OrderID, SOrder.PO, SOrder.OrderDate, SOrder.EntryDate, SOrder.DivisiCode, "
             "SOrder.pbb, SOrder.UserEntry, SOrder.Currency, SOrderItem.OrderItemSeqID, SOrderItem.Type, "
             "SOrderItem.ProductID, SOrderItem.ProductFeatureId, SOrderItem.PartId, SOrderItem.Quantity, "
             "SOrderItem.UnitPrice, SOrderItem.EstDeliveryDate, SOrderItem.CorespondingPoid, "
             "SOrderItem.Comment, SOrderItem.Protect, SOrderItem.deliver, SOrderItem.Ndeliver, "
             "SOrderItem.Status, SPartyDetail.PersonID, SPartyDetail.KD_Cust, SPartyDetail.Perusahaan, "
             "SPartyDetail.Alamat, SPartyDetail.Kota, SPartyDetail.Kd_Wil AS kd_wil, SPartyDetail.Kd_Grup, "
             "SProduct.Name, SProduct.jenis, SProduct.Panjang, SProduct.Color, SProduct.ConID, "
             "SProduct.Satuan, SProduct.Grup "
             "FROM SOrderItem INNER JOIN SOrder ON SOrder.OrderID = SOrderItem.OrderID "
             "LEFT JOIN SOrganization ON SOrganization.OrgID = SOrder.OrgID "
             "LEFT JOIN SPartyDetail ON SPartyDetail.PersonID = SOrganization.PersonID "
             "LEFT JOIN SProduct ON SProduct.ProductID = SOrderItem.ProductID");

    reg.seed("sales", [](db::Database& db) {
        if (!db.value("SELECT 1 FROM AutoNum").isValid())
            db.exec("INSERT INTO AutoNum (OrderItemSeqID) VALUES (0)");
    });
}
