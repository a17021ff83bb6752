// Every template the program ships renders on generated data to a PDF that
// holds its title, shows every heading and value whole, and docs/REPORTS.md names
// exactly the templates there are. One work effort is then traced through its stages.
#include "Generator.h"
#include "LayoutCheck.h"
#include "ReportFixture.h"
#include "delivery/DeliveryLists.h"
#include "delivery/DeliveryReturns.h"
#include "delivery/ShippingList.h"
#include "dyeinginspection/Intake.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"
#include "inventory/RejectRecorder.h"
#include "invoicing/InvoicePostings.h"
#include "labels/LabelDatabase.h"
#include "masterdata/Products.h"
#include "planning/LotCards.h"
#include "planning/SubWorkEfforts.h"
#include "planning/WorkEfforts.h"
#include "production/StageRules.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportWindows.h"
#include "reports/SelectionText.h"
#include "reports/Snapshots.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <map>
#include <set>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);
constexpr double kScale = 0.004; // a few dozen orders and work efforts through every stage

class AllTemplatesTest : public reportstest::ReportTest {
protected:
    void SetUp() override {
        datagen::pinLocalTimeZone();
        datagen::Options o;
        o.scale = kScale;
        o.seed = 8; // any seed serves: what a small year may leave out is posted below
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

    // The templates and formulas the windows print with, over March 2013.
    static std::vector<std::pair<QString, QString>> windowRequests() {
        const QDate a(2013, 3, 1), b(2013, 3, 31);
        std::vector<const reports::MonitorMode*> modes;
        for (const auto& m : reports::printModes())
            modes.push_back(&m);
        for (const char* key : {"Dyeing For", "Wending For", "Inspeksi For", "PC Mesin",
                                "Order Lates Pertanggal", "Order Lates PerConID"})
            for (const char* division : {"PC", "dyeing"})
                modes.push_back(reports::printModeFor(QLatin1String(key), QLatin1String(division)));
        for (const char* caption : {"Dye Ins Actual", "Dye Ins BClass", "DDL Sub WE"})
            modes.push_back(reports::secondButtonMode(QLatin1String(caption), QStringLiteral("PC Mesin")));
        for (const char* key : {"Warehouse", "Inspeksi", "Dyeing", "Wending", "Order Lates"})
            modes.push_back(reports::monthlyModeFor(QLatin1String(key)));
        std::vector<std::pair<QString, QString>> requests;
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
        requests.push_back(
            {"DYEING_Monitor.rpt", reports::formulas::outstandingLate("Outstanding Dyeing", b)});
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
        return requests;
    }

    // A template that reads a print job or a scratch table, and how its window fills and empties it.
    struct Job {
        QString templ, formula;
        std::function<void()> fill, empty;
    };
    // Every such template of the program, with the label templates beside the program too.
    std::vector<Job> jobs() {
        const QString run = QStringLiteral("run-1");
        const QDate to(2013, 12, 31);
        QDir().mkpath(programDir() + QStringLiteral("/Inside_Label"));
        for (const QString& f :
             QDir(kSource + QStringLiteral("/Inside_Label")).entryList({"*.rpt"}, QDir::Files))
            QFile::copy(kSource + QStringLiteral("/Inside_Label/") + f,
                        programDir() + QStringLiteral("/Inside_Label/") + f);
        tmp_ = sales::openTmpDb(ctx().folder);
        label_ = labels::LabelDatabase::open(ctx().folder, QStringLiteral("label_test"));
        const QString order = db().value(QStringLiteral("SELECT MIN(OrderID) FROM SOrderItem")).toString();
        const QString deliverable =
            db().value(QStringLiteral("SELECT MIN(DeliverableID) FROM SOrderDeliveryDetail")).toString();
        EXPECT_FALSE(order.isEmpty());
        EXPECT_FALSE(deliverable.isEmpty());
        const QString insideKey = labels::LabelDatabase::newJobKey(),
                      caseKey = labels::LabelDatabase::newJobKey();
        labels::LabelDatabase* label = label_.get();
        db::Database* tmp = tmp_.get();

        auto mainTable = [this, run](const char* table) {
            return [this, table, run] {
                db().exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(QLatin1String(table)), {run});
            };
        };
        const auto dyeing = [this, run, to] {
            (void)reports::takeDyeingControl(db(), run, QDate(2013, 1, 1), to);
        };
        const auto open = [this, run] { (void)reports::takeOpenOrderLines(db(), run); };
        // As the label windows write a thread's label: its code, length, texts and lot.
        labels::InsideJob thread;
        thread.code = QStringLiteral("60");
        thread.panjang = QStringLiteral("10,000 m");
        thread.color = QStringLiteral("C-123");
        thread.lot = QStringLiteral("K13MD");
        thread.ket1 = QStringLiteral("TSP");
        thread.ket2 = QStringLiteral("Polyester");
        thread.codeLbl = QStringLiteral("TKT 60/3");
        thread.id = QStringLiteral("71");
        thread.copies = 3;
        thread.jobKey = insideKey;
        const auto inside = [label, thread] { label->addInsideJob(thread); };
        const auto insideGone = [label, insideKey] { label->deleteJob(labels::JobTable::Inside, insideKey); };
        const QString insideFormula = QStringLiteral("{Inside.JobKey} = ") + report::FormulaText(insideKey);
        std::vector<Job> cases = {
            {"report/SalesOrder.rpt", sales::salesOrderFormula(order),
             [this, tmp, run, order] { sales::queueSalesOrder(db(), *tmp, run, order); },
             [tmp, run] { sales::emptySalesOrderJob(*tmp, run); }},
            {"report/PackingList.rpt",
             {},
             [this, run, deliverable] { delivery::fillPackingList(db(), run, deliverable); },
             mainTable("Packing_Temp")},
            {"report/SpList.rpt",
             {},
             [this, run, to] { delivery::fillShippingList(db(), run, to); },
             mainTable("ShippTMP")},
            {"report/SpListExp.rpt",
             {},
             [this, run, to] { exporting::fillExportShippingList(db(), run, to); },
             mainTable("ShippTMPEXP")},
            {"report/DyeKontrol.rpt", {}, dyeing, mainTable("DyeingControl")},
            {"report/DyeKontrolMsh.rpt", {}, dyeing, mainTable("DyeingControl")},
            {"report/Cek_Order_WE.rpt", {}, open, mainTable("SorderItem_02Trans")},
            {"report/Cek_Order_WE_forAdmin.rpt", {}, open, mainTable("SorderItem_02Trans")},
            {"report/RekapCek_Order_WE.rpt", {}, open, mainTable("SorderItem_02Trans")},
            {"Inside_Label/LabelInside.rpt", {}, inside, insideGone},
            {"Inside_Label/CaseLabel.rpt",
             QStringLiteral("{Caselabel.JobKey} = ") + report::FormulaText(caseKey),
             [label, thread, caseKey] {
                 labels::CaseJob j;
                 j.code = thread.code;
                 j.panjang = thread.panjang;
                 j.color = thread.color;
                 j.lot = thread.lot;
                 j.box = QStringLiteral("12");
                 j.id = thread.id;
                 j.copies = 2;
                 j.jobKey = caseKey;
                 label->addCaseJob(j);
             },
             [label, caseKey] { label->deleteJob(labels::JobTable::Caselabel, caseKey); }},
        };
        for (const char* name : {"InsideLabel", "InsideLabelCol", "InsideLabelK", "InsideLabelR",
                                 "InsideLabelRW", "InsideLabelW"})
            cases.push_back({QStringLiteral("Inside_Label/%1.rpt").arg(QLatin1String(name)), insideFormula,
                             inside, insideGone});
        return cases;
    }

