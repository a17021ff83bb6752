/*
 * Runs the supplier window on the SUPP table. onLoad lays out the boxes, numbered by SUPP column
 * position, and then calls opening, which loads the rows that the commands work on through rec_.
 * cmdSave takes one of two paths: an edit is written directly, while a new supplier must first
 * pass checkNewSupplier. Columns that have no box are kept out of the grid by hideColumns, which
 * has to run again after the steps that may show them.
 */
#include "masterdata/FrmSSupplier.h"

#include "masterdata/PartyCodeRules.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace masterdata {

using masterform::BoxOptions;

FrmSSupplier::FrmSSupplier(core::AppContext& ctx) : MasterForm(ctx) {
    findForm_ = masterform::FindForm::SearchId;
    recordWord_ = QStringLiteral("this supplier");
}

void FrmSSupplier::onLoad() {
    setWindowTitle(QStringLiteral("Master Supplier"));
    masterform::PatternLayout l;
    l.entryFrame = QStringLiteral("Frame1");
    l.entryCaption = QStringLiteral("Supplier");
    l.commandBar = QStringLiteral("Frame2");
    buildPattern(l);
    rec_.setTable(QStringLiteral("SUPP"));

    // The limits of 6 here and 30 below match the widths of KD_SUPP and COMPANY, so longer text is
    // stopped at the box.
    BoxOptions code = BoxOptions::limit(6);
    code.readOnlyInEdit = true; // purchase orders store the code
    addBox(QStringLiteral("TxtKodeCust"), QStringLiteral("Supplier Code"), 0, code);
    addBox(QStringLiteral("TxtName"), QStringLiteral("Company Name"), 1, BoxOptions::limit(30));
    addBox(QStringLiteral("TxtNPWP"), QStringLiteral("NPWP"), 2);
    addBox(QStringLiteral("TxtContact"), QStringLiteral("Contact Person"), 4, BoxOptions::limit(30));
    addMemo(QStringLiteral("TxtAddress"), QStringLiteral("Address"), 5);
    addMemo(QStringLiteral("TxtAddress2"), QStringLiteral("Address 2"), 6);
    addMemo(QStringLiteral("TxtAddress3"), QStringLiteral("Address 3"), 7);
    addBox(QStringLiteral("TxtCity"), QStringLiteral("City"), 8);
    addBox(QStringLiteral("TxtPostCode"), QStringLiteral("Post Code"), 9);
    addBox(QStringLiteral("TxtTelpon"), QStringLiteral("Telepone"), 10);
    addBox(QStringLiteral("TxtTelpon2"), QStringLiteral("Telepone 2"), 11);
    addBox(QStringLiteral("TxtFax"), QStringLiteral("Faximile"), 12);
    addBox(QStringLiteral("TxtAP"), QStringLiteral("AP"), 14);
    addBox(QStringLiteral("Txt_SPajak"), QStringLiteral("Series of tax"), 17);
    opening();
}

// Loads the list in code order. If the query fails the error is shown and the columns are left
// alone, because there is no new result to arrange.
void FrmSSupplier::opening() {
    try {
        openSource(QStringLiteral("SELECT * FROM SUPP ORDER BY KD_SUPP"));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
        return;
    }
    hideColumns();
}

void FrmSSupplier::hideColumns() {
    // These are the positions that onLoad skips: ALAMAT_NPWP, EMAIL, TOP and CURR. An empty record
    // set is left as it is.
    if (!rec_.empty()) hideGridColumns({3, 13, 15, 16});
}

void FrmSSupplier::onActivate() {
    hideColumns();
}

void FrmSSupplier::cmdAdd() {
    MasterForm::cmdAdd();
    // Set after the base command, so that nothing the base does to the boxes can undo the starting
    // value.
    setBoxText(QStringLiteral("TxtAP"), QStringLiteral("0"));
    findChild<QLineEdit*>(QStringLiteral("TxtKodeCust"))->setFocus();
}

void FrmSSupplier::cmdEdit() {
    // Without a current row the base command is not reached, so the window does not enter edit
    // mode.
    if (!rec_.hasCurrent()) return;
    MasterForm::cmdEdit();
    // The code box is read-only in an edit, so typing starts at the name.
    findChild<QLineEdit*>(QStringLiteral("TxtName"))->setFocus();
}

void FrmSSupplier::cmdSave() {
    // An empty AP box becomes "0" here, and both save paths pass that value on to saveRow.
    const QString ap = supplierAp(boxText(QStringLiteral("TxtAP")));
    if (!rec_.adding()) {
        // An edit keeps its own code: only the changed boxes are written.
        if (!saveRow({{QStringLiteral("AP"), ap}}).ok()) return;
        // Reached only after a successful write; a failed one returns earlier and leaves the entry
        // open for another try.
        ButtonEnable(true);
        showCurrent();
        return;
    }
    const QString code = boxText(QStringLiteral("TxtKodeCust"));
    // Only an added row gets here. The check tells an exact match from one that differs in letter
    // case, and each has its own reply.
    switch (checkNewSupplier(ctx_.db, code)) {
    case SupplierCheck::Exists:
        ctx_.ui.message(QStringLiteral("Customer with %1 ID already Exist").arg(code), kSecurityTitle,
                        platform::Icon::Stop);
        // Selects the refused code so that the next keystroke replaces it.
        selectAll(QStringLiteral("TxtKodeCust"));
        return;
    case SupplierCheck::ExistsOtherCase:
        showSaveRefused();
        return;
    case SupplierCheck::Ok:
        break;
    }
    // LFirst and Status start at 1 for a new supplier only; the edit path above does not pass
    // them, so it adds no such values.
    if (!saveRow({{QStringLiteral("LFirst"), 1}, {QStringLiteral("Status"), 1}, {QStringLiteral("AP"), ap}})
             .ok())
        return;
    ButtonEnable(true);
    showCurrent();
}

void FrmSSupplier::cmdCancel() {
    MasterForm::cmdCancel();
    hideColumns();
}

void FrmSSupplier::cmdDelete() {
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to Delete this Record"), {},
                        platform::Icon::Question, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    // The question comes first, so answering Yes with no current row deletes nothing and just
    // reloads the list.
    if (rec_.hasCurrent()) {
        const auto r = rec_.deleteCurrent();
        // When showMeanwhile has dealt with the outcome, the command ends without the reload
        // below. Any other failure is reported and still goes on to it.
        if (showMeanwhile(r)) return;
        if (!r.ok()) showSaveRefused();
    }
    opening();
}

void FrmSSupplier::cmdFind() {
    MasterForm::cmdFind();
    hideColumns();
}

} // namespace masterdata
