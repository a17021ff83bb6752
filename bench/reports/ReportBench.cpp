// Every template of the program (report/*.rpt, Inside_Label/*.rpt) to PDF on the
// generated data through the whole service (query, grouping, layout, PDF), each
// beside its floor: its own SQL with the same selection read to the end, one
// plain text line drawn per row on the same kind of PDF page. Process CPU time;
// prints each ratio with PASS or FAIL.
//
//   every template to PDF, with the selection its command uses   report / floor <= 3
//   the one-year sales-order list in the preview: CPU time until its first page
//   is laid out and drawn                                         <= 1 s
//   a shown preview's "Save as PDF" and "Print" (to a PDF printer) beside the
//   engine's own PDF and print of the same request, for the warehouse's list of
//   undelivered order lines and the sales-order list              <= 1.5
//
// Dates: the last month of the data for the monitors and daily lists, the last
// year for the order lists (every scale ends on 2026-12-31), a week after the
// last day for the lateness monitors; where a clerk types a customer or a count,
// the busiest of the last month in the data; the forms one document; the print
// jobs and scratch tables are filled as their windows fill them (one order, one
// D.O, the shipping lists, the checking snapshots, a label sheet). Commands that
// print without a selection run without one.
//
// Each ratio is printed with the rows its floor read. A floor that reads no row
// compares fixed costs and measures nothing: it is a FAIL, but for the templates
// in kReadsNoRows, which select nothing on any generated data (the reason is
// printed); one of those that reads rows is a FAIL too, so the list keeps only
// what is true. A template whose report or floor stops with an error (its file,
// its formula, its data) is a FAIL with its name and the error.
//
// Each template's figure is the one it has alone: the allocator keeps its starting values,
// each side is warmed up before it is timed, the previews and their buttons (whose printing
// changes the allocator) run after every template, and the jobs are this run's own.
//
// RUROZI_BENCH_SCALES (default "1,10"): the scales, N years of data; any scale
// the generator makes is supported. RUROZI_BENCH_ENGINE: "sqlite" (default) or
// "postgres"; for PostgreSQL, RUROZI_BENCH_PG is the connection string of a
// database for the data (the generated SQLite file's rows copied in when it
// has no orders yet) and one scale is run. RUROZI_BENCH_ONLY (a template name) runs that report once to
// a PDF at each scale and exits, for measuring its peak memory with
// /usr/bin/time -v. A run that cannot start says why and exits with 2; a run
// with a FAIL exits with 1.
#include "BenchData.h"
#include "RatioReporter.h"
#include "db/ConnectionString.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ShippingList.h"
#include "export/ExportShipping.h"
#include "labels/LabelDatabase.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportEngine.h"
#include "reports/ReportQuery.h"
#include "reports/ReportWindows.h"
#include "reports/Snapshots.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr double kTargetRatio = 3.0;
constexpr double kTargetPreviewS = 1.0;
constexpr double kTargetPreviewPath = 1.5;
// The print jobs and scratch rows of this run: a run of its own, so that a second run on
// the same data (or one that stopped half-way) neither empties nor adds to them.
const QString kRunKey = QStringLiteral("bench-reports-%1").arg(QCoreApplication::applicationPid());
const QString kSales = QStringLiteral("report/SalesOrderOS.rpt");
// The two lists whose preview paths are measured: 908 pages and 400 pages a year.
const QStringList kPreviewed = {QStringLiteral("report/GudangOSNotDeliver.rpt"), kSales};
const QDate kLast(2026, 12, 31);
const QDate kMonth(2026, 12, 1);
const QDate kYear(2026, 1, 1);
// The day the lateness monitors are read: a week after the last day, when the
// stages still open at its end are late (the generated ones report within days).
const QDate kMonitorDay = kLast.addDays(7);

// Templates that select nothing on any generated data, and why: their floors
// read no rows, which fails every other template. One line a template: a
// template that reads rows fails the run until its line is taken out.
const char* const kNoExportWork =
    "the generator plans work efforts for domestic orders only; export lines are made ready from stock";
