// Every template the program ships renders on generated data to a PDF that
// holds its title, and docs/REPORTS.md names exactly the templates there are.
// One work effort is then traced through its stages.
#include "Generator.h"
#include "ReportFixture.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ShippingList.h"
#include "export/ExportShipping.h"
#include "labels/LabelDatabase.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportWindows.h"
#include "reports/Snapshots.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <set>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);

class AllTemplatesTest : public reportstest::ReportTest {
protected:
    void SetUp() override {
        datagen::pinLocalTimeZone();
        datagen::Options o;
        o.scale = 0.004; // a few dozen orders and work efforts through every stage
        o.seed = 5;
        o.from = QDate(2013, 1, 1);
        o.to = QDate(2013, 12, 31);
        datagen::generate(db(), o);
        // The checking snapshots of this run, so that their reports have rows too.
        (void)reports::takeDyeingControl(db(), QStringLiteral("run-1"), o.from, o.to);
        (void)reports::takeOpenOrderLines(db(), QStringLiteral("run-1"));
        QDir().mkpath(programDir() + QStringLiteral("/report"));
        for (const QString& f : templates())
            QFile::copy(kSource + QStringLiteral("/report/") + f,
                        programDir() + QStringLiteral("/report/") + f);
    }
    static QStringList templates() {
        return QDir(kSource + QStringLiteral("/report"))
            .entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
    }
};

TEST_F(AllTemplatesTest, EveryTemplateRendersToAPdfHoldingItsTitle) {
    const QStringList names = templates();
    ASSERT_GT(names.size(), 100);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const reports::Template t = engine().loadTemplateFor(QStringLiteral("report/") + name);
        // The label and scratch databases' templates are proven by their own subsystems' tests.
        if (t.database != reports::Template::Database::Main) continue;
        const QString pdf = pdfPath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("report/") + name, {}, name + QStringLiteral(".pdf"))))
            << engine().lastError().toStdString();
        const QString text = pdfText(pdf);
        EXPECT_FALSE(text.trimmed().isEmpty());
        // Forms may write their title in capitals; compare without case and spacing.
        auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))).toLower(); };
        // A form shows its title with each document (none without rows), and may word it its own
        // way ("SURAT JALAN" / "CETAK ULANG / COPY"): its first word then.
        const bool rows = !engine().selectRows(t, {}).empty();
        const bool titled =
            bare(text).contains(bare(t.title)) ||
            (t.pageHeader.elements.empty() && bare(text).contains(bare(t.title.section(' ', 0, 0))));
        EXPECT_TRUE(titled || !rows) << t.title.toStdString();
    }
}

