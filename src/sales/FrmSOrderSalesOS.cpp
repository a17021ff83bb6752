/*
 * Holds two windows that print sales orders. The launcher takes a period and, for one of its
 * buttons, a customer code, turns them into report requests and runs these in turn. The job window
 * takes no input: loading it opens the scratch database and starts a timer, its first activation
 * sends the report to the printer, and the timer's tick deletes the job's rows and closes the
 * window. The rows must therefore be in the scratch database before that window is shown.
 */
#include "sales/FrmSOrderSalesOS.h"
#include "controls/DateBox.h"
#include "controls/Holds.h"
#include "db/BadValue.h"

#include "lookup/Lookup.h"
#include "sales/ResultGrid.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

FrmSOrderSalesOS::FrmSOrderSalesOS(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderSalesOS::onLoad() {
    setWindowTitle(QStringLiteral("Sales Order"));
    auto* g = new QGridLayout(this);
    auto* period = new QGroupBox(this);
    period->setObjectName(QStringLiteral("Frame1"));
    auto* pl = new QGridLayout(period);
    // Both dates start at today, so printing without touching them asks for the current day alone.
    DTPicker1 = controls::dateBox(period, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    DTPicker2 = controls::dateBox(period, "DTPicker2", ctx_.clock, {.day = ctx_.clock.today()});
    pl->addWidget(new QLabel(QStringLiteral("From"), period), 0, 0);
    pl->addWidget(DTPicker1, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("To"), period), 1, 0);
    pl->addWidget(DTPicker2, 1, 1);
    auto* command1 = new QPushButton(QStringLiteral("&Print"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto* command2 = new QPushButton(QStringLiteral("&Close"), this);
    command2->setObjectName(QStringLiteral("Command2"));
    auto* customer = new QGroupBox(QStringLiteral("Customer Code"), this);
    customer->setObjectName(QStringLiteral("Frame2"));
    auto* cl = new QHBoxLayout(customer);
    TxtCustID = new QLineEdit(customer);
    TxtCustID->setObjectName(QStringLiteral("TxtCustID"));
    core::holdsColumn(*TxtCustID, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust"));
    auto* cmdBrowse = new QPushButton(QStringLiteral("..."), customer);
    cmdBrowse->setObjectName(QStringLiteral("CmdBrowse"));
    cl->addWidget(TxtCustID);
    cl->addWidget(cmdBrowse);
    auto* command3 = new QPushButton(QStringLiteral("Print"), this);
    command3->setObjectName(QStringLiteral("Command3"));
    g->addWidget(period, 0, 0, 1, 2);
    // Print and Close side by side, under the period.
    auto* commands = new QHBoxLayout;
    commands->addWidget(command1);
    commands->addWidget(command2);
    g->addLayout(commands, 1, 0, 1, 2);
    g->addWidget(customer, 2, 0);
    g->addWidget(command3, 2, 1);

    connect(command1, &QPushButton::clicked, this, [this] {
        // judul is read at the click and not at load, so the opener may set it up to that moment.
        // This button leaves the customer code out of the request.
        print(launcherPrint(property("judul").toString(), controls::dateOf(*DTPicker1),
                            controls::dateOf(*DTPicker2)));
    });
    connect(command3, &QPushButton::clicked, this, [this] {
        print(launcherCustomerPrint(controls::dateOf(*DTPicker1), controls::dateOf(*DTPicker2),
                                    TxtCustID->text()));
    });
    connect(command2, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SPartyDetail"), QStringLiteral("KD_Cust,Perusahaan"), 246);
    });
}

// Runs the requests in order and stops at the first for which runReport returns false: with three
// requests and a false from the second, the third is not started.
void FrmSOrderSalesOS::print(const std::vector<report::ReportRequest>& requests) {
    for (const auto& r : requests)
        if (!ctx_.reports.runReport(r)) return;
}

FrmSOrderItem_Print::FrmSOrderItem_Print(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSOrderItem_Print::onLoad() {
    setWindowTitle(QStringLiteral("Form1"));
    auto* l = new QHBoxLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    auto* label = new QLabel(QStringLiteral("Printing process ..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    l->addWidget(image);
    l->addWidget(label);
    // The template reads the scratch database: make it when this site has none yet.
    try {
        // The returned handle is dropped at once, as only the opening matters here; tick() opens
        // the database again for itself. A failure is told, yet loading goes on and the timer
        // still starts.
        openTmpDb(ctx_.folder);
    } catch (const db::Error& e) {
        ctx_.ui.message(QStringLiteral("The report scratch database cannot be opened.\n") + e.message(),
                        QStringLiteral("Report"), platform::Icon::Stop);
    }
    timer_ = guardedTimer(
        ctx_.clock, 2000, QStringLiteral("Print"), [this] { tick(); }, true);
    timer_->start();
}

void FrmSOrderItem_Print::onActivate() {
    // One job, one print: the report is read in full before this returns.
    if (printed_) return;
    // Set before the report runs, so a further activation, while it prints or after it failed,
    // does not send the job a second time.
    printed_ = true;
    report::ReportRequest r = reportRequest(QStringLiteral("SalesOrder.rpt"));
    r.destination = report::Destination::Printer;
    (void)ctx_.reports.runReport(r); // the job is emptied by the timer either way
}

void FrmSOrderItem_Print::tick() {
    try {
        auto tmp = openTmpDb(ctx_.folder);
        emptySalesOrderJob(*tmp, ctx_.runKey);
    } catch (const db::Error& dbErr) {
        // A bad-value error is swallowed and the window closes as usual. Another database error
        // leaves through the throw, so that pass does not reach unloadForm().
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    unloadForm();
}

} // namespace sales