const char* const kNoSpecialWork = "the generator plans no special-colour (Khusus) work efforts";
const char* const kNoRewinds = "the generator plans no sub work efforts (rewinds)";
const std::map<QString, const char*> kReadsNoRows = {
    {QStringLiteral("report/Control_We_Export.rpt"), kNoExportWork},
    {QStringLiteral("report/DYEING_Monitor_ExTLB.rpt"), kNoExportWork},
    {QStringLiteral("report/DYEING_Monitor_Export.rpt"), kNoExportWork},
    {QStringLiteral("report/INSPEKSI_Monitor_ExpTLB.rpt"), kNoExportWork},
    {QStringLiteral("report/INSPEKSI_Monitor_Export.rpt"), kNoExportWork},
    {QStringLiteral("report/WEmasuk_INSPEKSI_MonitorExp.rpt"), kNoExportWork},
    {QStringLiteral("report/WEmskrkp_INSPEKSI_MonitorExp.rpt"), kNoExportWork},
    {QStringLiteral("report/WINDING_Monitor_ExpTLB.rpt"), kNoExportWork},
    {QStringLiteral("report/WINDING_Monitor_Export.rpt"), kNoExportWork},
    {QStringLiteral("report/WEKhusus_DY_EXP.rpt"), kNoExportWork},
    {QStringLiteral("report/WEKhusus_INS_EXP.rpt"), kNoExportWork},
    {QStringLiteral("report/WEKhusus_WD_EXP.rpt"), kNoExportWork},
    {QStringLiteral("report/OrderRekapEXP.rpt"),
     "export orders are kept in SOrderEXP; the domestic order table holds no open export lines"},
    {QStringLiteral("report/SalesOrderOSForPCEksport.rpt"),
     "export orders are kept in SOrderEXP; the domestic order table holds no open export lines"},
    {QStringLiteral("report/SalesOrderEXPForPCAll.rpt"),
     "export orders are kept in SOrderEXP; the domestic order table holds no export lines"},
    {QStringLiteral("report/SalesOrderEXP.rpt"),
     "export orders are kept in SOrderEXP; the domestic order table holds no EXP/ orders"},
    {QStringLiteral("report/SalesOrderEXPTotalHarian.rpt"),
     "export orders are kept in SOrderEXP; the domestic order table holds no EXP/ orders"},
    {QStringLiteral("report/PackingListExpReady.rpt"),
     "every export line the generator makes ready goes into a packing list, which takes it off the ready "
     "list"},
    {QStringLiteral("report/WEKhusus_DY.rpt"), kNoSpecialWork},
    {QStringLiteral("report/WEKhusus_INS.rpt"), kNoSpecialWork},
    {QStringLiteral("report/WEKhusus_WD.rpt"), kNoSpecialWork},
    {QStringLiteral("report/SuratJalan_RatarataSpc.rpt"), kNoSpecialWork},
    {QStringLiteral("report/INSPEKSI_Monitor_Rewind.rpt"), kNoRewinds},
    {QStringLiteral("report/MesinDyeingRewind_ins.rpt"), kNoRewinds},
    {QStringLiteral("report/WETambah_Stock.rpt"),
     "the generator plans work efforts for orders only, none for stock"},
    {QStringLiteral("report/SuratJalanBack.rpt"), "the generator takes no deliveries back"},
    {QStringLiteral("report/ProductFailed.rpt"), "the generator records no rejected products"},
    {QStringLiteral("report/RekapProductFailed.rpt"), "the generator records no rejected products"},
    {QStringLiteral("report/lot.rpt"), "the generator writes no lots of the dyeing-machine system (LOT)"}};

struct Selection {
    QString templ; // "report/X.rpt"
    QString formula;
};

struct Data {
    QTemporaryDir dir; // the program folder: the templates, the side databases, the PDFs
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Database> scratch;
    std::unique_ptr<labels::LabelDatabase> label;
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    std::unique_ptr<reports::ReportEngine> engine;
    std::function<reports::ProgressFn(const QString&)> progressBar; // the program's own
    std::vector<Selection> selections;
    std::map<QString, reports::ReportPreview*> previews;
    QString insideJob, caseJob;
};

bool onPostgres() {
    return qEnvironmentVariable("RUROZI_BENCH_ENGINE")
        .startsWith(QLatin1String("postgres"), Qt::CaseInsensitive);
}

[[noreturn]] void cannotRun(const QString& why) {
    std::fprintf(stderr, "bench_reports cannot run: %s\n", qPrintable(why));
    std::exit(2);
}

