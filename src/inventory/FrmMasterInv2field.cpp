#include "inventory/FrmMasterInv2field.h"

#include "masterform/CodeTables.h"

#include <QLabel>

namespace inventory {

FrmMasterInv2field::FrmMasterInv2field(core::AppContext& ctx) : MasterForm(ctx) {}

void FrmMasterInv2field::onLoad() {
    buildPattern();
    BoxOptions key;
    key.maxLength = 6;
    key.labelName = QStringLiteral("LblId");
    addBox(QStringLiteral("TxtID"), QStringLiteral("Type ID"), 0, key);
    BoxOptions desc;
    desc.labelName = QStringLiteral("Label1");
    addBox(QStringLiteral("TxtDesc"), QStringLiteral("Description"), 1, desc);
    // The browsing buttons until a table is opened: the two sets never show together.
    ButtonEnable(true);
}

void FrmMasterInv2field::onActivate() {
    // Returning from another window re-reads the table, unless a row is being edited.
    if (editing()) return;
    const masterform::CodeTable* t = masterform::codeTable(TypeForm);
    if (!t) return;
    setWindowTitle(t->caption);
    findChild<QLabel*>(QStringLiteral("LblId"))->setText(t->keyCaption);
    rec_.setTable(t->table);
    try {
        openSource(QStringLiteral("SELECT * FROM %1").arg(t->table));
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, platform::Icon::Stop);
    }
}

bool FrmMasterInv2field::onUnload() {
    // The data-administration list gave way to this editor; it comes back now.
    // The materials window that asked for table 24 simply resumes.
    if (TypeForm != 24) ctx_.windows.showModeless(QStringLiteral("FrmDataAdmin"));
    return true;
}

} // namespace inventory
