// Tables and views of the reports and monitors.
#include "db/Database.h"
#include "db/Schema.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// The monitors' views read the tables of production, sales and invoicing; a
// view is created only in a program that holds every table it reads.
void viewOver(db::SchemaRegistry& reg, std::initializer_list<const char*> tables, const QString& name,
              const QString& sqlite, const QString& postgres = {}) {
    for (const char* t : tables)
        if (!reg.findTable(QString::fromLatin1(t))) return;
    reg.view(name, QStringLiteral("reports"), sqlite, postgres);
}

void registerViews(db::SchemaRegistry& reg) {
    // Stage work efforts finished, with their product: the daily "For" reports
    // select them by FinishDate.
    viewOver(
        reg, {"SWorkEffort", "SWorkEffortInventoryProduced", "SProduct", "WEForReportDiv"},
        QStringLiteral("xvr_WEFor"),
        QStringLiteral(
            "SELECT w.WorkEffortID, w.PartOfWorkEffort, w.CorespondingPoid, p.Description AS Customer, "
            "w.FinishDate, w.Finish, w.SchedStartDate, w.Startdate, w.QtyToProduceChis, "
            "COALESCE(w.SubWE, 0) AS SubWE, ip.ProductID, s.ConID, s.Color, s.Panjang, "
            "s.Name AS ProductName, "
            "(SELECT SUM(r.Qty) FROM WEForReportDiv r WHERE r.WorkEffortID = w.WorkEffortID) AS KirimQty, "
            "(SELECT SUM(r.BClassQty) FROM WEForReportDiv r WHERE r.WorkEffortID = w.WorkEffortID) "
            "AS BClassQty "
            "FROM SWorkEffort w "
            "LEFT JOIN SWorkEffort p ON p.WorkEffortID = w.PartOfWorkEffort "
            "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.PartOfWorkEffort "
            "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
            "WHERE w.PartOfWorkEffort IS NOT NULL AND w.Finish = 1"));

    // Inspection stage reports that were sent on, by the day they were sent (Kirim).
    viewOver(
        reg, {"SWorkEffort", "SWorkEffortInventoryProduced", "SProduct", "WEForReportDiv"},
        QStringLiteral("xvr_WEForInspeksi"),
        QStringLiteral("SELECT r.WorkEffortID, w.PartOfWorkEffort, w.CorespondingPoid, r.TglMasuk, r.Kirim, "
                       "r.Qty, r.BClassQty, ip.ProductID, s.ConID, s.Color, s.Panjang "
                       "FROM WEForReportDiv r "
                       "LEFT JOIN SWorkEffort w ON w.WorkEffortID = r.WorkEffortID "
                       "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
                       "WHERE r.WorkEffortID LIKE 'C%' AND r.Kirim IS NOT NULL"));

    // Dyeing stages with machine and product, by scheduled start; cancelled lots
    // are left out.
    viewOver(
        reg, {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"},
        QStringLiteral("xvr_DYEINGDAILY"),
        QStringLiteral("SELECT w.WorkEffortID, w.PartOfWorkEffort, w.CorespondingPoid, w.SchedStartDate, "
                       "COALESCE(w.SubWE, 0) AS SubWE, w.Finish, w.FinishDate, w.QtyToProduceChis, "
                       "fa.FixedAssetID AS Mesin, ip.ProductID, s.ConID, s.Color, s.Panjang, s.Jenis "
                       "FROM SWorkEffort w "
                       "LEFT JOIN SWorkEffortFixedAssetAssignment fa ON fa.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.PartOfWorkEffort "
                       "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
                       "WHERE w.WorkEffortID LIKE 'A%' AND w.UserCancel IS NULL"));

    // The customer POs of export orders: the "EXP/" series of the order window
    // and the export orders' own tables. Work is export work when its PO is one
    // of these; stock work and the orders of the "SO/" and "SB/" series are not.
    // Every template that picks export or local work asks this view, so the two
    // always split the work between them.
    if (reg.findTable(QStringLiteral("SOrder")) && reg.findTable(QStringLiteral("SOrderItem"))) {
        QString exportPos = QStringLiteral(
            "SELECT i.CorespondingPoid FROM SOrderItem i WHERE i.OrderID LIKE 'EXP/%' "
            "UNION ALL SELECT o.PO FROM SOrder o WHERE o.OrderID LIKE 'EXP/%'");
        if (reg.findTable(QStringLiteral("SOrderEXP")) && reg.findTable(QStringLiteral("SOrderItemEXP")))
            exportPos += QStringLiteral(" UNION ALL SELECT e.CorespondingPoid FROM SOrderItemEXP e "
                                        "UNION ALL SELECT x.PO FROM SOrderEXP x");
        reg.view(QStringLiteral("xvr_ExportPO"), QStringLiteral("reports"), exportPos);
    }

    // Open domestic order lines with what is still to deliver.
    viewOver(reg, {"SOrderItem", "SOrder", "SOrganization", "SPartyDetail", "SProduct"},
             QStringLiteral("xvr_POnotDeliver"),
             QStringLiteral(
                 "SELECT i.OrderItemSeqID, i.OrderID, o.OrderDate, i.EstDeliveryDate, i.CorespondingPoid, "
                 "i.ProductID, s.ConID, s.Color, s.Panjang, i.Quantity, "
                 "COALESCE(i.Ndeliver, 0) AS Ndeliver, "
                 "i.Quantity - COALESCE(i.Ndeliver, 0) AS Outstanding, "
                 "c.KD_Cust, c.Perusahaan, c.Kd_wil "
                 "FROM SOrderItem i "
                 "JOIN SOrder o ON o.OrderID = i.OrderID "
                 "LEFT JOIN SOrganization g ON g.OrgID = o.OrgID "
                 "LEFT JOIN SPartyDetail c ON c.PersonID = g.PersonID "
                 "LEFT JOIN SProduct s ON s.ProductID = i.ProductID "
                 "WHERE i.Status = 0"));

    // USD invoices line by line (the lines of the invoiced D.O, with their own
    // number), without the invoices of cancelled delivery orders.
    const QString dailySqlite =
        QStringLiteral("SELECT I.NoFaktur, I.TglFaktur, I.TglJthTmp, I.NoSuratJln, I.PajakBM, I.Kurs, "
                       "I.CustID AS KD_Cust, P.Perusahaan, P.Kd_wil AS kd_wil, D.CorespondingPoid, "
                       "D.ProductID, S.ConID, S.Color, S.Panjang, D.Quantity, D.Unitprice, D.No AS LineNo "
                       "FROM SalesInvoice I "
                       "LEFT JOIN SPartyDetail P ON P.KD_Cust = I.CustID "
                       "LEFT JOIN SOrderDeliveryDetail D ON D.DeliverableID = I.NoSuratJln "
                       "LEFT JOIN SProduct S ON S.ProductID = D.ProductID "
                       "WHERE I.Valuta = '2' AND I.NoSuratJln NOT IN "
                       "(SELECT DeliverableID FROM DeliverCancel WHERE DeliverableID IS NOT NULL)");
    viewOver(reg, {"SalesInvoice", "SPartyDetail", "SOrderDeliveryDetail", "SProduct", "DeliverCancel"},
             QStringLiteral("xvr_InvHarianUSD"), dailySqlite);

    // USD invoices one row each, with the month (yyyy-mm) the monthly reports group by.
    // The VAT is the one the tax invoices print: the total due at cents less the
    // total at cents, so that a list's row adds up as the invoice does.
    const QString invoicesByCustomer =
        QStringLiteral("SELECT I.NoFaktur, I.TglFaktur, %1 AS Bulan, I.CustID AS KD_Cust, P.Perusahaan, "
                       "P.Kd_wil AS kd_wil, I.NoSuratJln, I.PajakBM, I.Qty, I.Kurs, I.Total, I.TotalDue, "
                       "ROUND(I.TotalDue, 2) - ROUND(I.Total, 2) AS PPN "
                       "FROM SalesInvoice I "
                       "LEFT JOIN SPartyDetail P ON P.KD_Cust = I.CustID "
                       "WHERE I.Valuta = '2' AND I.NoSuratJln NOT IN "
                       "(SELECT DeliverableID FROM DeliverCancel WHERE DeliverableID IS NOT NULL)");
    const QString monthlySqlite = invoicesByCustomer.arg(QStringLiteral("substr(I.TglFaktur, 1, 7)"));
    viewOver(reg, {"SalesInvoice", "SPartyDetail", "DeliverCancel"}, QStringLiteral("xvr_InvBulananUSD_Cust"),
             monthlySqlite, invoicesByCustomer.arg(QStringLiteral("to_char(I.TglFaktur, 'YYYY-MM')")));

    // Each D.O line (with its own number) with the days from its order to its
    // D.O; a PO that has a special work effort is a special colour.
    const QString interval = QStringLiteral(
        "SELECT d.DeliverableID, d.TglCetak, d.CorespondingPoid, d.ProductID, d.Quantity, d.KD_Cust, "
        "c.Perusahaan, o.OrderID, o.OrderDate, s.ConID, s.Color, %1 AS Days, "
        "CASE WHEN EXISTS (SELECT 1 FROM SWorkEffort k WHERE k.CorespondingPoid = d.CorespondingPoid "
        "AND k.Khusus = 1) THEN 1 ELSE 0 END AS Khusus, d.No AS LineNo "
        "FROM SOrderDeliveryDetail d "
        "LEFT JOIN SPartyDetail c ON c.KD_Cust = d.KD_Cust "
        "LEFT JOIN SProduct s ON s.ProductID = d.ProductID "
        "LEFT JOIN SOrder o ON o.OrderID = (SELECT MIN(i.OrderID) FROM SOrderItem i "
        "WHERE i.CorespondingPoid = d.CorespondingPoid AND i.ProductID = d.ProductID)");
    const QString intervalSqlite =
        interval.arg(QStringLiteral("julianday(date(d.TglCetak)) - julianday(date(o.OrderDate))"));
    viewOver(reg, {"SOrderDeliveryDetail", "SPartyDetail", "SProduct", "SOrder", "SOrderItem", "SWorkEffort"},
             QStringLiteral("xvr_DeliveryInterval"), intervalSqlite,
             interval.arg(QStringLiteral("(CAST(d.TglCetak AS DATE) - CAST(o.OrderDate AS DATE))")));

    // SQLite keeps a view it already has: those made before the monthly lists'
    // VAT was the tax invoices' and before the D.O lines' own number (the last
    // key of their lists' order) was listed are made again. The server replaces
    // its views at every start.
    const std::vector<std::pair<QString, QString>> remade = {
        {QStringLiteral("xvr_InvHarianUSD"), dailySqlite},
        {QStringLiteral("xvr_InvBulananUSD_Cust"), monthlySqlite},
        {QStringLiteral("xvr_DeliveryInterval"), intervalSqlite}};
    reg.migration(QStringLiteral("reports"), 3, [remade](db::Database& db) {
        if (!db.isSQLite()) return;
        for (const auto& [name, body] : remade) {
            if (!db.value(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'view' AND "
                                         "lower(name) = lower(?)"),
                          {name})
                     .isValid())
                continue;
            db.execScript(QStringLiteral("DROP VIEW %1").arg(name));
            db.execScript(QStringLiteral("CREATE VIEW %1 AS %2").arg(name, body));
        }
    });
}

} // namespace

