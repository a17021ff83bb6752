/*
 * Runs the production reports that belong to the mode key held in the window's caption. A button
 * press looks the key up in the mode tables, which answer with a list of reports or with null, and
 * run() carries that list out for the chosen dates. Reports go to the window's own panes or to
 * previews; after the last one come the notices and then, for some modes, the registering of
 * finished work in the database. "Print" and the second button share one pair of dates, while the
 * monthly command has its own.
 */
#include "reports/FrmOSGUdang.h"
#include "controls/DateBox.h"

#include "controls/ButtonEx.h"
#include "db/Error.h"
#include "reports/ReportViewer.h"
#include "reports/private/MonitorWidgets_p.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

FrmOSGUdang::FrmOSGUdang(core::AppContext& ctx) : ctx_(ctx) {}

// The numbers are the ones the mode tables use. 0 marks a preview and never gets here from run(),
// which tests for it first.
QWidget* FrmOSGUdang::pane(int n) const {
    switch (n) {
    case 1:
        return CRV_Detail;
    case 2:
        return CRV_Rekap1;
    case 3:
        return CRV_Rekap2;
    default:
        return nullptr;
    }
}

void FrmOSGUdang::onLoad() {
    // "Warehouse" is itself a key of the print and monthly tables, so the window has a working
    // mode until the opener writes another caption.
    setWindowTitle(QStringLiteral("Warehouse"));
    auto* outer = new QVBoxLayout(this);

    auto* frame1 = named(new QGroupBox(QStringLiteral("Daily/Weekly Report"), this), "Frame1");
    auto* g = new QGridLayout(frame1);
    const QDate today = ctx_.clock.today();
    DTPicker1 = controls::dateBox(frame1, "DTPicker1", ctx_.clock, {.day = today});
    DTPicker2 = controls::dateBox(frame1, "DTPicker2", ctx_.clock, {.day = today});
    Command1 = named(new controls::ButtonEx(QStringLiteral("Print"), frame1), "Command1");
    Cmd_sub = named(new QPushButton(QStringLiteral("DDL Sub WE"), frame1), "Cmd_sub");
    g->addWidget(named(new QLabel(QStringLiteral("Entry Date"), frame1), "Label1"), 0, 0);
    g->addWidget(named(new QLabel(QStringLiteral("Entry Date"), frame1), "Label2"), 0, 2);
    g->addWidget(DTPicker1, 1, 0);
    g->addWidget(named(new QLabel(QStringLiteral("TO"), frame1), "Label3"), 1, 1);
    g->addWidget(DTPicker2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Cmd_sub, 1, 4);
    // The frame takes the window's spare width; its dates and buttons stay at its left.
    g->setColumnStretch(5, 1);
    // The monthly totals have a frame of their own, with their own dates; it is
    // kept hidden, as it has always been.
    Frame2 = named(new QGroupBox(QStringLiteral("Monthly Report"), this), "Frame2");
    auto* m = new QGridLayout(Frame2);
    DTPicker3 = controls::dateBox(Frame2, "DTPicker3", ctx_.clock, {.day = today});
    DTPicker4 = controls::dateBox(Frame2, "DTPicker4", ctx_.clock, {.day = today});
    Command2 = named(new QPushButton(QStringLiteral("&Print"), Frame2), "Command2");
    m->addWidget(named(new QLabel(QStringLiteral("Entry Date"), Frame2), "Label4"), 0, 0);
    m->addWidget(DTPicker3, 1, 0);
    m->addWidget(named(new QLabel(QStringLiteral("TO"), Frame2), "Label5"), 1, 1);
    m->addWidget(DTPicker4, 1, 2);
    m->addWidget(Command2, 1, 3);
    // Hidden explicitly, so showing the window does not bring the frame up with it. Its widgets
    // and its connection still exist.
    Frame2->setVisible(false);
    auto* frames = new QHBoxLayout;
    frames->addWidget(frame1, 1);
    frames->addWidget(Frame2);
    outer->addLayout(frames);

    TbReport = named(new QTabWidget(this), "TbReport");
    // Adds one tab with a viewer and, where a notice pointer is given, a hidden "Not Display" box
    // below it. Both have stretch 1, so whichever one showNotices() leaves visible fills the page.
    auto tab = [this](const char* caption, const char* paneName, QGroupBox** notice, const char* frameName,
                      const char* labelName) {
        auto* page = new QWidget(TbReport);
        auto* l = new QVBoxLayout(page);
        auto* p = named(new ReportViewer(page), paneName);
        l->addWidget(p, 1);
        if (notice) {
            *notice = named(new QGroupBox(page), frameName);
            auto* nl = new QVBoxLayout(*notice);
            nl->addWidget(named(new QLabel(QStringLiteral("Not Display"), *notice), labelName), 0,
                          Qt::AlignCenter);
            (*notice)->setVisible(false);
            l->addWidget(*notice, 1);
        }
        TbReport->addTab(page, QLatin1String(caption));
        return p;
    };
    CRV_Detail = tab("Detail", "CRV_Detail", nullptr, nullptr, nullptr);
    CRV_Rekap1 = tab("Rekap", "CRV_Rekap1", &Frame3, "Frame3", "Label7");
    CRV_Rekap2 = tab("Rekap 2", "CRV_Rekap2", &Frame4, "Frame4", "Label8");
    outer->addWidget(TbReport, 1);

    connect(Command1, &QAbstractButton::clicked, this, [this] { print(); });
    connect(Cmd_sub, &QPushButton::clicked, this, [this] { second(); });
    connect(Command2, &QPushButton::clicked, this, [this] { monthly(); });
    setWindowState(Qt::WindowMaximized);
}