std::unique_ptr<db::Database> openData(double scale) {
    if (!onPostgres())
        return benchsupport::openGenerated(scale, QStringLiteral("bench_reports_%1").arg(scale));
    const QString text = qEnvironmentVariable("RUROZI_BENCH_PG");
    if (text.isEmpty())
        cannotRun(
            QStringLiteral("RUROZI_BENCH_ENGINE=postgres needs RUROZI_BENCH_PG, the connection string of "
                           "the database to hold the generated data"));
    std::unique_ptr<db::Database> d;
    try {
        d = db::Database::open(db::parseConnectionString(text), {}, QStringLiteral("bench_reports_pg"));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*d);
        if (d->value(QStringLiteral("SELECT COUNT(*) FROM SOrder")).toLongLong() == 0) {
            // The same data as the other benchmarks': the kept SQLite file's rows copied over.
            std::fprintf(stderr, "Copying the scale-%g data to PostgreSQL (once)...\n", scale);
            benchsupport::copySqliteInto(benchsupport::generatedFile(scale), *d);
        }
    } catch (const db::Error& e) {
        cannotRun(QStringLiteral("the PostgreSQL data: ") + e.message());
    }
    return d;
}

// ---------------------------------------------------------------- selections

// The formulas the program's commands send, as the windows' own code builds them.
std::vector<Selection> commandSelections(db::Database& db) {
    std::vector<Selection> out;
    auto add = [&](const QString& templ, const QString& formula) {
        QString name = templ;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        out.push_back({QStringLiteral("report/") + name.section(QLatin1Char('/'), -1), formula});
    };
    std::vector<const reports::MonitorMode*> modes;
    for (const auto& m : reports::printModes())
        modes.push_back(&m);
    for (const char* key : {"Dyeing For", "Wending For", "Inspeksi For", "PC Mesin", "Order Lates Pertanggal",
                            "Order Lates PerConID"})
        modes.push_back(reports::printModeFor(QLatin1String(key), QStringLiteral("dyeing")));
    for (const char* caption : {"Dye Ins Actual", "Dye Ins BClass"})
        modes.push_back(reports::secondButtonMode(QLatin1String(caption), QStringLiteral("PC Mesin")));
    for (const auto* m : modes)
        for (const auto& r : m->runs)
            add(r.templateName, r.formula(kMonth, kLast));
    for (const char* key : {"Warehouse", "Inspeksi", "Dyeing", "Wending", "Order Lates"})
        for (const auto& r : reports::monthlyModeFor(QLatin1String(key))->runs)
            add(r.templateName, r.formula(kYear, kLast));
    for (const auto& p : reports::invoicePeriodReports(kMonth, kLast))
        add(p.templateName, p.formula);
    for (const auto& p : reports::invoiceAreaReports(kMonth, kLast, QStringLiteral("01JAKARTA")))
        add(p.templateName, p.formula);
    const QString customer = db.value(QStringLiteral("SELECT MIN(CustID) FROM SalesInvoice")).toString();
    for (const auto& p : reports::invoiceCustomerReports(kMonth, kLast, customer))
        add(p.templateName, p.formula);
    for (const char* mode : {"all", "zizovudoPC", "Exp", "OrderLatesPC", "WE Cancel"})
        for (const auto& r : sales::launcherPrint(QLatin1String(mode), kYear, kLast))
            add(r.templatePath, r.selectionFormula);
    for (const auto& r : sales::outstandingByArea(QStringLiteral("01Jakarta")))
        add(r.templatePath, r.selectionFormula);
    for (const auto& r : sales::outstandingTotal())
        add(r.templatePath, r.selectionFormula);
    // Where the value a clerk types may find nothing, the busiest of the data:
    // the customer with the most D.O lines in the month, the count with the
    // most work efforts due in it.
    const db::Params month{QDateTime(kMonth, QTime(0, 0)), QDateTime(kLast.addDays(1), QTime(0, 0))};
    const QString deliveredTo =
        db.value(
              QStringLiteral("SELECT KD_Cust FROM SOrderDeliveryDetail WHERE TglCetak >= ? AND TglCetak < ? "
                             "GROUP BY KD_Cust ORDER BY COUNT(*) DESC, KD_Cust LIMIT 1"),
              month)
            .toString();
    const QString count =
        db.value(QStringLiteral("SELECT s.ConID FROM SWorkEffort w JOIN SWorkEffortInventoryProduced ip ON "
                                "ip.WorkEffortID = w.PartOfWorkEffort JOIN SProduct s ON s.ProductID = "
                                "ip.ProductID WHERE w.SchedCompDate >= ? AND w.SchedCompDate < ? GROUP BY "
                                "s.ConID ORDER BY COUNT(*) DESC, s.ConID LIMIT 1"),
                 month)
            .toString();
    for (bool notDelivered : {true, false})
        for (const auto& r : sales::statusCustomerPrint(notDelivered, deliveredTo, kMonth, kLast))
            add(r.templatePath, r.selectionFormula);
    for (const auto& r : delivery::deliveryListReports(kMonth, kLast, {}, {}))
        add(r.templatePath, r.selectionFormula);
    add(QStringLiteral("DYEING_Monitor.rpt"),
        reports::formulas::outstandingLate("Outstanding Dyeing", kMonitorDay));
    add(QStringLiteral("WINDING_Monitor_Rekap.rpt"),
        reports::formulas::outstandingLate("Outstanding Winding", kMonitorDay));
    const QString dates =
        QStringLiteral("Date(%1) To Date(%2)").arg(report::FormulaDate(kMonth), report::FormulaDate(kLast));
    for (const char* t : {"Transaksi_DYE.rpt", "Transaksi_WD.rpt", "Transaksi_INS.rpt"})
        add(QLatin1String(t), QStringLiteral("{WEForReportDiv.TGLMasuk} In ") + dates);
    for (const char* t : {"Pengiriman_Div_DYE.rpt", "Pengiriman_Div_WD.rpt", "Pengiriman_Div_INS.rpt"})
        add(QLatin1String(t), QStringLiteral("{WEForReportDiv.Kirim} In ") + dates);
    add(QStringLiteral("SuratJalan_RatarataStd.rpt"),
        QStringLiteral("{SOrderDeliveryDetail.TglCetak} in ") + dates);
    add(QStringLiteral("SuratJalan_RatarataSpc.rpt"), QStringLiteral("{SOrder.OrderDate} in ") + dates);
    add(QStringLiteral("SuratJalanBack.rpt"), QStringLiteral("{SOrderDeliveryBack.ShipDate}  In ") + dates);
    add(QStringLiteral("RekapPurchase.rpt"), QStringLiteral("{Purchase.OrderDate} In ") + dates);
    add(QStringLiteral("RekapPurchase2.rpt"), QStringLiteral("{Purchase.OrderDate} In ") + dates);
    const QString today = QStringLiteral("Date(") + report::FormulaDate(kLast) + QStringLiteral(")");
    for (const char* t : {"SuratJalanHarian.rpt", "SJHarianRekap.rpt", "SJHarianRekap2.rpt"})
        add(QLatin1String(t), QStringLiteral("{SOrderDeliveryDetail.TglCetak}= ") + today);
    add(QStringLiteral("WELates.rpt"), QStringLiteral("{SWorkEffort.SchedCompDate} < ") + today);
    add(QStringLiteral("SalesOrderOSForPCEksport.rpt"), QStringLiteral("{@kurang} <0"));
    add(QStringLiteral("SalesOrderOSForPCAll.rpt"), QStringLiteral("{SOrder.OrderDate} <") + today);
    add(QStringLiteral("LaporanProducHarian.rpt"),
        QStringLiteral("{SProduct.ConID}=") + report::FormulaText(count));
    add(QStringLiteral("WETrace.rpt"), reports::formulas::traceDates(kMonth, kLast, count));

    // The forms: one document each, the latest.
    auto last = [&](const char* sql) { return db.value(QLatin1String(sql)).toString(); };
    const QString deliverable = last("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail");
    add(QStringLiteral("SuratJalan.rpt"),
        QStringLiteral("{SOrderDeliverable.DeliverableID}=") + report::FormulaText(deliverable));
    add(QStringLiteral("SuratJalan_Ulang.rpt"),
        QStringLiteral("{SOrderDeliveryDetail.DeliverableID}=") + report::FormulaText(deliverable));
    const QString invoice = last("SELECT MAX(NoFaktur) FROM SalesInvoice");
    for (const char* t : {"Invoice2.rpt", "InvPajak.rpt", "InvPajakUSD.rpt", "InvPajakUSDSdh.rpt"})
        add(QLatin1String(t), QStringLiteral("{SalesInvoice.NoFaktur}=") + report::FormulaText(invoice));
    add(QStringLiteral("InvoiceTandaTerima2.rpt"),
        QStringLiteral("{SalesInvoice.CustID}=") + report::FormulaText(customer));
    const QString purchase = last("SELECT MAX(OrderID) FROM Purchase");
    for (const char* t : {"FormPurchaseOrder.rpt", "FormPurchaseOrderRP.rpt"})
        add(QLatin1String(t), QStringLiteral("{Purchase.OrderID}=") + report::FormulaText(purchase));
    add(QStringLiteral("FormPurchaseOrderMasuk.rpt"),
        QStringLiteral("{PurchaseMasuk.Nomor}=") +
            report::FormulaText(last("SELECT MAX(Nomor) FROM PurchaseMasuk")));
    const QString order = last("SELECT MAX(OrderID) FROM SOrderItem");
    out.push_back(
        {QStringLiteral("report/PurchaseOrder.rpt"), sales::purchaseOrderPrint(order).selectionFormula});
    out.push_back({QStringLiteral("report/SalesOrder.rpt"), sales::salesOrderFormula(order)});
    const QString we = last("SELECT MAX(PartOfWorkEffort) FROM SWorkEffort");
    for (const char* t : {"WEDetail.rpt", "SubWEDetail.rpt"})
        add(QLatin1String(t), QStringLiteral("{SWorkEffort.PartOfWorkEffort} in ") + report::FormulaText(we) +
                                  QStringLiteral(" to ") + report::FormulaText(we));
    return out;
}

