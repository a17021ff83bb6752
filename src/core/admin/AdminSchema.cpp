// Tables of the window gate and the administration windows.
#include "db/Schema.h"

namespace core {

namespace {
// One switch for each window the gate asks about, in menu order; all on.
struct SwitchSeed {
    const char* no;
    const char* formName;
    const char* ket;
};
const SwitchSeed kSwitches[] = {
    {"01", "FrmInvent", "Master Inventory"},
    {"02", "FrmUpdateInv", "Update Inventory"},
    {"03", "FrmSProduct", "Master Product"},
    {"04", "FrmSOrderDelivery", "Order Delivery"},
    {"05", "FrmSOrderItem", "Order"},
    {"06", "FrmProdctionActivUPdate", "Create Work Effort"},
    {"07", "FrmDyeingIns_Masalah", "Dyeing Inspeksi Description"},
    {"08", "FrmMaterial", "Dyeing Process"},
};
} // namespace

void registerAdminSchema(db::SchemaRegistry& reg) {
    // CtrlNum 1: the window may be opened; anything else, null included, switches it off.
    reg.table("ProgramControl", "core")
        .code("No", 10)
        .notNull()
        .code("FormName", 50)
        .code("ket", 100)
        .integer("CtrlNum")
        .primaryKey({"No"});

    reg.seed("core", [](db::Database& db) {
        for (const auto& s : kSwitches) {
            const QString form = QString::fromLatin1(s.formName);
            if (db.value("SELECT 1 FROM ProgramControl WHERE FormName = ?", {form}).isValid()) continue;
            // A site may have used the number for a switch of its own: take the next free one.
            QString no = QString::fromLatin1(s.no);
            for (int n = no.toInt() + 1;
                 db.value("SELECT 1 FROM ProgramControl WHERE No = ?", {no}).isValid() && n < 100; ++n)
                no = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
            db.exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES (?, ?, ?, 1)",
                    {no, form, QString::fromLatin1(s.ket)});
        }
    });
}

} // namespace core