    // Work the generated year leaves out, so that the templates of export-division orders,
    // special, stock, sub and cancelled work efforts, rejects, returned D.Os, lot cards, the
    // special colour and export lines ready lay out real rows too: the order and the product
    // written as the generator writes them, the rest through the subsystems' postings.
    void postWhatTheYearLacks() {
        const QDate day(2013, 12, 20);
        const QDateTime now(day, QTime(10, 0));
        const planning::PlanningUser planner{QStringLiteral("ANTON"), now};
        const db::Result order = db().query(QStringLiteral(
            "SELECT o.PO, g.PersonID, i.ProductID, i.Quantity, w.WorkEffortID, w.Description, w.SpecialTerms "
            "FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID JOIN SOrderItem i ON i.OrderID = "
            "o.OrderID "
            "JOIN SWorkEffort w ON w.CorespondingPoid = o.PO AND w.WorkEffortID LIKE 'W%' "
            "WHERE o.OrderID LIKE 'SO/%' ORDER BY w.WorkEffortID DESC"));
        ASSERT_GT(order.size(), 1);
        const QString product = order.at(0, 2).toString();
        const QString machine =
            db().value(QStringLiteral("SELECT MIN(FixedAssetID) FROM SFixedAsset")).toString();
        auto workEffort = [&](const QString& po) {
            planning::WorkEffortInput in;
            in.workEffortId = planning::parentId(1);
            in.proposal = true;
            in.poId = po;
            in.description = order.at(0, 5).toString();
            in.productId = product;
            in.machine = machine;
            in.cones = 1920;
            in.cheeses = 80;
            in.hours = 52;
            in.qtyOrder = order.at(0, 3).toString();
            in.piece = QStringLiteral("Cones");
            in.material = QStringLiteral("Polyester Spun");
            in.fastness = QStringLiteral("STANDARD");
            in.oil = QStringLiteral("3");
            in.schedStart = day;
            in.schedComp = day.addDays(9);
            in.customer = order.at(0, 6).toString();
            return in;
        };
        // An order of the export division and its work effort, both special like a domestic one.
        const QString expPo = QStringLiteral("EXP-13-00099");
        db().transact([&] {
            const QString exp = sales::nextSalesOrderNumber(db(), QStringLiteral("1"), day);
            const qint64 org = sales::nextOrgId(db());
            db().exec(QStringLiteral("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)"),
                      {org, order.at(0, 1)});
            db().exec(
                QStringLiteral("INSERT INTO SOrder (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, "
                               "UserEntry) VALUES (?, ?, ?, ?, ?, '', 'DEWI')"),
                {exp, expPo, now, now, org});
            db().exec(QStringLiteral(
                          "INSERT INTO SOrderItem (OrderID, Type, ProductID, ProductFeatureId, PartId, "
                          "Quantity, EstDeliveryDate, ShippingInstructions, CorespondingPoid, "
                          "ItemDescription, Comment, Protect, Status) VALUES (?, 1, ?, ?, '', 12480, ?, '', "
                          "?, '', '', 1, 0)"),
                      {exp, product, sales::nextOrderLineNumber(db()),
                       QDateTime(day.addDays(30), QTime(12, 0)), expPo});
        });
        const QString exportWe = planning::createWorkEffort(db(), workEffort(expPo), planner).workEffortId;
        planning::markSpecial(db(), exportWe, QStringLiteral("A"));
        // Special work: a new work effort and a delivered one.
        planning::markSpecial(
            db(),
            planning::createWorkEffort(db(), workEffort(order.at(0, 0).toString()), planner).workEffortId,
            QStringLiteral("B"));
        planning::markSpecial(
            db(),
            db().value(
                    QStringLiteral("SELECT MIN(w.WorkEffortID) FROM SWorkEffort w WHERE w.WorkEffortID LIKE "
                                   "'W%' AND EXISTS (SELECT 1 FROM SOrderDeliveryDetail d WHERE "
                                   "d.CorespondingPoid = w.CorespondingPoid)"))
                .toString(),
            QStringLiteral("A"));
        // Work for stock, one of it cancelled, and a sub work effort from the warehouse.
        (void)planning::createWorkEffort(db(), workEffort(QStringLiteral("STOCK")), planner);
        planning::lotOut(
            db(), planning::createWorkEffort(db(), workEffort(QStringLiteral("STOCK")), planner).workEffortId,
            planner);
        planning::SubWorkEffortInput sub;
        sub.workEffort = workEffort(order.at(1, 0).toString());
        (void)planning::createSubWorkEffort(db(), sub, planner);
        // A reject of the inspection, with its reason (the site's code list may hold it already).
        db().exec(QStringLiteral("INSERT INTO SReason (ReasonID, Description) SELECT 'R01', 'Warna belang' "
                                 "WHERE NOT EXISTS (SELECT 1 FROM SReason WHERE ReasonID = 'R01')"));
        inventory::RejectEntry reject;
        reject.level = QStringLiteral("4");
        reject.productId = product;
        reject.reasonId = QStringLiteral("R01");
        reject.quantity = 124;
        reject.comment = QStringLiteral("Belang di lapisan luar");
        reject.workEffort = planning::stageId(QLatin1Char('C'), order.at(0, 4).toString());
        reject.date = day;
        reject.now = now;
        (void)inventory::recordReject(db(), reject);
        // A D.O that came back, and a dyeing-lot card.
        (void)delivery::recordReturn(
            db(),
            db().value(QStringLiteral("SELECT MAX(DeliverableID) FROM SOrderDeliveryDetail")).toString(),
            day);
        planning::LotCard lot{QStringLiteral("13120045"),
                              machine,
                              QStringLiteral("POLY"),
                              QStringLiteral("40/2"),
                              QStringLiteral("5000"),
                              QStringLiteral("8692"),
                              QStringLiteral("998"),
                              QStringLiteral("1920"),
                              QStringLiteral("Celup ulang, tambah 5% biru"),
                              QStringLiteral("STANDARD"),
                              day};
        planning::saveLotCard(db(), std::nullopt, lot, day);
        // A product of the special stock colour, as the product window saves one.
        db().transact([&] {
            const QString columns = QStringLiteral(
                "Type, BahanBarang, Name, Satuan, Coun, FastNes, InMastDate, Grup, jenis, Panjang, Chis, "
                "Berat, "
                "QtyPerBoxB, KodeVUR, ConID, UserEntry, EksIm, SavetyStock, Warna, BoxK, BoxB, ItemCodeAcrd, "
                "StokAwal, Masuk, Keluar, Adjust, Quantity");
            db().exec(
                QStringLiteral("INSERT INTO SProduct (ProductID, ProductFeatureID, Color, ColPalma, %1) "
                               "SELECT ConID || '0996' || SUBSTR(ProductID, 7), ?, '996', '996', %1 "
                               "FROM SProduct WHERE ProductID = ?")
                    .arg(columns),
                {masterdata::nextProductFeatureId(db()), product});
        });
        // An export line made ready from a free receipt, its packing list not posted yet.
        const db::Result lines = db().query(QStringLiteral(
            "SELECT OrderItemSeqID, ProductID FROM SOrderItemEXP WHERE COALESCE(Ndeliver, 0) < Quantity "
            "ORDER BY OrderItemSeqID"));
        bool ready = false;
        for (int l = 0; l < lines.size() && !ready; ++l) {
            const auto line = exporting::readyLine(db(), lines.at(l, 0).toLongLong());
            const db::Result receipts = exporting::freeReceipts(db(), lines.at(l, 1).toString());
            for (int r = 0; line && line->remain > 0 && r < receipts.size() && !ready; ++r)
                try {
                    const auto p = exporting::proposeReady(line->perBox, receipts.at(r, 3).toDouble(),
                                                           line->remain, line->berat);
                    db().transact([&] {
                        (void)exporting::makeReady(db(), QStringLiteral("run-1"),
                                                   {line->orderItemSeqId, receipts.at(r, 4).toLongLong(),
                                                    p.ready, exporting::packingListNumber(db(), day)});
                    });
                    ready = true;
                } catch (const exporting::ReadyRefused&) {
                }
        }
        EXPECT_TRUE(ready);
        // A small year may leave these out too: a lot taken into the dyeing inspection whose
        // winding is still open, a lot whose dyeing material is requested but not used yet, a lot
        // the inspection sends partly back to rewinding, an invoice in rupiah and one in US
        // dollars. Each is posted as its window posts it.
        const QString inspected = planning::stageId(
            QLatin1Char('A'),
            planning::createWorkEffort(db(), workEffort(order.at(1, 0).toString()), planner).workEffortId);
        dyeing::postRequest(db(), inspected, now);
        (void)dyeing::postProcess(db(), inspected, now.addSecs(3600));
        const dyeing::IntakeGateResult gate = dyeing::intakeGate(db(), inspected, QStringLiteral("2"));
        ASSERT_EQ(gate.kind, dyeing::IntakeGateResult::Kind::Admitted) << gate.refusal.text.toStdString();
        dyeing::IntakeInput intake;
        intake.workEffortId = gate.stage.workEffortId;
        intake.level = QStringLiteral("2");
        intake.productId = product;
        intake.inspector = QStringLiteral("WATI");
        intake.bClassQty = intake.wasteQty = QStringLiteral("0");
        intake.now = now.addSecs(4 * 3600);
        (void)dyeing::postIntake(db(), intake);
        dyeing::postRequest(
            db(),
            planning::stageId(QLatin1Char('A'),
                              planning::createWorkEffort(db(), workEffort(order.at(1, 0).toString()), planner)
                                  .workEffortId),
            now);
        // A lot dyed, wound and inspected, with cones the inspection sends back to rewinding.
        const QString rewound =
            planning::createWorkEffort(db(), workEffort(order.at(1, 0).toString()), planner).workEffortId;
        const QString rewindCode =
            db().value(QStringLiteral("SELECT MIN(Kode) FROM Code WHERE Grup = 'REWIND'")).toString();
        for (int stage = 0; stage < 3; ++stage) {
            const QString level = QString::number(stage + 2);
            const production::GateResult g = production::stageGate(
                db(), planning::stageId(planning::kStageLetters.at(stage), rewound), level);
            ASSERT_EQ(g.kind, production::GateResult::Kind::Admitted) << stage;
            production::StageReportInput in;
            in.workEffortId = g.stage.workEffortId;
            in.level = level;
            in.reportsSeen = g.reportsSeen;
            in.now = now.addDays(stage + 1);
            in.productId = product;
            in.machine = machine;
            in.toProduce = in.produced = 1920;
            in.toProduceCheeses = in.producedCheeses = 80;
            if (stage == 2) {
                in.label = QStringLiteral("LOT %1").arg(planning::workEffortNumber(rewound));
                in.nmop = QStringLiteral("OK");
                in.rewind = 24;
                in.rewindCode = rewindCode;
                in.produced -= in.rewind;
            }
            in.schedComp = in.now.date();
            (void)production::postStageReport(db(), in);
        }
        postInvoice(QStringLiteral("1"), QStringLiteral("14500"), {});
        postInvoice(QStringLiteral("2"), QStringLiteral("0.9250"), QStringLiteral("15650"));
    }