TEST_F(AllTemplatesTest, EveryWindowFormulaIsTakenByItsTemplate) {
    const QDate a(2013, 3, 1), b(2013, 3, 31);
    std::vector<reports::MonitorRun> runs;
    std::vector<const reports::MonitorMode*> modes;
    for (const auto& m : reports::printModes())
        modes.push_back(&m);
    for (const char* key : {"Dyeing For", "Wending For", "Inspeksi For", "PC Mesin", "Order Lates Pertanggal",
                            "Order Lates PerConID"})
        for (const char* division : {"PC", "dyeing"})
            modes.push_back(reports::printModeFor(QLatin1String(key), QLatin1String(division)));
    for (const char* caption : {"Dye Ins Actual", "Dye Ins BClass", "DDL Sub WE"})
        modes.push_back(reports::secondButtonMode(QLatin1String(caption), QStringLiteral("PC Mesin")));
    for (const char* key : {"Warehouse", "Inspeksi", "Dyeing", "Wending", "Order Lates"})
        modes.push_back(reports::monthlyModeFor(QLatin1String(key)));
    std::vector<std::pair<QString, QString>> requests; // template, formula
    for (const auto* m : modes)
        for (const auto& r : m->runs)
            requests.push_back({r.templateName, r.formula(a, b)});
    for (const auto& p : reports::invoiceAreaReports(a, b, QStringLiteral("01JAKARTA")))
        requests.push_back({p.templateName, p.formula});
    for (const auto& p : reports::invoicePeriodReports(a, b))
        requests.push_back({p.templateName, p.formula});
    for (const auto& p : reports::invoiceCustomerReports(a, b, QStringLiteral("C0001")))
        requests.push_back({p.templateName, p.formula});
    requests.push_back({"WETrace.rpt", reports::formulas::traceDates(a, b, QStringLiteral("40/2"))});
    requests.push_back({"WETrace.rpt", reports::formulas::tracePo(QStringLiteral("PO-1"))});
    requests.push_back({"WETrace.rpt", reports::formulas::traceProduct({}, {}, QStringLiteral("RED"))});
    requests.push_back({"DYEING_Monitor.rpt", reports::formulas::outstandingLate("Outstanding Dyeing", b)});
    requests.push_back(
        {"WINDING_Monitor_Rekap.rpt", reports::formulas::outstandingLate("Outstanding Winding", b)});
    requests.push_back(
        {"Transaksi_INS.rpt", QStringLiteral("{WEForReportDiv.TGLMasuk} In Date(2013,03,01) To "
                                             "Date(2013,03,31) AND {SProduct.ConID}='40/2'")});
    requests.push_back(
        {"Pengiriman_Div_INS.rpt", QStringLiteral("{WEForReportDiv.Kirim} In Date(2013,03,01) To "
                                                  "Date(2013,03,31)")});
    requests.push_back(
        {"SuratJalan_RatarataStd.rpt", QStringLiteral("{SOrderDeliveryDetail.TglCetak} in "
                                                      "Date(2013,03,01) to Date(2013,03,31) ")});
    requests.push_back({"SuratJalan_RatarataSpc.rpt",
                        QStringLiteral("{SOrder.OrderDate} in Date(2013,03,01) to Date(2013,03,31)")});
    requests.push_back({"LaporanProducHarian.rpt", QStringLiteral("{SProduct.ConID}='40/2'")});
    // The main menu's outstanding export orders for production control.
    requests.push_back({"SalesOrderOSForPCEksport.rpt", QStringLiteral("{@kurang} <0")});
    int n = 0;
    for (const auto& [name, formula] : requests) {
        SCOPED_TRACE((name + QStringLiteral(" | ") + formula).toStdString());
        EXPECT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("report/") + name, formula, QStringLiteral("f%1.pdf").arg(++n))))
            << engine().lastError().toStdString();
    }
}

