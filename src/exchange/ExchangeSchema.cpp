// Tables and views of the exchange with other systems.
#include "db/Schema.h"

namespace {

// Dyeing stages still to be handed to the dyeing-machine system, in the
// column order the lot file's writer reads by position: 0 work effort,
// 1 cheeses, 3 machine number (without its "M"), 5 count, 6 length, 7 colour,
// 8 comment, 9 thread kind. Every open stage, each once: the file is written
// anew by every export and holds the lots still to dye, so the view reads
// nothing of SWorkEffort_02Trans (the staging window fills that table with
// every open stage). A lot whose work effort has several machine rows goes
// over once, with the lowest machine; the lots come in work-effort order.
// The thread kind is the product's group (TSP, FINE-U, ...; a product id
// begins with the kind's digit): its Jenis is the count it is spun in. A
// special colour is stored as "996" with its own number after the ConID in the
// product id; the file carries that number, from which the import rebuilds the id.
QString dyeingLotView(bool server) {
    QString colour = QStringLiteral("CASE WHEN trim(s.Color) = '996' "
                                    "THEN substr(s.ProductID, length(trim(COALESCE(s.ConID, ''))) + 1) "
                                    "ELSE s.Color END");
    // The server keeps the type a view's column has: the colour stays citext there.
    if (server) colour = QStringLiteral("CAST(%1 AS citext)").arg(colour);
    return QStringLiteral("SELECT w.WorkEffortID, w.QtyToProduceChis, w.PartOfWorkEffort, "
                          "CASE WHEN upper(substr(CAST(fa.FixedAssetID AS TEXT), 1, 1)) = 'M' "
                          "THEN substr(CAST(fa.FixedAssetID AS TEXT), 2) "
                          "ELSE CAST(fa.FixedAssetID AS TEXT) END AS Mesin, "
                          "ip.ProductID, s.ConID, s.Panjang, %1 AS Color, p.Description AS Komentar, "
                          "s.Grup AS Jenis "
                          "FROM SWorkEffort w "
                          "LEFT JOIN SWorkEffort p ON p.WorkEffortID = w.PartOfWorkEffort "
                          "LEFT JOIN (SELECT WorkEffortID, MIN(FixedAssetID) AS FixedAssetID "
                          "FROM SWorkEffortFixedAssetAssignment GROUP BY WorkEffortID) fa "
                          "ON fa.WorkEffortID = w.PartOfWorkEffort "
                          "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.PartOfWorkEffort "
                          "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
                          "WHERE w.WorkEffortID LIKE 'A%' AND w.Finish = 0 AND w.UserCancel IS NULL "
                          "ORDER BY w.WorkEffortID")
        .arg(colour);
}

void remakeDyeingLotView(db::Database& db) {
    if (!db.isSQLite()) return; // the server replaces its views at every start
    db.execScript(QStringLiteral("DROP VIEW IF EXISTS xvr_WETrans"));
    db.execScript(QStringLiteral("CREATE VIEW xvr_WETrans AS ") + dyeingLotView(false));
}

void registerDyeingLotView(db::SchemaRegistry& reg) {
    for (const char* t :
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"})
        if (!reg.findTable(QString::fromLatin1(t))) return;
    reg.view(QStringLiteral("xvr_WETrans"), QStringLiteral("exchange"), dyeingLotView(false),
             dyeingLotView(true));
    // Databases made before: SQLite keeps a view it already has, so it is made
    // again; the imported lots of every earlier run but the last are dropped,
    // as the next import would have dropped them.
    reg.migration(QStringLiteral("exchange"), 2, [](db::Database& db) {
        remakeDyeingLotView(db);
        db.exec(QStringLiteral("DELETE FROM OKA_TRA WHERE RunKey IS NULL OR RunKey <> "
                               "(SELECT RunKey FROM OKA_TRA WHERE ID = (SELECT MAX(ID) FROM OKA_TRA))"));
    });
    // The kind from the product's group, a special colour's own number.
    reg.migration(QStringLiteral("exchange"), 3, remakeDyeingLotView);
}

} // namespace

void registerSchema_exchange(db::SchemaRegistry& reg) {
    // Records of the dyeing-lot file read in by one import: lines 1 to 10 in T0..T9.
    // Each run keeps its own rows.
    auto okaTra = reg.table("OKA_TRA", "exchange");
    for (int i = 0; i < 10; ++i)
        okaTra.code(QStringLiteral("T%1").arg(i));
    okaTra.autoId("ID").integer("Cek").zero().exact("RunKey", 64).index({"RunKey", "Cek"});

    // Work efforts handed to the dyeing-machine system; the first four columns
    // are filled by position.
    reg.table("SWorkEffort_02Trans", "exchange")
        .code("WorkEffortID", 10)
        .code("PartOfWorkEffort", 10)
        .quantity("QtyToProduceChis")
        .code("ProductID", 20)
        .index({"WorkEffortID"});

    // Transfer logs: what went to the accounting and WIP servers. Each source row
    // goes once, so the logged key is unique.
    reg.table("SalTrans", "exchange")
        .code("NoFaktur")
        .notNull()
        .date("TglTransfer")
        .money("Kurs")
        .unique({"NoFaktur"});
    reg.table("SOrdDeliverTrans", "exchange").code("DeliverableID").notNull().unique({"DeliverableID"});
    reg.table("SPartyDetailTrans", "exchange")
        .bigint("PersonID")
        .code("Kd_Cust")
        .notNull()
        .date("TglTransfer")
        .unique({"Kd_Cust"});
    reg.table("GrupTrans", "exchange").code("KodeGrp").notNull().date("TglTransfer").unique({"KodeGrp"});
    reg.table("SProductTrans", "exchange").code("ProductID").notNull().unique({"ProductID"});
    reg.table("WETransWIP", "exchange").bigint("Recno").notNull().date("TglTransfer").unique({"Recno"});

    // Bonded-zone customs documents, addressed by position: 1 number, 2 invoice,
    // 3 date, 4 kind, 5 registration, 6 seal.
    reg.table("Doc_VUR", "exchange")
        .autoId("ID")
        .code("NoDokumen")
        .code("NoInvoice")
        .date("TglDokumen")
        .code("JenisDokumen")
        .code("NoDaftar")
        .code("NoSegel")
        .index({"NoDokumen"});

    registerDyeingLotView(reg);
}