// Every template there is, with the first selection a command gives it (none when
// no command gives one).
std::vector<Selection> everyTemplate(db::Database& db) {
    const std::vector<Selection> given = commandSelections(db);
    std::vector<Selection> out;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& f : QDir(QStringLiteral(RUROZI_SOURCE_DIR "/") + folder)
                                    .entryList({"*.rpt"}, QDir::Files, QDir::Name)) {
            Selection s{folder + QLatin1Char('/') + f, {}};
            for (const Selection& g : given)
                if (g.templ.compare(s.templ, Qt::CaseInsensitive) == 0) {
                    s.formula = g.formula;
                    break;
                }
            out.push_back(s);
        }
    return out;
}

// The print jobs and scratch tables, filled as their windows fill them.
void fillJobs(Data& g) {
    db::Database& db = *g.db;
    const QString order = db.value(QStringLiteral("SELECT MAX(OrderID) FROM SOrderItem")).toString();
    sales::emptySalesOrderJob(*g.scratch, kRunKey);
    sales::queueSalesOrder(db, *g.scratch, kRunKey, order);
    delivery::fillPackingList(
        db, kRunKey,
        db.value(QStringLiteral("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail")).toString());
    delivery::fillShippingList(db, kRunKey, kLast);
    exporting::fillExportShippingList(db, kRunKey, kLast);
    (void)reports::takeDyeingControl(db, kRunKey, kMonth, kLast);
    (void)reports::takeOpenOrderLines(db, kRunKey);
    // A sheet of labels: 60 copies.
    g.label->deleteJob(labels::JobTable::Inside, g.insideJob);
    g.label->deleteJob(labels::JobTable::Caselabel, g.caseJob);
    labels::InsideJob in;
    in.code = QStringLiteral("60");
    in.panjang = QStringLiteral("10,000 m");
    in.color = QStringLiteral("C-123");
    in.lot = QStringLiteral("LOT-9");
    in.ket1 = QStringLiteral("Polyester");
    in.codeLbl = QStringLiteral("PS60");
    in.id = QStringLiteral("71");
    in.copies = 60;
    in.jobKey = g.insideJob;
    g.label->addInsideJob(in);
    labels::CaseJob c;
    c.code = in.code;
    c.panjang = in.panjang;
    c.color = in.color;
    c.lot = in.lot;
    c.box = QStringLiteral("12");
    c.id = in.id;
    c.copies = 60;
    c.jobKey = g.caseJob;
    g.label->addCaseJob(c);
    for (Selection& s : g.selections) {
        if (s.templ.startsWith(QLatin1String("Inside_Label/CaseLabel")))
            s.formula = QStringLiteral("{Caselabel.JobKey} = ") + report::FormulaText(g.caseJob);
        else if (s.templ.startsWith(QLatin1String("Inside_Label/Inside")))
            s.formula = QStringLiteral("{Inside.JobKey} = ") + report::FormulaText(g.insideJob);
    }
}