TEST_F(AllTemplatesTest, TheReportsPageNamesEveryTemplateThereIs) {
    QFile doc(kSource + QStringLiteral("/docs/REPORTS.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(doc.readAll());
    std::set<QString> named;
    static const QRegularExpression rpt(QStringLiteral("`(?:report/)?([A-Za-z0-9_#\\-]+\\.rpt)`"));
    for (auto m = rpt.globalMatch(text); m.hasNext();)
        named.insert(m.next().captured(1).toLower());
    std::set<QString> present;
    for (const QString& f : templates())
        present.insert(f.toLower());
    std::vector<QString> missing, extra;
    for (const QString& p : present)
        if (!named.count(p)) missing.push_back(p);
    for (const QString& n : named)
        if (!present.count(n) && QFile::exists(kSource + QStringLiteral("/Inside_Label/") + n) == false &&
            n != QStringLiteral("caselabel.rpt"))
            extra.push_back(n);
    EXPECT_TRUE(missing.empty()) << "not in docs/REPORTS.md: "
                                 << QStringList(missing.begin(), missing.end()).join(", ").toStdString();
    EXPECT_TRUE(extra.empty()) << "named but not in report/: "
                               << QStringList(extra.begin(), extra.end()).join(", ").toStdString();
}

// A report read from a print job or a scratch table is emptied by its window as
// soon as the preview is up: the preview still prints and saves what it shows,
// page for page what a PDF made while the job was there holds.
TEST_F(AllTemplatesTest, EveryTemplateReadingAJobSavesFromItsPreviewWhatItShows) {
    const QString run = QStringLiteral("run-1");
    const QDate to(2013, 12, 31);
    QDir().mkpath(programDir() + QStringLiteral("/Inside_Label"));
    for (const QString& f : QDir(kSource + QStringLiteral("/Inside_Label")).entryList({"*.rpt"}, QDir::Files))
        QFile::copy(kSource + QStringLiteral("/Inside_Label/") + f,
                    programDir() + QStringLiteral("/Inside_Label/") + f);
    auto tmp = sales::openTmpDb(ctx().folder);
    auto label = labels::LabelDatabase::open(ctx().folder, QStringLiteral("label_test"));
    const QString order = db().value(QStringLiteral("SELECT MIN(OrderID) FROM SOrderItem")).toString();
    const QString deliverable =
        db().value(QStringLiteral("SELECT MIN(DeliverableID) FROM SOrderDeliveryDetail")).toString();
    ASSERT_FALSE(order.isEmpty());
    ASSERT_FALSE(deliverable.isEmpty());
    const QString insideKey = labels::LabelDatabase::newJobKey(),
                  caseKey = labels::LabelDatabase::newJobKey();

    struct Case {
        QString templ, formula;
        std::function<void()> fill, empty;
    };
    auto mainTable = [&](const char* table) {
        return [this, table, run] {
            db().exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(QLatin1String(table)), {run});
        };
    };
    const auto dyeing = [&] { (void)reports::takeDyeingControl(db(), run, QDate(2013, 1, 1), to); };
    const auto open = [&] { (void)reports::takeOpenOrderLines(db(), run); };
    const auto inside = [&] {
        labels::InsideJob j;
        j.code = QStringLiteral("60");
        j.panjang = QStringLiteral("10,000 m");
        j.color = QStringLiteral("C-123");
        j.lot = QStringLiteral("LOT-9");
        j.ket1 = QStringLiteral("Polyester");
        j.codeLbl = QStringLiteral("PS60");
        j.id = QStringLiteral("71");
        j.copies = 3;
        j.jobKey = insideKey;
        label->addInsideJob(j);
    };
    const auto insideGone = [&] { label->deleteJob(labels::JobTable::Inside, insideKey); };
    const QString insideFormula = QStringLiteral("{Inside.JobKey} = ") + report::FormulaText(insideKey);
    std::vector<Case> cases = {
        {"report/SalesOrder.rpt", sales::salesOrderFormula(order),
         [&] { sales::queueSalesOrder(db(), *tmp, run, order); },
         [&] { sales::emptySalesOrderJob(*tmp, run); }},
        {"report/PackingList.rpt",
         {},
         [&] { delivery::fillPackingList(db(), run, deliverable); },
         mainTable("Packing_Temp")},
        {"report/SpList.rpt", {}, [&] { delivery::fillShippingList(db(), run, to); }, mainTable("ShippTMP")},
        {"report/SpListExp.rpt",
         {},
         [&] { exporting::fillExportShippingList(db(), run, to); },
         mainTable("ShippTMPEXP")},
        {"report/DyeKontrol.rpt", {}, dyeing, mainTable("DyeingControl")},
        {"report/DyeKontrolMsh.rpt", {}, dyeing, mainTable("DyeingControl")},
        {"report/Cek_Order_WE.rpt", {}, open, mainTable("SorderItem_02Trans")},
        {"report/Cek_Order_WE_forAdmin.rpt", {}, open, mainTable("SorderItem_02Trans")},
        {"report/RekapCek_Order_WE.rpt", {}, open, mainTable("SorderItem_02Trans")},
        {"Inside_Label/LabelInside.rpt", {}, inside, insideGone},
        {"Inside_Label/CaseLabel.rpt", QStringLiteral("{Caselabel.JobKey} = ") + report::FormulaText(caseKey),
         [&] {
             labels::CaseJob j;
             j.code = QStringLiteral("60");
             j.panjang = QStringLiteral("10,000 m");
             j.color = QStringLiteral("C-123");
             j.lot = QStringLiteral("LOT-9");
             j.box = QStringLiteral("12");
             j.id = QStringLiteral("71");
             j.copies = 2;
             j.jobKey = caseKey;
             label->addCaseJob(j);
         },
         [&] { label->deleteJob(labels::JobTable::Caselabel, caseKey); }},
    };
    for (const char* name :
         {"InsideLabel", "InsideLabelCol", "InsideLabelK", "InsideLabelR", "InsideLabelRW", "InsideLabelW"})
        cases.push_back({QStringLiteral("Inside_Label/%1.rpt").arg(QLatin1String(name)), insideFormula,
                         inside, insideGone});

    // Every template of the program that reads a job is one of these.
    std::set<QString> covered, reading;
    for (const auto& c : cases)
        covered.insert(c.templ.section(QLatin1Char('/'), -1));
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& f : QDir(kSource + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files))
            if (reports::ReportEngine::readsAJob(engine().loadTemplateFor(folder + QLatin1Char('/') + f)))
                reading.insert(f);
    EXPECT_EQ(QStringList(covered.begin(), covered.end()).join(QLatin1Char(' ')).toStdString(),
              QStringList(reading.begin(), reading.end()).join(QLatin1Char(' ')).toStdString());

    // Each case starts from an emptied job, as its window leaves it.
    for (const auto& c : cases)
        c.empty();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templ.toStdString());
        c.fill();
        const QString whileThere = QStringLiteral("job%1.pdf").arg(++n);
        ASSERT_TRUE(engine().runReport(pdfRequest(c.templ, c.formula, whileThere)))
            << engine().lastError().toStdString();
        report::ReportRequest preview;
        preview.templatePath = c.templ;
        preview.selectionFormula = c.formula;
        ASSERT_TRUE(engine().runReport(preview)) << engine().lastError().toStdString();
        ASSERT_EQ(engine().openPreviews().size(), 1);
        reports::ReportPreview* w = engine().openPreviews()[0];
        c.empty(); // the window empties its job at once
        const QString saved = pdfPath(QStringLiteral("saved%1.pdf").arg(n));
        engine().askPdfFile = [saved](QWidget*) { return saved; };
        click(w, QStringLiteral("CmdExportPdf"));
        const QString printed = pdfPath(QStringLiteral("printed%1.pdf").arg(n));
        engine().choosePrinter = printerInto(printed);
        click(w, QStringLiteral("CmdPrint"));
        const std::string expected = pdfText(pdfPath(whileThere)).toStdString();
        EXPECT_GT(QString::fromStdString(expected).simplified().size(), 40)
            << "the job has rows: " << expected;
        EXPECT_EQ(pdfText(saved).toStdString(), expected);
        EXPECT_EQ(pdfText(printed).toStdString(), expected);
        w->close();
    }
}

