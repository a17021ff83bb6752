/*
 * Edits the rows of SPart through ResourceMaster and keeps a label beside the type box showing the
 * description Dpart holds for that type. Typing or choosing a type leads to typeChanged, which
 * updates the label, while leaving the box leads to typeLeft, which insists on a known type. Both
 * rely on typeDescription for the query.
 */
#include "inventory/FrmInvSPart.h"
#include "controls/Holds.h"
#include "db/BadValue.h"
#include "platform/Leaving.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace inventory {

FrmInvSPart::FrmInvSPart(core::AppContext& ctx)
    : ResourceMaster(ctx, [] {
          ResourceDesign d;
          d.caption = QStringLiteral("Master Inventory Part");
          d.frameCaption = QStringLiteral("Master");
          d.table = QStringLiteral("SPart");
          d.source = QStringLiteral("SELECT * FROM SPart");
          d.focusBox = QStringLiteral("TxtID");
          d.deleteNamesId = true;
          d.boxes = {{"TxtID", "Part ID", 0, BoxKind::Text, 6},
                     {"Text2", "Name", 2, BoxKind::Text, 6},
                     {"Text1", "Type ", 1, BoxKind::Combo, 0, "select * from DPart"}};
          return d;
      }()) {}

void FrmInvSPart::afterBuild() {
    // The combo box is made by the pattern from the design above, so it has to be fetched by name
    // before anything can be connected to it.
    Text1 = findChild<QComboBox*>(QStringLiteral("Text1"));
    LblType = new QLabel(this);
    LblType->setObjectName(QStringLiteral("LblType"));
    core::holdsColumn(*LblType, QStringLiteral("Dpart"), QStringLiteral("Description"));
    addBeside(LblType);
    // The type's box takes the room of its row, not its description beside it.
    qobject_cast<QBoxLayout*>(Text1->parentWidget()->layout())->setStretchFactor(Text1, 1);
    connect(Text1, &QComboBox::editTextChanged, this, [this] { typeChanged(); });
    // activated also fires when the user picks the entry already shown, where the text does not
    // change and editTextChanged stays silent.
    connect(Text1, &QComboBox::activated, this, [this] { typeChanged(); });
    platform::whenLeft(Text1->lineEdit(), this, [this] { typeLeft(); });
}

// Returns nothing both for text that is no whole number and for a number without a row. For
// example, " 12 " is trimmed and looked up as 12, while "A1" returns before any query.
std::optional<QString> FrmInvSPart::typeDescription(const QString& text) {
    // Types are whole numbers: letters match none.
    bool ok = false;
    const int type = text.trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const QVariant v = ctx_.db.value(QStringLiteral("SELECT Description FROM Dpart WHERE Type = ?"), {type});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

// Runs on each edit, so a number that matches nothing yet is passed over in silence and the label
// keeps its last description. Empty text, or a Dpart without rows, brings up kCodeNotFound.
void FrmInvSPart::typeChanged() {
    const QString text = Text1->currentText();
    try {
        if (text.isEmpty() || !ctx_.db.value(QStringLiteral("SELECT 1 FROM Dpart")).isValid()) {
            ctx_.ui.message(kCodeNotFound, {}, platform::Icon::Stop);
            return;
        }
        if (const auto d = typeDescription(text)) LblType->setText(*d);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

// Checks the type only while a row is being edited, so browsing can leave the box freely.
void FrmInvSPart::typeLeft() {
    if (!editing()) return;
    std::optional<QString> d;
    try {
        d = typeDescription(Text1->currentText());
    } catch (const db::Error& dbErr) {
        // A bad-value error leaves d empty and is therefore treated as an unknown type below;
        // other database errors go on to the caller.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    if (!d) {
        ctx_.ui.message(kTypeNotFound, {}, platform::Icon::Stop);
        Text1->setFocus();
    } else {
        LblType->setText(*d);
    }
}

} // namespace inventory