void emptyJobs(Data& g) {
    for (const char* table :
         {"Packing_Temp", "ShippTMP", "ShippTMPEXP", "DyeingControl", "SorderItem_02Trans"})
        g.db->exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(QLatin1String(table)), {kRunKey});
    sales::emptySalesOrderJob(*g.scratch, kRunKey);
    g.label->deleteJob(labels::JobTable::Inside, g.insideJob);
    g.label->deleteJob(labels::JobTable::Caselabel, g.caseJob);
}

// ---------------------------------------------------------------- data

std::map<double, std::unique_ptr<Data>>& dataSets() {
    static std::map<double, std::unique_ptr<Data>> m;
    return m;
}

Data& data(double scale) {
    auto& slot = dataSets()[scale];
    if (slot) return *slot;
    slot = std::make_unique<Data>();
    Data& g = *slot;
    g.db = openData(scale);
    const QString src = QStringLiteral(RUROZI_SOURCE_DIR);
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")}) {
        QDir(g.dir.path()).mkpath(folder);
        for (const QString& f : QDir(src + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src + QLatin1Char('/') + folder + QLatin1Char('/') + f,
                        g.dir.filePath(folder + QLatin1Char('/') + f));
    }
    const platform::ProgramFolder folder(g.dir.path());
    g.scratch = sales::openTmpDb(folder);
    g.label = labels::LabelDatabase::open(folder, QStringLiteral("bench_label_%1").arg(scale));
    g.insideJob = labels::LabelDatabase::newJobKey();
    g.caseJob = labels::LabelDatabase::newJobKey();
    g.engine = std::make_unique<reports::ReportEngine>(*g.db, g.ui, g.settings, folder, kRunKey);
    g.progressBar = g.engine->progress;
    g.engine->progress = {};
    try {
        g.selections = everyTemplate(*g.db);
        fillJobs(g);
    } catch (const db::Error& e) {
        cannotRun(QStringLiteral("the selections and print jobs on the generated data: ") + e.message());
    }
    return g;
}