void FrmOSGUdang::onActivate() {
    // A key that "Print" has nothing for leaves the button unusable rather than
    // silent (the opener's own presets may have disabled it already).
    if (!printModeFor(windowTitle(), ctx_.session.CurrentDivision)) Command1->setEnabled(false);
}

void FrmOSGUdang::print() {
    // The key is read at the press: the opener sets the caption after the load.
    if (const MonitorMode* m = printModeFor(windowTitle(), ctx_.session.CurrentDivision))
        run(*m, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
}

// Looks in the monthly table, which has other reports under some of the same keys as "Print". A
// key it lacks does nothing.
void FrmOSGUdang::monthly() {
    if (const MonitorMode* m = monthlyModeFor(windowTitle()))
        run(*m, controls::dateOf(*DTPicker3), controls::dateOf(*DTPicker4));
}

// The button's own caption is passed along with the window's, because for some modes the caption
// of the button decides and not the key.
void FrmOSGUdang::second() {
    const MonitorMode* m = secondButtonMode(Cmd_sub->text(), windowTitle());
    if (!m) {
        ctx_.ui.message(QStringLiteral("Only for Production Control ..."), QStringLiteral("ATTENTION"),
                        platform::Icon::Stop);
        return;
    }
    run(*m, controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2));
}

// Registering comes last on purpose: work is marked as reported only after every report of the
// mode has come out. If the second of two reports fails, no notice appears and no row is written.
void FrmOSGUdang::run(const MonitorMode& mode, const QDate& from, const QDate& to) {
    for (const MonitorRun& r : mode.runs) {
        const report::ReportRequest req = r.request(from, to);
        // A report that did not come out ends the mode: nothing after it runs or is registered.
        const bool done =
            r.pane ? ctx_.reports.showReportInPane(req, pane(r.pane)) : ctx_.reports.runReport(req);
        if (!done) return;
    }
    showNotices(mode);
    if (mode.finish == FinishRegister::None) return;
    try {
        // A database failure here is only told to the user; the reports already shown stay where
        // they are.
        runFinishRegister(ctx_.db, mode.finish, from, to, ctx_.clock.today());
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("The reported work could not be registered:\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Swaps viewers that the mode leaves empty for their "Not Display" boxes. "Dyeing For" fills pane
// 1 only, so both recap tabs change; "Wending For" outside division PC also fills pane 2, so only
// "Rekap 2" does.
void FrmOSGUdang::showNotices(const MonitorMode& mode) {
    if (!mode.notices) return;
    // A recap that the mode itself put on "Rekap" stays in sight.
    bool fillsRekap = false;
    for (const MonitorRun& r : mode.runs)
        fillsRekap = fillsRekap || r.pane == 2;
    if (!fillsRekap) {
        CRV_Rekap1->setVisible(false);
        Frame3->setVisible(true);
    }
    CRV_Rekap2->setVisible(false);
    Frame4->setVisible(true);
}

} // namespace reports
