// The small report windows: what each command sends to the report service,
// byte for byte, and what it refuses.
#include "reports/ReportWindows.h"
#include "AppTest.h"
#include "reports/FrmInvLaporan.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

using testsupport::AppTest;

namespace {

// openWith puts these two dates into the pickers, and the expected formulas spell them with
// two-digit days, as in Date(2013,12,01).
const QDate kFrom(2013, 12, 1);
const QDate kTo(2013, 12, 31);

class ReportWindowsTest : public AppTest {
protected:
    // The late formulas of the outstanding monitors start from this day, written Date(2014,01,09).
    ReportWindowsTest() { clock().setNow(QDateTime(QDate(2014, 1, 9), QTime(8, 0))); }

    // Caption first, then loading, then the dates: the pickers are set last so that nothing done
    // while loading or activating replaces them. A test that presets a variable fetches the form
    // by name beforehand and relies on getting the same window here.
    platform::Form* openWith(const QString& name, const QString& caption = {}) {
        platform::Form* f = windows().form(name);
        EXPECT_NE(f, nullptr);
        if (!caption.isEmpty()) f->presetCaption(caption);
        f->ensureLoaded();
        f->activate();
        for (const char* p : {"DTPicker1", "DTPicker2"})
            if (auto* d = f->findChild<QDateTimeEdit*>(QLatin1String(p)))
                d->setDate(QLatin1String(p) == QLatin1String("DTPicker1") ? kFrom : kTo);
        return f;
    }
    // "Template.rpt | formula" of every request so far, then forgets them.
    QStringList taken() {
        QStringList out;
        // mid(8) cuts the eight characters of "\report\", so "\report\WETrace.rpt" is listed as
        // "WETrace.rpt".
        for (const auto& r : reports().requests)
            out << r.templatePath.mid(8) + QStringLiteral(" | ") + r.selectionFormula;
        // Requests for panes are listed after all the others, whatever order they were sent in.
        for (const auto& r : reports().paneRequests)
            out << r.templatePath.mid(8) + QStringLiteral(" | ") + r.selectionFormula;
        reports().requests.clear();
        reports().paneRequests.clear();
        // The panes are forgotten too, so a test that checks them must do so before it calls
        // taken().
        reports().panes.clear();
        return out;
    }
    void product(const QString& id, const QString& conId) {
        db().exec("INSERT INTO SProduct (ProductID, Type, ConID) VALUES (?, 1, ?)", {id, conId});
    }
};

// Follows one window through its frames: a work-effort range, a purchase order, a date range with
// an optional count, and a product. Each step ends in taken(), so the next starts with no
// requests, but the boxes keep what was typed.
TEST_F(ReportWindowsTest, TraceSelectionsByFrameAndFunctionKey) {
    // Added before the window opens, as its count list is expected to hold this product's 40/2
    // after "ALL".
    product(QStringLiteral("P1"), QStringLiteral("40/2"));
    auto* f = openWith(QStringLiteral("FrmProductionActivTrace"));
    auto* counts = control<QComboBox>(f, QStringLiteral("CmbConID"));
    ASSERT_EQ(counts->count(), 2);
    EXPECT_EQ(counts->itemText(0), QStringLiteral("ALL"));
    EXPECT_EQ(counts->currentText(), QString());

    // Work-effort range: both ends needed.
    control<QComboBox>(f, QStringLiteral("Combo1"))->setEditText(QStringLiteral("W00001"));
    // With only the first box filled, neither the button nor F1 may send anything.
    click(f, QStringLiteral("CmdPrint"));
    pressKey(f, QStringLiteral("Combo1"), Qt::Key_F1);
    EXPECT_TRUE(taken().isEmpty());
    control<QComboBox>(f, QStringLiteral("Combo2"))->setEditText(QStringLiteral("W00009"));
    pressKey(f, QStringLiteral("Combo2"), Qt::Key_F1);
    EXPECT_EQ(taken(), QStringList{"WETrace.rpt | {SWorkEffort.PartOfWorkEffort} in 'W00001' to 'W00009'"});

    // A typed quote stays inside its value.
    type(f, QStringLiteral("TxtPo"), QStringLiteral("PO' or 'x"));
    // The quotes are doubled, so PO' or 'x becomes 'PO'' or ''x' and remains one string in the
    // formula instead of ending it early and adding a condition.
    pressKey(f, QStringLiteral("TxtPo"), Qt::Key_F2);
    EXPECT_EQ(taken(), QStringList{"WETrace.rpt | {SWorkEffort.CorespondingPoID}='PO'' or ''x'"});

    // Index 0 is "ALL" and leaves only the date range; index 1 is 40/2 and adds the ConID
    // condition. F3 sends the first and the button the second, which covers both ways in.
    counts->setCurrentIndex(0);
    pressKey(f, QStringLiteral("DTPicker1"), Qt::Key_F3);
    counts->setCurrentIndex(1);
    click(f, QStringLiteral("CmdPrintTgl"));
    EXPECT_EQ(taken(),
              (QStringList{
                  "WETrace.rpt | {SWorkEffort.SchedCompDate} In Date(2013,12,01) To Date(2013,12,31)",
                  "WETrace.rpt | {SWorkEffort.SchedCompDate} In Date(2013,12,01) To Date(2013,12,31) AND "
                  "{SProduct.ConID}='40/2'",
              }));

    // Product frame: the first filled box wins; F4 only in the product box.
    type(f, QStringLiteral("TxtColor"), QStringLiteral("RED"));
    // F4 in the colour box sends nothing, though the box is filled; the button then sends the
    // colour.
    pressKey(f, QStringLiteral("TxtColor"), Qt::Key_F4);
    EXPECT_TRUE(taken().isEmpty());
    click(f, QStringLiteral("CmdProduct"));
    // The colour is still in its box, and the count wins over it. The product typed next wins over
    // both, so the order of precedence is product, count, colour.
    type(f, QStringLiteral("TxtCount"), QStringLiteral("40/2"));
    click(f, QStringLiteral("CmdProduct"));
    type(f, QStringLiteral("TxtProductFrom"), QStringLiteral("P1"));
    pressKey(f, QStringLiteral("TxtProductFrom"), Qt::Key_F4);
    EXPECT_EQ(taken(), (QStringList{"WETrace.rpt | {SProduct.color} = 'RED'",
                                    "WETrace.rpt | {SProduct.ConID} = '40/2'",
                                    "WETrace.rpt | {SProduct.ProductID} = 'P1'"}));
}

// One window serves six modes, chosen by its caption. The sending modes use Command1 and need no
// count; the transaction modes use Command2 and refuse to print until a count is chosen.
TEST_F(ReportWindowsTest, WipModesByCaption) {
    struct Case {
        const char* caption;
        const char* button;
        const char* count;
        QString expected;
    };
    const QString r = QStringLiteral("Date(2013,12,01) To Date(2013,12,31)");
    // The count stays empty for the sending modes, which never read it. Kirim Inspeksi selects on
    // the Kirim field, where the other five select on TGLMasuk.
    const std::vector<Case> cases = {
        {"WIP [Kirim Dyeing]", "Command1", "", "Pengiriman_Div_DYE.rpt | {WEForReportDiv.TGLMasuk} In " + r},
        {"WIP [Kirim Winding]", "Command1", "", "Pengiriman_Div_WD.rpt | {WEForReportDiv.TGLMasuk} In " + r},
        {"WIP [Kirim Inspeksi]", "Command1", "", "Pengiriman_Div_INS.rpt | {WEForReportDiv.Kirim} In " + r},
        {"WIP [Transaksi Dyeing]", "Command2", "ALL",
         "Transaksi_DYE.rpt | {WEForReportDiv.TGLMasuk} In " + r},
        {"WIP [Transaksi Winding]", "Command2", "40/2",
         "Transaksi_WD.rpt | {WEForReportDiv.TGLMasuk} In " + r + " AND {SProduct.ConID}='40/2'"},
        {"WIP [Transaksi Inspeksi]", "Command2", "ALL",
         "Transaksi_INS.rpt | {WEForReportDiv.TGLMasuk} In " + r},
    };
    // Gives the Transaksi Winding case a count of 40/2 to choose.
    product(QStringLiteral("P1"), QStringLiteral("40/2"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        auto* f = openWith(QStringLiteral("FrmWIPOpt"), QLatin1String(c.caption));
        // The mode decides which button is live, and the count box goes with Command2.
        const bool sending = QLatin1String(c.button) == QLatin1String("Command1");
        EXPECT_EQ(control<QWidget>(f, QStringLiteral("Command1"))->isEnabled(), sending);
        EXPECT_EQ(control<QWidget>(f, QStringLiteral("Command2"))->isEnabled(), !sending);
        EXPECT_EQ(control<QWidget>(f, QStringLiteral("Combo1"))->isEnabled(), !sending);
        if (!sending) {
            // No count chosen: the message, nothing printed.
            click(f, QStringLiteral("Command2"));
            EXPECT_EQ(lastBox().text, QStringLiteral("ConID Harus Diisi .. !"));
            EXPECT_EQ(lastBox().title, QStringLiteral("Perhatian"));
            EXPECT_TRUE(taken().isEmpty());
            // "ALL" adds nothing to the formula, while 40/2 appends the ConID condition.
            control<QComboBox>(f, QStringLiteral("Combo1"))->setCurrentText(QLatin1String(c.count));
        }
        click(f, QLatin1String(c.button));
        EXPECT_EQ(taken(), QStringList{c.expected});
        // The next case opens the same window name with another caption, so this one is unloaded
        // first.
        f->forceUnload();
    }
}

// Each division has three reports: the monitor, its export list and its summary. The late command
// sends all three with an age condition, the other command sends them with an empty formula.
TEST_F(ReportWindowsTest, OutstandingMonitorsAllAndLate) {
    struct Case {
        const char* caption;
        const char* division;
        const char* late;
    };
    // The age is counted from the test clock, 9 January 2014. For Dyeing, a start on 5 January is
    // 4 days old and not yet late, one on 4 January is 5 days old and late. Dyeing counts from the
    // scheduled start, the other two from Startdate. The blank at the end of each formula is part
    // of the comparison.
    for (const Case& c :
         {Case{"Outstanding Dyeing", "DYEING", "Date(2014,01,09) - {SWorkEffort.SchedStartdate} > 4 "},
          Case{"Outstanding Winding", "WINDING", "Date(2014,01,09) - {SWorkEffort.Startdate} > 6 "},
          Case{"Outstanding Inspeksi", "INSPEKSI", "Date(2014,01,09) - {SWorkEffort.Startdate} > 7 "}}) {
        SCOPED_TRACE(c.caption);
        auto* f = openWith(QStringLiteral("Frm_OSDiv"), QLatin1String(c.caption));
        click(f, QStringLiteral("Cmd_Terlambat"));
        click(f, QStringLiteral("Cmd_All"));
        const QString d = QLatin1String(c.division);
        const QString late = QLatin1String(c.late);
        EXPECT_EQ(taken(), (QStringList{d + "_Monitor.rpt | " + late, d + "_Monitor_Export.rpt | " + late,
                                        d + "_Monitor_Rekap.rpt | " + late, d + "_Monitor.rpt | ",
                                        d + "_Monitor_Export.rpt | ", d + "_Monitor_Rekap.rpt | "}));
        // The window keeps its mode after printing.
        EXPECT_EQ(f->windowTitle(), QLatin1String(c.caption));
        f->forceUnload();
    }
    // Without a preset caption the window falls back to the Dyeing mode.
    auto* f = openWith(QStringLiteral("Frm_OSDiv"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Outstanding Dyeing"));
    f->forceUnload();
    // Captions are matched with their case: the same words in small letters name no mode, and both
    // commands stay disabled.
    f = openWith(QStringLiteral("Frm_OSDiv"), QStringLiteral("outstanding dyeing"));
    EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Cmd_All"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Cmd_Terlambat"))->isEnabled());
}

// The two reports select on different dates, the standard one on TglCetak and the special one on
// the order date. Only the first formula ends in a blank.
TEST_F(ReportWindowsTest, DeliveryIntervalStandardAndSpecial) {
    auto* f = openWith(QStringLiteral("Frm_Ratarata"));
    click(f, QStringLiteral("Cmd_STD"));
    click(f, QStringLiteral("Cmd_SPC"));
    EXPECT_EQ(taken(),
              (QStringList{
                  "SuratJalan_RatarataStd.rpt | {SOrderDeliveryDetail.TglCetak} in Date(2013,12,01) to "
                  "Date(2013,12,31) ",
                  "SuratJalan_RatarataSpc.rpt | {SOrder.OrderDate} in Date(2013,12,01) to Date(2013,12,31)",
              }));
}

TEST_F(ReportWindowsTest, InvoiceReportsByProses) {
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('00', 'ALL'), ('01', 'JAKARTA')");
    // The same date range on two views: d for the report of issued invoices, m for the three
    // monthly ones.
    const QString d = QStringLiteral("{xvr_InvHarianUSD.TglFaktur} in Date(2013,12,01) to Date(2013,12,31)");
    const QString m =
        QStringLiteral("{xvr_InvBulananUSD_Cust.TglFaktur} in Date(2013,12,01) to Date(2013,12,31)");

    // Opened by any other entry: only the area command is offered.
    auto* f = windows().form(QStringLiteral("FrmInvLaporan"));
    // Preset before openWith loads the window, as the commands offered depend on this variable.
    f->presetVariable("Proses", QStringLiteral("HarianRpSaja"));
    f = openWith(QStringLiteral("FrmInvLaporan"));
    EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Command1"))->isEnabled());
    EXPECT_FALSE(control<QWidget>(f, QStringLiteral("Command4"))->isEnabled());
    auto* areas = control<QComboBox>(f, QStringLiteral("CmbWilayah"));
    // The list shows code and name run together, here '01' and 'JAKARTA'.
    EXPECT_EQ(areas->itemText(1), QStringLiteral("01JAKARTA"));
    // Area 01 puts its condition before the date range. The first entry, 'ALL', drops the
    // condition, so the second click sends the same four templates with the dates alone.
    areas->setCurrentIndex(1);
    click(f, QStringLiteral("Command5"));
    areas->setCurrentIndex(0);
    click(f, QStringLiteral("Command5"));
    EXPECT_EQ(taken(),
              (QStringList{
                  "InvKeluarUSD.rpt | {xvr_InvHarianUSD.kd_wil}='01' and " + d,
                  "InvBulananUSD_byCustomer.rpt | {xvr_InvBulananUSD_Cust.kd_wil}='01' and " + m,
                  "InvBulananUSD_byDateCustomerRekap.rpt | {xvr_InvBulananUSD_Cust.kd_wil}='01' and " + m,
                  "InvBulananUSD_byDateCustomer.rpt | {xvr_InvBulananUSD_Cust.kd_wil}='01' and " + m,
                  "InvKeluarUSD.rpt | " + d,
                  "InvBulananUSD_byCustomer.rpt | " + m,
                  "InvBulananUSD_byDateCustomerRekap.rpt | " + m,
                  "InvBulananUSD_byDateCustomer.rpt | " + m,
              }));
    // Unloaded so that the window loads again with the next value of Proses.
    f->forceUnload();

    f = windows().form(QStringLiteral("FrmInvLaporan"));
    f->presetVariable("Proses", QStringLiteral("BulananUSD Harian/Bulanan"));
    f = openWith(QStringLiteral("FrmInvLaporan"));
    // The panes are reached through the concrete class, not through platform::Form.
    auto* inv = qobject_cast<reports::FrmInvLaporan*>(f);
    click(f, QStringLiteral("Command1"));
    const QString u = QStringLiteral("{xvr_InvUSD.TglFaktur} in Date(2013,12,01) to Date(2013,12,31)");
    // Checked before taken(), which clears the list of panes.
    EXPECT_EQ(reports().panes, (std::vector<QWidget*>{inv->pane(1), inv->pane(2), inv->pane(3)}));
    EXPECT_EQ(taken(), (QStringList{"InvKeluarUSD.rpt | " + d, "InvBulananUSD.rpt | " + u,
                                    "InvBulananTotalUSD.rpt | " + u}));
    // The blanks around the number are trimmed and its quote is doubled, giving 'C0''1' in the
    // formula.
    type(f, QStringLiteral("TxtCustID"), QStringLiteral(" C0'1 "));
    click(f, QStringLiteral("Command4"));
    const QString c = QStringLiteral("{xvr_InvHarianUSD.KD_Cust}='C0''1' and ") + d;
    EXPECT_EQ(taken(), (QStringList{"InvKeluarUSD.rpt | " + c, "InvBulananUSD_byCustomer.rpt | " + c,
                                    "InvBulananUSD_byDateCustomer.rpt | " + c}));
    // Blanks alone count as no customer, so only the date range is left.
    type(f, QStringLiteral("TxtCustID"), QStringLiteral("   "));
    click(f, QStringLiteral("Command4"));
    // value(0) gives an empty string if nothing was sent, so the check fails without reading past
    // the end of the list.
    EXPECT_EQ(taken().value(0), "InvKeluarUSD.rpt | " + d);
    EXPECT_EQ(text(f, QStringLiteral("LblPrinter")), QStringLiteral("..."));
}

} // namespace