const Selection& selectionOf(Data& g, const QString& templ) {
    for (const Selection& s : g.selections)
        if (s.templ == templ) return s;
    static const Selection none;
    return none;
}

report::ReportRequest request(Data& g, const QString& templ, report::Destination to) {
    report::ReportRequest r;
    r.templatePath = templ;
    r.selectionFormula = selectionOf(g, templ).formula;
    r.destination = to;
    r.pdfFile = g.dir.filePath(QStringLiteral("report.pdf"));
    return r;
}

db::Database& databaseOf(Data& g, const reports::Template& t) {
    switch (t.database) {
    case reports::Template::Database::Scratch:
        return *g.scratch;
    case reports::Template::Database::Label:
        return g.label->db();
    default:
        return *g.db;
    }
}

// ---------------------------------------------------------------- benchmarks

void BM_Report(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    g.engine->progress = {};
    for (auto _ : st)
        if (!g.engine->runReport(request(g, templ, report::Destination::Pdf))) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            break;
        }
}

// The floor's timed loop: the query read to the end, one plain line of text a row.
void floorPass(Data& g, db::Database& db, const reports::ReportQuery::Statement& sql, qint64& rows,
               benchmark::State& st) {
    for (auto _ : st) {
        QPdfWriter w(g.dir.filePath(QStringLiteral("floor.pdf")));
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&w);
        const double k = w.resolution() / 25.4 / 100.0;
        p.scale(k, k);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(282);
        p.setFont(font);
        db::Cursor c = db.cursor(sql.sql, sql.params);
        double y = 1000;
        rows = 0;
        while (c.next()) {
            if (y + 500 > 28100) {
                w.newPage();
                y = 1000;
            }
            p.drawText(QPointF(1000, y + 400), c.text(0));
            y += 500;
            ++rows;
        }
    }
}

// The floor: the report's own SQL with its selection read to the end, one plain
// line of text a row.
void BM_Floor(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    const report::ReportRequest req = request(g, templ, report::Destination::Pdf);
    reports::ReportQuery::Statement sql;
    db::Database* db = nullptr;
    try {
        const reports::Template t = g.engine->loadTemplateFor(req.templatePath);
        db = &databaseOf(g, t);
        sql = reports::ReportQuery(t, *db, kRunKey).build(req.selectionFormula);
    } catch (const std::exception& e) {
        st.SkipWithError(e.what());
        return;
    }
    qint64 rows = 0;
    try {
        floorPass(g, *db, sql, rows, st);
    } catch (const std::exception& e) {
        st.SkipWithError(e.what());
        return;
    }
    st.counters["rows"] = double(rows);
}

// What the preview does before it shows anything: the first page laid out and
// drawn at screen resolution.
void BM_Preview(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    QImage screen;
    for (auto _ : st) {
        try {
            const auto r = g.engine->render(request(g, templ, report::Destination::Preview));
            const reports::PageOps* first = r->page(0);
            if (!first) {
                st.SkipWithError("no first page");
                break;
            }
            const double pxPerMm = 96 / 25.4;
            screen = QImage(int(r->pageMm().width() * pxPerMm) + 1, int(r->pageMm().height() * pxPerMm) + 1,
                            QImage::Format_ARGB32_Premultiplied);
            screen.fill(Qt::white);
            QPainter p(&screen);
            reports::PagePainter painter(r->pageMm(), r->fonts());
            painter.setPageCount(r->pageCount());
            painter.paint(p, *first, pxPerMm);
        } catch (const reports::ReportFailure& f) {
            st.SkipWithError(f.message().toStdString().c_str());
            break;
        }
    }
}