    // An invoice in the currency `valuta` of the latest D.O not billed yet, priced and saved
    // as the price editor and the invoice form do, the day after its D.O.
    void postInvoice(const QString& valuta, const QString& price, const QString& kurs) {
        const db::Result open = db().query(QStringLiteral(
            "SELECT DISTINCT d.DeliverableID FROM SOrderDeliveryDetail d WHERE NOT EXISTS (SELECT 1 FROM "
            "SalesInvoice i WHERE i.NoSuratJln = d.DeliverableID) ORDER BY d.DeliverableID DESC"));
        for (int r = 0; r < open.size(); ++r) {
            const QString number = open.at(r, 0).toString();
            const invoicing::NewInvoiceCheck check = invoicing::checkNewInvoice(db(), number);
            const invoicing::DeliveryOrderLookup found = invoicing::lookUpDeliveryOrder(db(), number);
            if (check.kind != invoicing::NewInvoiceCheck::Kind::Ok ||
                found.kind != invoicing::DeliveryOrderLookup::Kind::Found)
                continue;
            const QDateTime issued = found.lines.front().tglCetak.addDays(1);
            for (const invoicing::InvoiceLine& l : found.lines)
                ASSERT_TRUE(invoicing::setLinePrice(db(), l.no, *invoicing::parseUnitPrice(price),
                                                    QStringLiteral("FINANCE"), issued));
            const invoicing::InvoiceSeries series = invoicing::seriesOf(check.fakStatus);
            invoicing::InvoiceHeader h;
            h.faktur =
                series == invoicing::InvoiceSeries::Simplified ? QStringLiteral("N") : QStringLiteral("Y");
            h.tglSrtJln = found.lines.front().tglCetak;
            h.tglJthTmp = QDateTime(issued.date().addDays(30), QTime(0, 0));
            h.custId = check.custId;
            h.pajakBM = QStringLiteral("N");
            h.tglFaktur = issued;
            h.valuta = valuta;
            h.kurs = kurs;
            h.noSuratJln = number;
            const auto saved =
                invoicing::saveNewInvoice(db(), h, series, issued.date(), QStringLiteral("FINANCE"));
            ASSERT_EQ(saved.kind, invoicing::SaveOutcome::Kind::Saved) << number.toStdString();
            return;
        }
        FAIL() << "no D.O left to bill";
    }

private:
    std::unique_ptr<db::Database> tmp_;
    std::unique_ptr<labels::LabelDatabase> label_;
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

// A list's order is complete: no two rows a template prints as lines of their own
// tie on its ORDER BY while they differ, so that both engines print the same
// pages (a recap's lines are its groups, which its ORDER BY leads with).
TEST_F(AllTemplatesTest, EveryListOrdersItsLinesWhollyOnEveryEngine) {
    for (const QString& name : templates()) {
        SCOPED_TRACE(name.toStdString());
        const reports::Template t = engine().loadTemplateFor(QStringLiteral("report/") + name);
        if (t.database != reports::Template::Database::Main || !t.detail.present || t.detail.suppressed)
            continue;
        const db::Result r = engine().selectRows(t, {});
        std::vector<int> keys;
        for (const QString& k : t.orderBy.split(QLatin1Char(','))) {
            keys.push_back(r.column(k.trimmed()));
            ASSERT_GE(keys.back(), 0) << k.toStdString();
        }
        int ties = 0;
        QString first;
        for (int i = 1; i < r.size(); ++i) {
            bool tied = true, differ = false;
            for (int k : keys)
                tied = tied && r.at(i - 1, k) == r.at(i, k);
            for (int c = 0; c < r.columnCount() && tied && !differ; ++c)
                differ = r.at(i - 1, c) != r.at(i, c);
            if (tied && differ && ties++ == 0)
                for (int c = 0; c < r.columnCount(); ++c)
                    if (r.at(i - 1, c) != r.at(i, c))
                        first += r.columns[c] + QLatin1Char(' ') + r.at(i - 1, c).toString() +
                                 QLatin1Char('/') + r.at(i, c).toString() + QLatin1Char(' ');
        }
        EXPECT_EQ(ties, 0) << "tied on " << t.orderBy.toStdString() << ", differing in "
                           << first.toStdString();
    }
}

TEST_F(AllTemplatesTest, EveryWindowFormulaIsTakenByItsTemplate) {
    const auto requests = windowRequests();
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
    std::vector<Job> cases = jobs();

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
        EXPECT_EQ(linesOf(pdfText(printed)).toStdString(),
                  linesOf(QString::fromStdString(expected)).toStdString());
        w->close();
    }
}