TEST_F(AllTemplatesTest, TraceOfOneWorkEffortShowsEachStageAndItsReports) {
    const QString we = db().value(QStringLiteral("SELECT MIN(PartOfWorkEffort) FROM WEForReportDiv "
                                                 "WHERE WorkEffortID LIKE 'D%'"))
                           .toString();
    ASSERT_FALSE(we.isEmpty());
    const QString digits = we.mid(1);
    const QString formula = QStringLiteral("{SWorkEffort.PartOfWorkEffort} in ") + report::FormulaText(we) +
                            QStringLiteral(" to ") + report::FormulaText(we);
    ASSERT_TRUE(engine().runReport(
        pdfRequest(QStringLiteral("report/WETrace.rpt"), formula, QStringLiteral("t.pdf"))))
        << engine().lastError().toStdString();
    const QString text = pdfText(pdfPath(QStringLiteral("t.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Work effort ") + we));
    int at = -1;
    for (const char* stage : {"Dyeing", "Winding", "Inspeksi", "Warehouse"}) {
        const QString letter = QString(QLatin1Char(stage[0] == 'D'                      ? 'A'
                                                   : stage[0] == 'W' && stage[1] == 'i' ? 'B'
                                                   : stage[0] == 'I'                    ? 'C'
                                                                                        : 'D'));
        const int here = int(text.indexOf(letter + digits));
        EXPECT_GT(here, at) << stage << " " << (letter + digits).toStdString();
        at = std::max(at, here);
    }
    // The stage reports' quantities add up to the trace's total.
    const double reported =
        db().value(QStringLiteral("SELECT SUM(r.Qty) FROM WEForReportDiv r JOIN SWorkEffort w ON "
                                  "w.WorkEffortID = r.WorkEffortID WHERE w.PartOfWorkEffort = ?"),
                   {we})
            .toDouble();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(reported, 'f', 0)) ||
                text.contains(QString::number(reported, 'f', 0)))
        << reported;
    // Another work effort is not in it.
    EXPECT_FALSE(text.contains(QStringLiteral("Selection: All")));
}

} // namespace