std::function<std::unique_ptr<QPrinter>()> pdfPrinter(const QString& file) {
    return [file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    };
}

// A shown preview of the request, as a clerk has it on the screen; opened once.
reports::ReportPreview* shownPreview(Data& g, const QString& templ) {
    auto& w = g.previews[templ];
    if (w) return w;
    if (!g.engine->runReport(request(g, templ, report::Destination::Preview))) return nullptr;
    w = g.engine->openPreviews().constLast();
    QCoreApplication::processEvents();
    return w;
}

// The preview's buttons, with the progress bar the program shows (its events let
// the preview go on laying out pages, as they do for a clerk), beside the engine's
// own PDF and print of the same request with the same progress bar.
enum class Path { PreviewPdf, EnginePdf, PreviewPrint, EnginePrint };

void BM_Path(benchmark::State& st, double scale, QString templ, Path path) {
    Data& g = data(scale);
    g.engine->progress = g.progressBar;
    const QString file = g.dir.filePath(QStringLiteral("path.pdf"));
    g.engine->askPdfFile = [file](QWidget*) { return file; };
    g.engine->choosePrinter = pdfPrinter(file);
    reports::ReportPreview* w = nullptr;
    if (path == Path::PreviewPdf || path == Path::PreviewPrint) {
        w = shownPreview(g, templ);
        if (!w) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            g.engine->progress = {};
            return;
        }
    }
    for (auto _ : st) {
        switch (path) {
        case Path::PreviewPdf:
            w->findChild<QPushButton*>(QStringLiteral("CmdExportPdf"))->click();
            break;
        case Path::PreviewPrint:
            w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
            break;
        case Path::EnginePdf:
            (void)g.engine->runReport(request(g, templ, report::Destination::Pdf));
            break;
        case Path::EnginePrint:
            (void)g.engine->runReport(request(g, templ, report::Destination::Printer));
            break;
        }
        if (!g.engine->lastError().isEmpty()) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            break;
        }
    }
    g.engine->progress = {};
}

std::string tagOf(double scale) {
    return "/scale:" + QString::number(scale).toStdString();
}

// The allocator as a program has it when it starts, for every template. By default glibc
// raises its thresholds as larger blocks are freed and keeps them raised: a report's or a
// floor's pages then fault their buffers in again or not, depending on what the templates
// before it freed (a floor's PDF engine takes and frees a large buffer every page). Its
// starting values, set explicitly, stay as they are whatever runs first.
void steadyAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_TOP_PAD, 128 * 1024);
#endif
}

// An error as one line: the engine's messages put the file and the reason on lines of their own.
std::string oneLine(const std::string& error) {
    return QString::fromStdString(error).simplified().toStdString();
}

