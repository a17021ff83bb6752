/*
 * Locks or unlocks stock editing for the chosen group of products. Both buttons lead to run, which
 * turns the combo text into a LockScope, shows the progress widgets, asks for confirmation in the
 * wording of that scope and then changes the rows through setStockLock. The window stays open
 * afterwards, so another scope can follow.
 */
#include "inventory/FrmLockStock.h"

#include "controls/XP_ProgressBar.h"
#include "inventory/StockLock.h"
#include "platform/WindowShape.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {
// The two confirmation questions of one scope; run picks one of them by the direction asked for.
struct ScopeTexts {
    const char* lock;
    const char* unlock;
};
ScopeTexts questions(LockScope s) {
    switch (s) {
    case LockScope::Lokal:
        return {"Anda yakin akan mengunci access edit stock LOKAL ...? ",
                "Anda yakin akan membuka kunci access edit stock LOKAL ...? "};
    case LockScope::Export:
        return {"Anda yakin akan mengunci access edit stock EXPORT ...? ",
                "Anda yakin akan membuka kunci access edit stock EXPORT ...? "};
    // All leaves the switch and takes the return after it, which also gives the function a result
    // for a value outside the listed cases.
    case LockScope::All:
        break;
    }
    return {"Anda yakin akan mengunci access edit semua stock GBJ ...? ",
            "Anda yakin akan membuka kunci access edit semua stock GBJ ...? "};
}
} // namespace

FrmLockStock::FrmLockStock(core::AppContext& ctx) : ctx_(ctx) {}

void FrmLockStock::onLoad() {
    setWindowTitle(QStringLiteral("Confirm Editing STOCK"));
    auto* main = new QVBoxLayout(this);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Being editable, the box can hold text that names no scope; run relies on lockScope to turn
    // that away.
    Combo1->setEditable(true);
    Combo1->addItems({QStringLiteral("All"), QStringLiteral("Lokal"), QStringLiteral("Export")});
    Combo1->setCurrentIndex(0);
    main->addWidget(Combo1);
    auto* buttons = new QHBoxLayout;
    auto* lock = new QPushButton(QStringLiteral("&Lock"), this);
    lock->setObjectName(QStringLiteral("CmdLock"));
    auto* unlock = new QPushButton(QStringLiteral("&Unlock"), this);
    unlock->setObjectName(QStringLiteral("CmdUnlock"));
    buttons->addWidget(lock);
    buttons->addWidget(unlock);
    main->addLayout(buttons);
    Label1 = new QLabel(QStringLiteral("Please Wait..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // Measured for the longer of the two texts run puts here: the locking one has 44 characters,
    // the unlocking one 33. A longer text needs a larger number.
    platform::holdsValuesOf(*Label2, 44); // "Data sedang dalam proses Penguncian / Locked"
    XP_ProgressBar1 = new controls::XP_ProgressBar(this);
    XP_ProgressBar1->setObjectName(QStringLiteral("XP_ProgressBar1"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // Hidden until a run starts; their room is kept, so the scope and the buttons stay where they are.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label2, XP_ProgressBar1, ProgressBar1}) {
        main->addWidget(w);
        platform::keepsRoomWhileHidden(*w);
        w->hide();
    }
    connect(lock, &QAbstractButton::clicked, this, [this] { run(true); });
    connect(unlock, &QAbstractButton::clicked, this, [this] { run(false); });
}

// lock is true for locking and false for unlocking. Text that lockScope does not recognise ends
// the run at once, without a message and before any widget is shown. Nothing is written until the
// question has been answered with Yes.
void FrmLockStock::run(bool lock) {
    const auto scope = lockScope(Combo1->currentText());
    if (!scope) return;
    Label1->show();
    Label2->setText(lock ? QStringLiteral("Data sedang dalam proses Penguncian / Locked")
                         : QStringLiteral("Data sedang dalam proses Unlocked"));
    Label2->show();
    XP_ProgressBar1->show();
    // The second bar belongs to locking; an unlock run does not show it.
    if (lock) ProgressBar1->show();
    const ScopeTexts q = questions(*scope);
    if (ctx_.ui.message(QString::fromLatin1(lock ? q.lock : q.unlock), QStringLiteral("Mirta Security"),
                        platform::Icon::Exclamation, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    try {
        // The maximum is set before the value, so that the value is measured against this scope.
        // With 120 products counted and 120 returned by setStockLock, the bar goes straight to
        // full. Both calls use the database and share the handler, so a failed count also prevents
        // the change.
        XP_ProgressBar1->setMax(countInScope(ctx_.db, *scope));
        // One statement: every product of the scope changes, or none does.
        XP_ProgressBar1->setValue(setStockLock(ctx_.db, *scope, lock));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    // Shown after a normal return only; the error path has already left.
    ctx_.ui.message(kFinish);
}

} // namespace inventory