void registerSchema_reports(db::SchemaRegistry& reg) {
    // Stage work efforts already reported to the next division.
    reg.table("SWorkEffortFinish", "reports")
        .code("WorkEffortID", 10)
        .date("FinishDate")
        .index({"WorkEffortID"});

    // Dyeing-inspection intakes already reported.
    reg.table("LapinsdyeFinish", "reports")
        .code("PartOfWorkEffort", 10)
        .date("FinishDate")
        .index({"PartOfWorkEffort"});

    // Snapshot of the dyeing stages made by one check; each run keeps its own rows.
    reg.table("DyeingControl", "reports")
        .code("WorkEffortID", 10)
        .code("PartOfWorkEffort", 10)
        .dateTime("SchedStartDate")
        .quantity("Ch")
        .code("ProductID", 20)
        .dateTime("BoxDate")
        .dateTime("MaterialDate")
        .dateTime("Proses1")
        .dateTime("Proses2")
        .dateTime("Proses3")
        .dateTime("Proses4")
        .dateTime("KirimDate")
        .quantity("KirimQty")
        .quantity("BClassQty")
        .exact("RunKey", 64)
        .integer("TakenNo") // the check's place among all checks: the highest is the last one
        .index({"RunKey"});

    // Snapshot of the open domestic order lines; the first 13 columns are filled
    // by position from the order-line query.
    reg.table("SorderItem_02Trans", "reports")
        .code("OrderID", 20)
        .code("ProductID", 20)
        .quantity("Quantity")
        .dateTime("OrderDate")
        .dateTime("EstDeliveryDate")
        .code("Corespondingpoid", 30)
        .quantity("Deliver")
        .quantity("NDeliver")
        .code("ConID")
        .code("Panjang")
        .code("Color")
        .code("KD_Cust")
        .code("Perusahaan")
        .exact("RunKey", 64)
        .integer("TakenNo")
        .index({"RunKey"});

    registerViews(reg);

    // Snapshots taken before they were numbered count as the oldest checks.
    reg.migration("reports", 2, [](db::Database& db) {
        for (const char* table : {"DyeingControl", "SorderItem_02Trans"}) {
            const QString t = QString::fromLatin1(table);
            const QString has =
                db.isPostgreSQL()
                    ? QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_schema = "
                                     "current_schema() AND lower(table_name) = lower(?) AND "
                                     "lower(column_name) = 'takenno'")
                    : QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE lower(name) = 'takenno'");
            if (!db.value(has, {t}).isValid())
                db.execScript(QStringLiteral("ALTER TABLE %1 ADD COLUMN TakenNo INTEGER").arg(t));
        }
    });
}
