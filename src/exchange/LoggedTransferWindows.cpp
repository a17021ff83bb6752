/*
 * Holds a window that runs one logged transfer and the checklist that leads through four of them.
 * On activation the checklist opens the first unticked step as a modal window; that step starts by
 * itself after two seconds, passes its outcome to stepEnded() and closes, and the next activation
 * of the checklist goes on from there. A failed or cancelled step stops the sequence. Transfers
 * outside the four use the same window without timer or report: they wait for the button and stay
 * open afterwards.
 */
#include "exchange/LoggedTransferWindows.h"

#include "exchange/private/WidgetHelp_p.h"
#include "platform/WindowShape.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

namespace {
// This order is the running order of the checklist. The same index picks the checkbox and its
// label in Frm_TransAcc, so the entries must stay in step with the labels there.
const LoggedTransfer kSteps[] = {LoggedTransfer::Invoices, LoggedTransfer::DeliveryOrders,
                                 LoggedTransfer::Customers, LoggedTransfer::Groups};
} // namespace

LoggedTransferWindow::LoggedTransferWindow(core::AppContext& ctx, LoggedTransfer kind)
    : ctx_(ctx), def_(loggedTransfer(kind)) {
    setObjectName(QString::fromLatin1(def_.window));
}

LoggedTransferWindow::~LoggedTransferWindow() = default;

bool LoggedTransferWindow::isAccountingStep() const {
    return std::find(std::begin(kSteps), std::end(kSteps), def_.kind) != std::end(kSteps);
}

void LoggedTransferWindow::onLoad() {
    setWindowTitle(QString::fromLatin1(def_.caption));
    auto* l = new QVBoxLayout(this);
    Label1 = named(new QLabel(QString::fromLatin1(def_.label), this), "Label1");
    // A transfer of its own tells "Please Wait", then "Transfer Complete", where its label stands.
    if (!isAccountingStep()) {
        platform::holdsValuesOf(*Label1, int(QStringLiteral("Transfer Complete").size()));
        platform::keepsRoomWhileHidden(*Label1);
    }
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    Command1 = named(new QPushButton(QString::fromLatin1(def_.button), this), "Command1");
    l->addWidget(Label1);
    l->addWidget(ProgressBar1);
    l->addWidget(Command1);
    setFixedClientTwips(4800, 1800);
    connect(Command1, &QPushButton::clicked, this, [this] { run(); });
    if (isAccountingStep()) {
        Timer1 = guardedTimer(ctx_.clock, 2000, QString::fromLatin1(def_.caption), [this] { tick(); });
        Timer1->start();
    } else {
        Label1->setVisible(false);
    }
}

void LoggedTransferWindow::tick() {
    // Stopped first, so the timer acts only once, and no further tick comes while the transfer or
    // a message is up.
    Timer1->stop();
    if (running_) return;
    if (pendingRows(ctx_.db, def_.kind) > 0) {
        run();
        return;
    }
    // A step with no pending rows counts as done, so the checklist ticks it and moves on.
    report(Frm_TransAcc::Done);
    unloadForm();
}

void LoggedTransferWindow::run() {
    if (running_) return;
    running_ = true;
    // Only the accounting steps have a timer; for the other transfers this pointer stays null.
    if (Timer1) Timer1->stop();
    Command1->setEnabled(false);
    ProgressBar1->setValue(0);
    const bool step = isAccountingStep();
    auto progress = [this, step](int done, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(done);
        if (!step) {
            // At 3 of 10 rows the label reads "Please Wait", at 10 of 10 "Transfer Complete". It
            // was hidden in onLoad(), so the first progress call also brings it up.
            Label1->setText(done < total ? QStringLiteral("Please Wait")
                                         : QStringLiteral("Transfer Complete"));
            Label1->setVisible(true);
        }
    };
    bool ok = true;
    try {
        const QString folder = transferFolder(ctx_.settings, def_);
        runLoggedTransfer(ctx_.db, def_.kind, folder, ctx_.clock.today(), progress);
    } catch (const TransferError& e) {
        ok = false;
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    } catch (const db::Error& e) {
        ok = false;
        ctx_.ui.message(db::clerkMessage(e, QStringLiteral("Nothing was transferred.\n") + e.message()),
                        QStringLiteral("Error"), platform::Icon::Stop);
    }
    // Freed again because a transfer of its own keeps its window open, and the button may start
    // another run after success or failure.
    running_ = false;
    Command1->setEnabled(true);
    if (step) {
        // The report has to come before unloadForm(): onUnload() reports Cancelled, and only the
        // first report counts.
        report(ok ? Frm_TransAcc::Done : Frm_TransAcc::Failed);
        unloadForm();
    }
}

