// Tables and views of the exchange with other systems.
#include "db/Schema.h"

namespace {

// Dyeing stages still to be handed to the dyeing-machine system, in the
// column order the lot file's writer reads by position: 0 work effort,
// 1 cheeses, 3 machine number (without its "M"), 5 count, 6 length, 7 colour,
// 8 comment, 9 thread kind. A lot goes over once: stages already listed in
// SWorkEffort_02Trans are left out, as are finished and cancelled ones.
void registerDyeingLotView(db::SchemaRegistry& reg) {
    for (const char* t :
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"})
        if (!reg.findTable(QString::fromLatin1(t))) return;
    reg.view(
        QStringLiteral("xvr_WETrans"), QStringLiteral("exchange"),
        QStringLiteral("SELECT w.WorkEffortID, w.QtyToProduceChis, w.PartOfWorkEffort, "
                       "CASE WHEN upper(substr(CAST(fa.FixedAssetID AS TEXT), 1, 1)) = 'M' "
                       "THEN substr(CAST(fa.FixedAssetID AS TEXT), 2) "
                       "ELSE CAST(fa.FixedAssetID AS TEXT) END AS Mesin, "
                       "ip.ProductID, s.ConID, s.Panjang, s.Color, p.Description AS Komentar, s.Jenis "
                       "FROM SWorkEffort w "
                       "LEFT JOIN SWorkEffort p ON p.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SWorkEffortFixedAssetAssignment fa ON fa.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
                       "WHERE w.WorkEffortID LIKE 'A%' AND w.Finish = 0 AND w.UserCancel IS NULL "
                       "AND w.WorkEffortID NOT IN "
                       "(SELECT WorkEffortID FROM SWorkEffort_02Trans WHERE WorkEffortID IS NOT NULL)"));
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
