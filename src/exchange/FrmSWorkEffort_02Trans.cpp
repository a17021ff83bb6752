/*
 * Stages the open work efforts once and then closes itself. Loading the form starts a two-second
 * timer, whose tick looks for source rows and either runs the copy or closes the form, while a
 * click on the button goes straight to the copy. Both ways meet in copy(), where running_ lets
 * only the first one through.
 */
#include "exchange/FrmSWorkEffort_02Trans.h"

#include "exchange/DyeingLots.h"
#include "exchange/private/WidgetHelp_p.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace exchange {

FrmSWorkEffort_02Trans::FrmSWorkEffort_02Trans(core::AppContext& ctx) : ctx_(ctx) {
    setObjectName(QStringLiteral("FrmSWorkEffort_02Trans"));
}

FrmSWorkEffort_02Trans::~FrmSWorkEffort_02Trans() = default;

void FrmSWorkEffort_02Trans::onLoad() {
    setWindowTitle(QStringLiteral("Transfer WorkEffort"));
    auto* l = new QVBoxLayout(this);
    Label1 = named(new QLabel(QStringLiteral("Please Wait .."), this), "Label1");
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    Command1 = named(new QPushButton(QStringLiteral("&Transfer WE"), this), "Command1");
    l->addWidget(Label1);
    l->addWidget(ProgressBar1);
    l->addWidget(Command1);
    setFixedClientTwips(4800, 1800);
    connect(Command1, &QPushButton::clicked, this, [this] { copy(); });
    Timer1 = guardedTimer(ctx_.clock, 2000, QStringLiteral("Transfer WE"), [this] { tick(); });
    Timer1->start();
}

// Counts joined rows, not work efforts: one whose parent has two product rows counts twice, one
// whose parent has none is left out. tick() only asks whether the figure is above zero.
int FrmSWorkEffort_02Trans::sourceCount() {
    return ctx_.db
        .value(QStringLiteral("SELECT COUNT(*) FROM SWorkEffort w INNER JOIN SWorkEffortInventoryProduced ip "
                              "ON w.PartOfWorkEffort = ip.WorkEffortID WHERE w.Finish = 0"))
        .toInt();
}

void FrmSWorkEffort_02Trans::tick() {
    if (running_) return;
    if (sourceCount() > 0)
        copy();
    else
        unloadForm();
}

void FrmSWorkEffort_02Trans::copy() {
    if (running_) return;
    // Not set back, because success and a db::Error both end in unloadForm() below.
    running_ = true;
    // No tick may start a second copy while the message is up.
    Timer1->stop();
    Command1->setEnabled(false);
    ProgressBar1->setValue(0);
    try {
        const int added = stageOpenWorkEfforts(ctx_.db);
        // A QProgressBar with minimum and maximum both 0 shows a busy animation, so 0 added rows
        // are shown as 1 of 1, a full bar; 12 rows give 12 of 12.
        ProgressBar1->setMaximum(std::max(1, added));
        ProgressBar1->setValue(std::max(1, added));
        ctx_.ui.message(QStringLiteral("Transfer WorkEffort is Finish"), QStringLiteral("Transfer Finish"));
    } catch (const db::Error& e) {
        ctx_.ui.message(
            db::clerkMessage(e, QStringLiteral("Transfer failed, nothing was added.\n") + e.message()),
            QStringLiteral("Error"), platform::Icon::Stop);
    }
    unloadForm();
}

} // namespace exchange