void LoggedTransferWindow::report(int outcome) {
    // The first outcome wins. After a finished step has reported Done, the Cancelled sent while
    // closing ends here and cannot stop the checklist.
    if (reported_ || !isAccountingStep()) return;
    reported_ = true;
    // A step can also be open without the checklist; the lookup then gives null and the outcome
    // goes nowhere.
    if (auto* acc = ctx_.windows.existing<Frm_TransAcc>(QStringLiteral("Frm_TransAcc")))
        acc->stepEnded(def_.kind, Frm_TransAcc::Outcome(outcome));
}

bool LoggedTransferWindow::onUnload() {
    if (Timer1) Timer1->stop();
    // Closed before it ran: the checklist goes no further.
    report(Frm_TransAcc::Cancelled);
    return true;
}

Frm_TransAcc::Frm_TransAcc(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("Frm_TransAcc"));
}

void Frm_TransAcc::onLoad() {
    setWindowTitle(QStringLiteral("Transfer to Accounting SERVER"));
    auto* g = new QGridLayout(this);
    const char* labels[] = {"Invoice", "D.O", "Master Customer", "Master Group"};
    for (int i = 0; i < 4; ++i) {
        Check[i] = new QCheckBox(QString::fromLatin1(labels[i]), this);
        Check[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        // Disabled for the user, so a tick comes only from stepEnded(), which can still set it in
        // code.
        Check[i]->setEnabled(false);
        g->addWidget(Check[i], i, 0, 1, 2);
    }
    LblStatus = named(new QLabel(this), "LblStatus");
    // Where the checklist stopped, "Cancelled at D.O." at the shortest.
    platform::holdsValuesOf(*LblStatus, int(QStringLiteral("Stopped: Master Customer failed.").size()));
    g->addWidget(LblStatus, 4, 0, 1, 2);
    // One of the two shows when the checklist ends; their room is kept till then.
    Command1 = named(new QPushButton(QStringLiteral("Complete"), this), "Command1");
    platform::keepsRoomWhileHidden(*Command1);
    Command1->setVisible(false);
    CmdCancel = named(new QPushButton(QStringLiteral("Close"), this), "CmdCancel");
    platform::keepsRoomWhileHidden(*CmdCancel);
    CmdCancel->setVisible(false);
    g->addWidget(Command1, 5, 1);
    g->addWidget(CmdCancel, 5, 0);
    setFixedClientTwips(4200, 3000);
    connect(Command1, &QPushButton::clicked, this, [this] { unloadForm(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { unloadForm(); });
}

// Done ticks the box of that step. Any other outcome leaves it unticked and sets stopped_, which
// is not cleared again, so this checklist window opens no more steps. A failed second step reads
// "Stopped: D.O failed."
void Frm_TransAcc::stepEnded(LoggedTransfer kind, Outcome outcome) {
    for (int i = 0; i < 4; ++i)
        if (kSteps[i] == kind) {
            if (outcome == Done) {
                Check[i]->setChecked(true);
            } else {
                stopped_ = true;
                LblStatus->setText(outcome == Failed
                                       ? QStringLiteral("Stopped: %1 failed.").arg(Check[i]->text())
                                       : QStringLiteral("Cancelled at %1.").arg(Check[i]->text()));
            }
        }
}

void Frm_TransAcc::onActivate() {
    if (stopped_) {
        CmdCancel->setVisible(true);
        return;
    }
    // Opens one step per activation. With Invoice ticked and D.O not, the delivery order window
    // comes up; the button for completion shows only once all four are ticked.
    for (int i = 0; i < 4; ++i)
        if (!Check[i]->isChecked()) {
            ctx_.windows.showModal(QString::fromLatin1(loggedTransfer(kSteps[i]).window));
            return;
        }
    Command1->setVisible(true);
}

} // namespace exchange
