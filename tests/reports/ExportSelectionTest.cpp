// Export and local work: one work effort each for a domestic order ("SO/"), an
// export order of the order window ("EXP/"), an order of the second order
// screen ("SB/"), an order of the export orders' own tables, and stock. Every
// template that picks export work lists the two export ones; every one that
// picks local work lists the other three; the order lists for export take only
// the "EXP/" lines.
#include "ReportFixture.h"
#include "StageFixture.h"
#include "planning/PlanningPostings.h"
#include "planning/SubWorkEfforts.h"

#include <QDir>
#include <QFile>
#include <map>

namespace reportstest {
namespace {

// One moment serves all the orders, so no list can tell them apart by date.
const QDateTime kOrdered(QDate(2013, 12, 2), QTime(9, 0));

class ExportSelectionTest : public ReportTest {
protected:
    // Builds the same five work efforts for each test: four orders with one PO each, then one plan
    // per PO and one without a PO. The orders are written before the planning that refers to them
    // by PO.
    ExportSelectionTest() {
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::seedMachine(db());
        QDir().mkpath(programDir() + QStringLiteral("/report"));
        // Party, person and organisation are linked by PersonID 1, and every order below carries
        // OrgID 1, so all of them have the same customer.
        db().exec("INSERT INTO SPartyDetail (PersonID, KD_Cust, Perusahaan, PartyID, Status) "
                  "VALUES (1, 'C01', 'PT Satu', '8', 1)");
        db().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (1, 1)");
        order("SO/131202-001", "PO-SO");
        order("EXP/131202-001", "PO-EXP");
        order("SB/131202-001", "PO-SB");
        // This order lives in SOrderEXP and SOrderItemEXP, not in SOrder. Its number starts with
        // "EXP/" like the one above, so only the table and the PO set the two apart.
        db().exec("INSERT INTO SOrderEXP (OrderID, PO, OrderDate, OrgID) VALUES ('EXP/131202-002', 'PO-EXT', ?, 1)",
                  {kOrdered});
        db().exec("INSERT INTO SOrderItemEXP (OrderID, ProductID, Quantity, CorespondingPoid, Status) "
                  "VALUES ('EXP/131202-002', 'P1', 400, 'PO-EXT', 0)");
        // The empty PO stands for stock: work that belongs to no order.
        for (const char* po : {"PO-SO", "PO-EXP", "PO-SB", "PO-EXT", ""}) {
            const QString id = plan(QString::fromLatin1(po));
            parent[QString::fromLatin1(po)] = id;
            // Every work effort gets the same mark, so the mark can't be what separates export
            // from local work in the WEKhusus templates.
            planning::markSpecial(db(), id, QStringLiteral("B"));
        }
    }

    // Writes the PO twice, on the order and as CorespondingPoid on its line. The line is due 20
    // days after the order, on 22 December 2013.
    void order(const char* id, const char* po) {
        db().exec("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) VALUES (?, ?, ?, 1)",
                  {QString::fromLatin1(id), QString::fromLatin1(po), kOrdered});
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid, EstDeliveryDate, "
                  "Status) VALUES (?, 'P1', 500, ?, ?, 0)",
                  {QString::fromLatin1(id), QString::fromLatin1(po), kOrdered.addDays(20)});
    }

    // Plans on 3 December, the day after the orders, and returns the id that the constructor keeps
    // in parent.
    QString plan(const QString& po) {
        return stagetest::planForPo(db(), po, QDate(2013, 12, 3), kOrdered);
    }

    // The work efforts of these POs at the stage with that letter ('W' the parent).
    QStringList stages(QChar letter, std::initializer_list<const char*> pos) {
        // Pass only POs that the constructor planned: operator[] on the map adds an empty id for
        // an unknown one instead of failing.
        QStringList ids;
        for (const char* po : pos)
            ids << (letter == QLatin1Char('W') ? parent[QString::fromLatin1(po)]
                                                : stagetest::stage(letter, parent[QString::fromLatin1(po)]));
        // Sorted because listed() sorts too; the two lists are compared as joined text, where
        // order counts.
        ids.sort();
        return ids;
    }

    // Copies the template into the program directory on first use, loads it and keeps it in
    // templates_. The reference stays valid while other templates are loaded, since std::map
    // doesn't move its elements, but loading the same name again overwrites what it refers to.
    const reports::Template& load(const QString& name) {
        const QString file = QStringLiteral("report/") + name;
        if (!QFile::exists(programDir() + QLatin1Char('/') + file))
            QFile::copy(QStringLiteral(RUROZI_SOURCE_DIR "/") + file, programDir() + QLatin1Char('/') + file);
        templates_[name] = engine().loadTemplateFor(QStringLiteral("\\") + file);
        return templates_[name];
    }

    // The distinct values of a column in the rows the template selects, sorted.
    QStringList listed(const QString& name, const QString& column, const QString& formula = {}) {
        // With the default empty formula, the rows are those of the template's own selection.
        const db::Result r = engine().selectRows(load(name), formula);
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            const QString v = r.value(i, column).toString();
            // A template may give several rows for one work effort or order; only the distinct
            // values matter here.
            if (!out.contains(v)) out << v;
        }
        out.sort();
        return out;
    }

