/*
 * Records a reject of one product, with its date, reason, quantity and comment. openRejectRecorder
 * is the way in for other windows: it presets the product, quantity and WEID, shows the form
 * modally and returns what happened. Within the form, cmdOK checks the input step by step, fills a
 * RejectEntry and passes it to recordReject. The new id travels back through the rejectRecorded
 * signal, which is sent before the form closes.
 */
#include "inventory/FrmSInvItemVar.h"
#include "controls/DateBox.h"

#include "controls/Holds.h"

#include "inventory/RejectRecorder.h"
#include "inventory/private/Quantities_p.h"
#include "util/Numbers.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

FrmSInvItemVar::FrmSInvItemVar(core::AppContext& ctx) : ctx_(ctx) {}

void FrmSInvItemVar::onLoad() {
    setWindowTitle(QStringLiteral("Variance"));
    auto* main = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Variance"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* form = new QFormLayout(frame);
    TxtInvID = new QLineEdit(QStringLiteral("Text1"), frame);
    TxtInvID->setObjectName(QStringLiteral("TxtInvID"));
    // The product is set by the opener through presetControl and is not meant to be typed here.
    TxtInvID->setReadOnly(true);
    const QString reject = QStringLiteral("SInventoryItemVariance");
    core::holdsColumn(*TxtInvID, reject, QStringLiteral("ProductID"));
    form->addRow(QStringLiteral("ProductID"), TxtInvID);
    TxtPhyInvDate = controls::dateBox(frame, "TxtPhyInvDate", ctx_.clock);
    form->addRow(QStringLiteral("Physical Inventory Date"), TxtPhyInvDate);
    CboReason = new QComboBox(frame);
    CboReason->setObjectName(QStringLiteral("CboReason"));
    // Free text is possible, so cmdOK cannot assume that the reason exists and looks its id up
    // again.
    CboReason->setEditable(true);
    form->addRow(QStringLiteral("Reason"), CboReason);
    TxtQuantity = new QLineEdit(frame);
    TxtQuantity->setObjectName(QStringLiteral("TxtQuantity"));
    core::holdsColumn(*TxtQuantity, reject, QStringLiteral("Quantity"));
    form->addRow(QStringLiteral("Quantity"), TxtQuantity);
    TxtComment = new QLineEdit(frame);
    TxtComment->setObjectName(QStringLiteral("TxtComment"));
    core::holdsColumn(*TxtComment, reject, QStringLiteral("Comment"));
    form->addRow(QStringLiteral("Comment"), TxtComment);
    main->addWidget(frame);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&CANCEL"), this);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QAbstractButton::clicked, this, [this] { cmdOK(); });
    connect(cancel, &QAbstractButton::clicked, this, [this] { unloadForm(); });

    try {
        CboReason->addItems(reasonDescriptions(ctx_.db));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
    // No reason is preselected; the user has to choose or type one.
    CboReason->setCurrentIndex(-1);
    TxtPhyInvDate->setDate(ctx_.clock.today());
}

// Each check returns at the first failure and leaves the form open with its input intact.
// recordReject is reached only with a product, a division that has a reject series, a known reason
// and a positive quantity.
void FrmSInvItemVar::cmdOK() {
    if (TxtInvID->text().isEmpty()) return;
    RejectEntry e;
    e.level = ctx_.session.CurrentDivisionID;
    // Tested before any query, since no input in this form can change the session's division.
    if (!rejectSeries(e.level)) {
        ctx_.ui.message(kNoSeries, {}, platform::Icon::Stop);
        return;
    }
    try {
        const auto reason = reasonIdOf(ctx_.db, CboReason->currentText());
        if (!reason) {
            ctx_.ui.message(kNoReason, {}, platform::Icon::Stop);
            CboReason->setFocus();
            return;
        }
        e.reasonId = *reason;
    } catch (const db::Error& err) {
        ctx_.ui.message(err.message(), {}, platform::Icon::Stop);
        return;
    }
    const auto qty = positiveQuantity(TxtQuantity->text());
    if (!qty) {
        // quantityRefusal gets the typed text along with the standard message, so the wording can
        // depend on what was entered. The text is then selected, and typing replaces it.
        ctx_.ui.message(util::quantityRefusal(TxtQuantity->text(), kBadQuantity), {}, platform::Icon::Stop);
        TxtQuantity->setFocus();
        TxtQuantity->selectAll();
        return;
    }
    e.productId = TxtInvID->text();
    e.quantity = *qty;
    e.comment = TxtComment->text();
    e.workEffort = WEID;
    // Two separate times go into the entry: date is the inventory day chosen in the form, now is
    // the clock's moment of recording.
    e.date = controls::dateOf(*TxtPhyInvDate);
    e.now = ctx_.clock.now();
    try {
        rejectId_ = recordReject(ctx_.db, e);
    } catch (const db::Error& err) {
        ctx_.ui.message(
            db::clerkMessage(err, QStringLiteral("The reject could not be recorded:\n") + err.message()), {},
            platform::Icon::Stop);
        return;
    }
    // Must come before unloadForm, so that a waiting opener receives the id while the form is
    // still there to send it.
    emit rejectRecorded(rejectId_);
    unloadForm();
}

// Opens the form with its presets and returns the outcome. A result left at its defaults means
// that the form could not be obtained or that it closed without recording, for instance through
// Cancel.
RejectRecording openRejectRecorder(core::AppContext& ctx, const QString& productId, const QString& quantity,
                                   const QString& weid) {
    RejectRecording out;
    QPointer<platform::Form> f = ctx.windows.form(QStringLiteral("FrmSInvItemVar"));
    if (!f) return out;
    f->presetControl(QStringLiteral("TxtInvID"), "text", productId);
    // A null quantity means that the caller has none to suggest, and the box is left alone. An
    // empty but non-null string is still passed on.
    if (!quantity.isNull()) f->presetControl(QStringLiteral("TxtQuantity"), "text", quantity);
    f->presetVariable("WEID", weid);
    if (auto* w = qobject_cast<FrmSInvItemVar*>(f.data()))
        platform::connectGuarded(w, &FrmSInvItemVar::rejectRecorded, w, [&out](const QString& id) {
            out.recorded = true;
            out.rejectId = id;
        });
    ctx.windows.showModal(f);
    return out;
}

} // namespace inventory
