/*
 * Builds the entry window for rows of Wilayah. onLoad ties two boxes to the first two columns, and
 * onActivate reads the list in code order unless a row is open. A save goes to the base class only
 * when the code has the required length.
 */
#include "masterdata/FrmMasterWilayah.h"

#include "masterdata/PartyCodeRules.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace masterdata {

using masterform::BoxOptions;

FrmMasterWilayah::FrmMasterWilayah(core::AppContext& ctx) : MasterForm(ctx) {}

void FrmMasterWilayah::onLoad() {
    setWindowTitle(QStringLiteral("AREA"));
    buildPattern();
    rec_.setTable(QStringLiteral("Wilayah"));
    BoxOptions code;
    code.labelName = QStringLiteral("LblId");
    code.maxLength = 2;
    code.readOnlyInEdit = true; // customers store the code
    addBox(QStringLiteral("TxtID"), QStringLiteral("Area Code"), 0, code);
    BoxOptions name;
    name.labelName = QStringLiteral("Label1");
    addBox(QStringLiteral("TxtDesc"), QStringLiteral("Area Name"), 1, name);
}

void FrmMasterWilayah::onActivate() {
    // Re-reading the list now would disturb the row being typed.
    if (editing()) return;
    try {
        openSource(QStringLiteral("SELECT * FROM Wilayah ORDER BY KdWil"));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

void FrmMasterWilayah::cmdAdd() {
    MasterForm::cmdAdd();
    findChild<QLineEdit*>(QStringLiteral("TxtID"))->setFocus();
}

void FrmMasterWilayah::cmdSave() {
    // On a refusal the row stays open with the code selected, so typing replaces it at once.
    if (!areaCodeLengthOk(boxText(QStringLiteral("TxtID")))) {
        ctx_.ui.message(kLength, kInformationTitle, platform::Icon::Exclamation);
        selectAll(QStringLiteral("TxtID"));
        return;
    }
    MasterForm::cmdSave();
}

} // namespace masterdata