    // Runs the whole report to a PDF and returns its text, where listed() stops at the selected
    // rows.
    QString render(const QString& name) {
        // Called only to put the template file in place; runReport gets it by path.
        load(name);
        const QString pdf = name + QStringLiteral(".pdf");
        // ASSERT_TRUE can't be used in a function that returns a value, so after a failed run the
        // text is still read and returned.
        EXPECT_TRUE(engine().runReport(pdfRequest(QStringLiteral("\\report\\") + name, {}, pdf)))
            << name.toStdString() << ": " << engine().lastError().toStdString();
        return pdfText(pdfPath(pdf));
    }

    // Work effort ids by PO, with the empty key for stock. Tests look up stages through it and
    // also walk it.
    std::map<QString, QString> parent;

private:
    std::map<QString, reports::Template> templates_;
};

TEST_F(ExportSelectionTest, ExportWorkIsTheWorkOfExportOrdersAndLocalWorkAllTheRest) {
    // The stage is the letter stages() takes: 'A', 'B' or 'C' for a stage below the parent, 'W'
    // for the parent itself, as Control_We_Export lists it.
    struct Case {
        const char* templ;
        char stage;
        bool exportWork;
    };
    const Case cases[] = {
        {"DYEING_Monitor_Export.rpt", 'A', true},       {"DYEING_Monitor_ExTLB.rpt", 'A', true},
        {"Dyeing_Monitor_LocTLB.rpt", 'A', false},      {"WINDING_Monitor_Export.rpt", 'B', true},
        {"WINDING_Monitor_ExpTLB.rpt", 'B', true},      {"WINDING_Monitor_LocTLB.rpt", 'B', false},
        {"INSPEKSI_Monitor_Export.rpt", 'C', true},     {"INSPEKSI_Monitor_ExpTLB.rpt", 'C', true},
        {"INSPEKSI_Monitor_LocTLB.rpt", 'C', false},    {"WEmasuk_INSPEKSI_MonitorExp.rpt", 'C', true},
        {"WEmskrkp_INSPEKSI_MonitorExp.rpt", 'C', true}, {"WEmasuk_INSPEKSI_Monitor.rpt", 'C', false},
        {"WEmskrkp_INSPEKSI_Monitor.rpt", 'C', false},  {"Control_We_Export.rpt", 'W', true},
        {"WEKhusus_DY_EXP.rpt", 'A', true},             {"WEKhusus_WD_EXP.rpt", 'B', true},
        {"WEKhusus_INS_EXP.rpt", 'C', true},            {"WEKhusus_DY.rpt", 'A', false},
        {"WEKhusus_WD.rpt", 'B', false},                {"WEKhusus_INS.rpt", 'C', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templ);
        const QChar stage = QLatin1Char(c.stage);
        // The two branches split the five work efforts with none left over. DYEING_Monitor_Export,
        // for example, must list the 'A' stages of PO-EXP and PO-EXT and nothing else.
        const QStringList expected = c.exportWork ? stages(stage, {"PO-EXP", "PO-EXT"})
                                                  : stages(stage, {"PO-SO", "PO-SB", ""});
        // Comparing whole lists catches a work effort too many as well as one missing.
        EXPECT_EQ(listed(QString::fromLatin1(c.templ), QStringLiteral("WorkEffortID")).join(u' ').toStdString(),
                  expected.join(u' ').toStdString());
    }
}

TEST_F(ExportSelectionTest, TheExportMonitorAndTheLocalOnePrintTheirOwnWork) {
    const QString exported = render(QStringLiteral("DYEING_Monitor_Export.rpt"));
    const QString local = render(QStringLiteral("Dyeing_Monitor_LocTLB.rpt"));
    // Each dyeing stage must be printed in exactly one of the two reports, so the loop checks both
    // its presence and its absence.
    for (const auto& [po, id] : parent) {
        const QString dyeing = stagetest::stage(QLatin1Char('A'), id);
        const bool isExport = po == QLatin1String("PO-EXP") || po == QLatin1String("PO-EXT");
        EXPECT_EQ(exported.contains(dyeing), isExport) << po.toStdString() << "\n" << exported.toStdString();
        EXPECT_EQ(local.contains(dyeing), !isExport) << po.toStdString() << "\n" << local.toStdString();
    }
}

TEST_F(ExportSelectionTest, TheExportOrderListsTakeTheExportSeriesOnly) {
    for (const char* templ : {"SalesOrderEXPForPCAll.rpt", "SalesOrderOSForPCEksport.rpt", "OrderRekapEXP.rpt"}) {
        SCOPED_TRACE(templ);
        // EXP/131202-002 is missing on purpose: it has the export prefix but is kept in the export
        // orders' own tables, which these lists don't take.
        EXPECT_EQ(listed(QString::fromLatin1(templ), QStringLiteral("OrderID")),
                  QStringList{QStringLiteral("EXP/131202-001")});
    }
    // The printed report is checked as well, against the "SB/" order, which sits in the same table
    // as the export order.
    const QString text = render(QStringLiteral("SalesOrderEXPForPCAll.rpt"));
    EXPECT_TRUE(text.contains(QLatin1String("EXP/131202-001"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("SB/131202-001"))) << text.toStdString();
}

} // namespace
} // namespace reportstest
