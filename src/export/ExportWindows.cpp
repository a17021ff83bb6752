// The windows of the export orders and export shipping, by name.
#include "core/AppContext.h"
#include "export/FrmSOrderItemDetailsEXP.h"
#include "export/FrmSOrderItem_Exp.h"
#include "export/FrmShippEXPReady.h"
#include "export/FrmShippExp.h"
#include "export/Frm_ExpReady.h"

// Ties five window classes to the names by which other code opens them. FrmShippExp, for one, asks
// for "Frm_ExpReady" and "FrmShippEXPReady" by these very strings, so a name changed here has to
// change at its callers too.
void registerWindows_export(core::AppContext& ctx) {
    core::registerWindow<exporting::FrmSOrderItem_Exp>(ctx, QStringLiteral("FrmSOrderItem_Exp"));
    core::registerWindow<exporting::FrmSOrderItemDetailsEXP>(ctx, QStringLiteral("FrmSOrderItemDetailsEXP"));
    core::registerWindow<exporting::FrmShippExp>(ctx, QStringLiteral("FrmShippExp"));
    core::registerWindow<exporting::FrmShippEXPReady>(ctx, QStringLiteral("FrmShippEXPReady"));
    core::registerWindow<exporting::Frm_ExpReady>(ctx, QStringLiteral("Frm_ExpReady"));
}