std::string nameOf(const QString& templ) {
    return templ.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    steadyAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString engine = qEnvironmentVariable("RUROZI_BENCH_ENGINE", QStringLiteral("sqlite"));
    if (engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0 && !onPostgres())
        cannotRun(
            QStringLiteral("RUROZI_BENCH_ENGINE is \"%1\"; it takes \"sqlite\" or \"postgres\"").arg(engine));
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    if (scales.isEmpty()) cannotRun(QStringLiteral("RUROZI_BENCH_SCALES names no scale above 0"));
    if (onPostgres() && scales.size() > 1) {
        std::fprintf(stderr, "bench_reports: one database holds one scale on PostgreSQL; running scale %g\n",
                     scales.first());
        scales = {scales.first()};
    }
    std::printf("bench_reports on %s, scales", onPostgres() ? "PostgreSQL" : "SQLite");
    for (double s : scales)
        std::printf(" %g", s);
    std::printf("\n");
    if (const QString only = qEnvironmentVariable("RUROZI_BENCH_ONLY"); !only.isEmpty()) {
        int failed = 0;
        for (double s : scales) {
            Data& g = data(s);
            QString templ = QStringLiteral("report/%1.rpt").arg(only);
            if (!QFile::exists(g.dir.filePath(templ)))
                templ = QStringLiteral("Inside_Label/%1.rpt").arg(only);
            if (!g.engine->runReport(request(g, templ, report::Destination::Pdf))) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(templ), qPrintable(g.engine->lastError()));
                ++failed;
            }
            emptyJobs(g);
        }
        dataSets().clear();
        return failed ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    for (double s : scales) {
        Data& g = data(s); // the data, its schema and the jobs, before any timing
        const std::string tag = tagOf(s);
        for (const Selection& sel : g.selections) {
            const std::string name = nameOf(sel.templ);
            // Each side warmed up first: what the first report or floor of a process pays
            // once (its fonts, the PDF engines) is not counted for whichever comes first.
            benchmark::RegisterBenchmark(("Report/" + name + tag).c_str(), BM_Report, s, sel.templ)
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(0.05)
                ->MinTime(0.1)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("Floor/" + name + tag).c_str(), BM_Floor, s, sel.templ)
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(0.05)
                ->MinTime(0.1)
                ->MeasureProcessCPUTime();
        }
    }
    // The previews and their buttons after every template: printing sets the allocator's
    // slack for itself (ReportPasses.cpp), which the templates after it would keep.
    for (double s : scales) {
        const std::string tag = tagOf(s);
        benchmark::RegisterBenchmark(("Preview/" + nameOf(kSales) + tag).c_str(), BM_Preview, s, kSales)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        for (const QString& t : kPreviewed)
            for (auto [label, path] : {std::pair{"PreviewPdf/", Path::PreviewPdf},
                                       {"EnginePdf/", Path::EnginePdf},
                                       {"PreviewPrint/", Path::PreviewPrint},
                                       {"EnginePrint/", Path::EnginePrint}})
                benchmark::RegisterBenchmark((label + nameOf(t) + tag).c_str(), BM_Path, s, t, path)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2)
                    ->MeasureProcessCPUTime();
    }
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n");
    for (double s : scales) {
        const std::string tag = tagOf(s);
        for (const Selection& sel : data(s).selections) {
            const std::string name = nameOf(sel.templ);
            // A template that cannot run (its file, its formula, its data) fails the run by name.
            if (const std::string e = rep.error("Report/" + name + tag); !e.empty()) {
                rep.fail(name + tag + ": the report stops with an error: " + oneLine(e));
                continue;
            }
            if (const std::string e = rep.error("Floor/" + name + tag); !e.empty()) {
                rep.fail(name + tag + ": its floor stops with an error: " + oneLine(e));
                continue;
            }
            const double report = rep.time("Report/" + name + tag), floor = rep.time("Floor/" + name + tag);
            if (report <= 0 && floor <= 0) continue; // left out by --benchmark_filter
            // A floor over no rows compares fixed costs: the template is not measured.
            const double rows = rep.counter("Floor/" + name + tag, "rows");
            const std::string read =
                rows < 0 ? std::string(" (no floor)")
                         : " (" + QLocale(QLocale::English).toString(qint64(rows)).toStdString() +
                               (rows == 1 ? " row)" : " rows)");
            rep.check(name + tag + read + ", report / floor (CPU time)", floor > 0 ? report / floor : 0,
                      kTargetRatio);
            const auto exempt = kReadsNoRows.find(sel.templ);
            if (rows > 0 && exempt != kReadsNoRows.end())
                rep.fail(name + tag +
                         " is exempt as reading no rows (kReadsNoRows) but read them: take it "
                         "off the list");
            if (rows > 0) continue;
            if (exempt != kReadsNoRows.end())
                std::printf("%s reads no rows, exempt: %s\n", (name + tag).c_str(), exempt->second);
            else
                rep.fail(name + tag + ": its floor reads no rows, so the template is not measured");
        }
        const std::string preview = "Preview/" + nameOf(kSales) + tag;
        if (rep.time(preview) > 0)
            rep.check(preview + ", CPU time until page 1 shows", rep.seconds(preview), kTargetPreviewS, " s");
        for (const QString& t : kPreviewed) {
            const std::string name = nameOf(t) + tag;
            for (auto [shown, own, what] : {std::tuple{"PreviewPdf/", "EnginePdf/", "Save as PDF"},
                                            {"PreviewPrint/", "EnginePrint/", "Print"}}) {
                const double a = rep.time(shown + name), b = rep.time(own + name);
                if (a > 0 || b > 0)
                    rep.check(name + ", the preview's " + what + " / the engine's own (CPU time)",
                              b > 0 ? a / b : 0, kTargetPreviewPath);
            }
        }
    }
    // The previews and their buttons: an error is a failure too.
    for (const auto& [bench, e] : rep.errors())
        if (bench.rfind("Report/", 0) != 0 && bench.rfind("Floor/", 0) != 0)
            rep.fail(bench + ": stops with an error: " + oneLine(e));
    for (double s : scales)
        emptyJobs(data(s));
    dataSets().clear();
    std::printf("bench_reports: %s\n",
                rep.allPassed() ? "every target met" : "a target was missed (FAIL above)");
    return rep.allPassed() ? 0 : 1;
}
