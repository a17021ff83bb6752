/*
 * Builds the entry window for rows of Grup and guards what a new row may hold. onLoad lays out the
 * boxes and ties them to column positions, and onActivate fills the list from the table unless a
 * row is open. On saving, the code passes two checks, first its length and then whether it is
 * taken, before the base class writes the row.
 */
#include "masterdata/FrmMasterGroup.h"

#include "masterdata/PartyCodeRules.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace masterdata {

using masterform::BoxOptions;

FrmMasterGroup::FrmMasterGroup(core::AppContext& ctx) : MasterForm(ctx) {}

void FrmMasterGroup::onLoad() {
    setWindowTitle(QStringLiteral("Group"));
    buildPattern();
    rec_.setTable(QStringLiteral("Grup"));
    auto label = [](const char* name) {
        BoxOptions o;
        o.labelName = QLatin1String(name);
        return o;
    };
    BoxOptions code = label("LblId");
    code.maxLength = 4;
    // The third argument is the column's position in the SELECT * row, so a column inserted into
    // Grup would shift the boxes after it.
    addBox(QStringLiteral("TxtKodeGroup"), QStringLiteral("Group Code"), 0, code);
    addBox(QStringLiteral("TxtGroup"), QStringLiteral("Group"), 1, label("Label1"));
    addBox(QStringLiteral("TxtNpwp"), QStringLiteral("NPWP"), 2, label("Label2"));
    addBox(QStringLiteral("TxtAlamat"), QStringLiteral("Address"), 3, label("Label3"));
    addBox(QStringLiteral("TxtKota"), QStringLiteral("City"), 4, label("Label4"));
    addBox(QStringLiteral("TxtNppkp"), QStringLiteral("NPPKP"), 6, label("Label5"));
    // Invoicing reads a group's tax number: a saved group is not changed or removed here.
    button(QStringLiteral("CmdEdit"))->setEnabled(false);
    button(QStringLiteral("CmdDel"))->setEnabled(false);
}

void FrmMasterGroup::onActivate() {
    // Coming back to the window with a row open must not re-read the list under what is being
    // typed.
    if (editing()) return;
    try {
        openSource(QStringLiteral("SELECT * FROM Grup ORDER BY KodeGrp"));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void FrmMasterGroup::cmdAdd() {
    MasterForm::cmdAdd();
    findChild<QLineEdit*>(QStringLiteral("TxtKodeGroup"))->setFocus();
}

void FrmMasterGroup::cmdSave() {
    const QString code = boxText(QStringLiteral("TxtKodeGroup"));
    // Length comes first: a code of the wrong length is refused without asking the database.
    if (!groupCodeLengthOk(code)) {
        ctx_.ui.message(kLength, kInformationTitle, platform::Icon::Exclamation);
        selectAll(QStringLiteral("TxtKodeGroup"));
        return;
    }
    if (groupExists(ctx_.db, code)) {
        ctx_.ui.message(QStringLiteral("Group with %1 ID already Exist").arg(code), kSecurityTitle,
                        platform::Icon::Stop);
        selectAll(QStringLiteral("TxtKodeGroup"));
        return;
    }
    MasterForm::cmdSave();
}

} // namespace masterdata