// Every template laid out on the generated year, those that read a job with the job
// filled as its window fills it: every heading and every value of every page fits its
// cell, no two cells of a band overlap or run together, nothing lies off the page.
// The headings are checked again with the selection each window prints with.
TEST_F(AllTemplatesTest, EveryTemplateShowsItsHeadingsAndValuesWhole) {
    // Columns a template may cut short by design (a long free-text remark), each with its
    // reason: none, every column takes what the windows store in it.
    struct AllowedCut {
        QString templ, column, reason;
    };
    const std::vector<AllowedCut> allowed;
    // Templates the year leaves without a row (only their headings and geometry would be
    // checked): none.
    static const QStringList withoutRows = {};
    postWhatTheYearLacks();
    std::map<QString, QString> formulas; // template -> the formula of its job
    for (const Job& j : jobs()) {
        j.fill();
        formulas[j.templ] = j.formula;
    }
    auto check = [&](const reports::Template& t, const QString& name) {
        auto c = std::make_unique<reportstest::LayoutCheck>(t);
        for (const AllowedCut& a : allowed)
            if (name == a.templ) c->allowCut(a.column);
        c->checkHeadings();
        return c;
    };
    QStringList faults, empty;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& f :
             QDir(kSource + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files, QDir::Name)) {
            SCOPED_TRACE(f.toStdString());
            report::ReportRequest r;
            r.templatePath = folder + QLatin1Char('/') + f;
            r.selectionFormula = formulas[r.templatePath];
            const std::shared_ptr<reports::PagedReport> report = engine().render(r);
            const auto c = check(report->layout(), f);
            c->checkGeometry();
            // The year is a small sample: the report's totals as a full year gives them.
            c->scaleTotals(1 / kScale);
            for (int i = 0; const reports::PageOps* page = report->page(i); ++i)
                c->checkPage(*page);
            for (const QString& fault : c->faults())
                faults << f + QStringLiteral(": ") + fault;
            if (engine().selectRows(report->layout(), r.selectionFormula).empty()) empty << f;
        }
    for (const auto& [name, formula] : windowRequests()) {
        const reports::Template t =
            reports::withSelection(engine().loadTemplateFor(QStringLiteral("report/") + name), formula);
        for (const QString& fault : check(t, name)->faults())
            if (!faults.contains(name + QStringLiteral(": ") + fault))
                faults << name + QStringLiteral(": ") + fault;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n"
                                  << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(empty.join(QLatin1Char(' ')).toStdString(), withoutRows.join(QLatin1Char(' ')).toStdString());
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
    // Each stage's reports add up to that stage's total (dyeing's in cheeses), never
    // to one figure of the four stages.
    const QString simple = text.simplified();
    for (const char* stage :
         {"A Dyeing (cheeses)", "B Winding (cones)", "C Inspeksi (cones)", "D Warehouse (cones)"}) {
        const double reported =
            db().value(QStringLiteral(
                           "SELECT COALESCE(SUM(r.Qty), 0) FROM WEForReportDiv r WHERE r.WorkEffortID = ?"),
                       {QLatin1Char(stage[0]) + digits})
                .toDouble();
        const QString shown = QLatin1String(stage + 2) + QLatin1Char(' ') +
                              reports::formatValue(reported, QStringLiteral("#,##0.##"));
        EXPECT_TRUE(simple.contains(shown)) << shown.toStdString() << " in " << simple.toStdString();
    }
    // Another work effort is not in it.
    EXPECT_FALSE(text.contains(QStringLiteral("Selection: All")));
}

} // namespace
