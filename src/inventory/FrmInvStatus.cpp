/*
 * Records a status and its date for one inventory item. onLoad builds the window and fills the
 * status list, the browse button starts the item lookup, and cmdOK checks the input, turns the
 * status description into its id and writes it with setItemStatus. The window closes after a
 * successful write or on Cancel; refused input and reported errors leave it open for another try.
 */
#include "inventory/FrmInvStatus.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"

#include "db/RowAsRead.h"
#include "inventory/InventoryItems.h"
#include "lookup/Lookup.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

FrmInvStatus::FrmInvStatus(core::AppContext& ctx) : ctx_(ctx) {}

void FrmInvStatus::onLoad() {
    setWindowTitle(QStringLiteral("Inventory Status"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    auto* item = new QHBoxLayout;
    TxtInvID = new QLineEdit(frame);
    TxtInvID->setObjectName(QStringLiteral("TxtInvID"));
    TxtInvID->setEnabled(false); // filled by the pick list only
    core::holdsColumn(*TxtInvID, QStringLiteral("SInventoryItem"), QStringLiteral("InventoryItemID"));
    auto* browse = new QPushButton(QStringLiteral("..."), frame);
    browse->setObjectName(QStringLiteral("CmdBrowse"));
    item->addWidget(TxtInvID);
    item->addWidget(browse);
    form->addRow(QStringLiteral("Inventory Item ID"), item);
    CboStatus = new QComboBox(frame);
    CboStatus->setObjectName(QStringLiteral("CboStatus"));
    form->addRow(QStringLiteral("Status"), CboStatus);
    DTPicker1 = controls::dateBox(frame, "DTPicker1", ctx_.clock, {.day = ctx_.clock.today()});
    form->addRow(QStringLiteral("Date"), DTPicker1);
    main->addWidget(frame);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command1"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(browse, &QAbstractButton::clicked, this, [this] {
        lookup::ask(ctx_, *this, QStringLiteral("SInventoryItem"),
                    QStringLiteral("InventoryItemID,Description"), 140);
    });
    connect(ok, &QAbstractButton::clicked, this, [this] { cmdOK(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });
    // A failed read is reported but does not close the window. The list then stays empty, and
    // cmdOK stops at its status check.
    try {
        CboStatus->addItems(statusDescriptions(ctx_.db));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
    // Takes away the preselected first entry, so currentText is empty until the user chooses and a
    // status cannot be saved by default.
    CboStatus->setCurrentIndex(-1);
}

// Both empty checks come before the database is touched, the status first: with both missing, the
// user hears about the status and then, on the next OK, about the item.
void FrmInvStatus::cmdOK() {
    if (CboStatus->currentText().isEmpty()) {
        ctx_.ui.message(kNoStatus, {}, platform::Icon::Exclamation);
        return;
    }
    if (TxtInvID->text().isEmpty()) {
        ctx_.ui.message(kNoItem, {}, platform::Icon::Exclamation);
        return;
    }
    try {
        const auto status = statusIdOf(ctx_.db, CboStatus->currentText());
        // A description without an id is thrown as an error of kind Other, so it ends in the
        // general message below and nothing is written.
        if (!status) throw db::Error(db::Error::Kind::Other, QStringLiteral("status type not found"));
        setItemStatus(ctx_.db, TxtInvID->text(), *status, controls::dateOf(*DTPicker1));
    } catch (const db::RowChangedMeanwhile&) {
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("item %1").arg(TxtInvID->text()), true),
                        {}, platform::Icon::Exclamation);
        // Emptying the box forces a new pick: another OK without one is stopped by the item check.
        // The chosen status and date are kept.
        TxtInvID->clear();
        return;
    } catch (const db::Error& dbErr) {
        // These three kinds concern the connection or a lock and not what was entered, so they are
        // passed on and do not get the message about existing data or character size.
        if (dbErr.kind() == db::Error::Kind::Connection || dbErr.kind() == db::Error::Kind::Busy ||
            dbErr.kind() == db::Error::Kind::LockTimeout)
            throw; // the guard tells the user
        ctx_.ui.message(QStringLiteral("Data Already Exists or check character size"), {},
                        platform::Icon::Stop);
        return;
    }
    // Reached only when setItemStatus returned normally, as every handler above returns or throws.
    unloadForm();
}

} // namespace inventory
