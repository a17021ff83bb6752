#include "exchange/OutsideTables.h"

namespace exchange {

void registerMySqlTransferTables(db::SchemaRegistry& reg) {
    reg.table("member", "mysql").code("member_id").code("member_pass").code("Name").integer("Status");
    // Dates that the copy writes as "mm/dd/yy" text stay text here.
    reg.table("os", "mysql")
        .code("Kd_Cust")
        .code("CorespondingPoid")
        .code("OrderDate")
        .code("EstDeliveryDate")
        .code("Grup")
        .code("ConID")
        .code("Panjang")
        .code("Color")
        .quantity("Quantity")
        .quantity("Ndeliver")
        .quantity("Outstanding")
        .dateTime("TglTransfer");
    reg.table("po", "mysql")
        .code("Kd_Cust")
        .code("CorespondingPoid")
        .code("Grup")
        .code("ConID")
        .code("Panjang")
        .code("Color")
        .quantity("Quantity")
        .dateTime("OrderDate")
        .code("EstDeliveryDate")
        .dateTime("TglTransfer");
    reg.table("del", "mysql")
        .code("Kd_Cust")
        .code("CorespondingPoid")
        .code("DeliverableID")
        .code("Grup")
        .code("ConID")
        .code("Panjang")
        .code("Color")
        .quantity("Quantity")
        .dateTime("TglTransfer");
}

namespace {

// The D.O lines already copied into SHIPMENTDATA, each by its own line number
// (SOrderDeliveryDetail.No): a rerun adds none of them again, and two lines of
// one D.O with the same product and PO are two deliveries.
void defineShipmentLog(db::SchemaRegistry& reg) {
    reg.table("SHIPMENTLOG", "orderdb")
        .code("DELIVERABLEID", 8)
        .notNull()
        .bigint("DELIVERYLINE")
        .notNull()
        .code("PRODUCTID", 20)
        .notNull()
        .code("CUSTOMNO", 50)
        .notNull()
        .code("RCORDERNO", 8)
        .dateTime("RGSTD")
        .primaryKey({"DELIVERABLEID", "PRODUCTID", "CUSTOMNO", "DELIVERYLINE"});
}

} // namespace

void registerOrderDatabaseTables(db::SchemaRegistry& reg) {
    reg.table("CUSTOMORDER", "orderdb")
        .code("RCORDERNO", 8)
        .notNull()
        .code("ORDERID")
        .code("DEMANDNO", 8)
        .code("ITEM")
        .code("process")
        .code("VENDOR")
        .code("Custom")
        .dateTime("SCHCOMPDATE")
        .quantity("ORDERQTY")
        .quantity("PRDCTQTY")
        .quantity("STOCKALLOC")
        .integer("OFFCLF")
        .integer("ADDFLG")
        .integer("ORDERCL")
        .quantity("DELILT")
        .dateTime("DELIDATE")
        .dateTime("REPDELIDATE")
        .dateTime("RORDERDATE")
        .code("CUSTOMNO")
        .money("Unitprice")
        .money("Amount")
        .quantity("SHIPQTY")
        .integer("CMPFLG")
        .integer("PRNFLG")
        .integer("URGENCYFLG")
        .dateTime("UPDTD")
        .code("UPDTWKCD")
        .memo("Remark")
        .primaryKey({"RCORDERNO"})
        .index({"ORDERID", "ITEM"});
    reg.table("SHIPMENTDATA", "orderdb")
        .code("RCORDERNO", 8)
        .notNull()
        .dateTime("RGSTD")
        .notNull()
        .dateTime("returnDate")
        .quantity("ReturnTime")
        .quantity("DRQTY")
        .code("WORKERCD")
        .code("RCISCD")
        .quantity("DELIQTY")
        .quantity("RETURNQTY")
        .dateTime("UPDTD")
        .code("UPDTWKCD")
        .memo("Remark")
        .primaryKey({"RCORDERNO", "RGSTD"});
    reg.table("D_ORDERNO", "orderdb")
        .integer("K_NO")
        .notNull()
        .integer("NEXT_OD1")
        .integer("LAST_OD1")
        .primaryKey({"K_NO"});
    defineShipmentLog(reg);
    // Order databases made before D.O lines were told apart by their own number:
    // the log is made again, its rows kept as lines of number 0 (see the
    // migration, which reads such a row as the first line of its D.O, product and PO).
    reg.migration(QStringLiteral("orderdb"), 2, [](db::Database& db) {
        db.execScript(QStringLiteral("CREATE TABLE SHIPMENTLOG_V1 AS SELECT * FROM SHIPMENTLOG"));
        db.execScript(QStringLiteral("DROP TABLE SHIPMENTLOG"));
        db::SchemaRegistry now;
        defineShipmentLog(now);
        for (const QString& sql :
             now.createStatements(*now.findTable(QStringLiteral("SHIPMENTLOG")), db.engine()))
            db.execScript(sql);
        db.exec(QStringLiteral("INSERT INTO SHIPMENTLOG (DELIVERABLEID, DELIVERYLINE, PRODUCTID, CUSTOMNO, "
                               "RCORDERNO, RGSTD) SELECT DELIVERABLEID, 0, PRODUCTID, CUSTOMNO, RCORDERNO, "
                               "RGSTD FROM SHIPMENTLOG_V1"));
        db.execScript(QStringLiteral("DROP TABLE SHIPMENTLOG_V1"));
    });
    reg.table("M_ITEM", "orderdb").code("ITEM").code("process").code("VENDOR").index({"ITEM"});
    reg.seed("orderdb", [](db::Database& db) {
        if (!db.value(QStringLiteral("SELECT 1 FROM D_ORDERNO WHERE K_NO = 1")).isValid())
            db.exec(QStringLiteral("INSERT INTO D_ORDERNO (K_NO, NEXT_OD1, LAST_OD1) VALUES (1, 1, 0)"));
    });
}

} // namespace exchange
