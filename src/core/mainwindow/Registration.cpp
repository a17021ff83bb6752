#include "admin/FrmMainMenu.h"
#include "admin/Frm_PrgCtrl.h"
#include "core/AppContext.h"
#include "mainwindow/FrmMain.h"

namespace core {

// The main window and the windows of its own commands.
void registerMainWindowForms(AppContext& ctx) {
    registerWindow<FrmMain>(ctx, QStringLiteral("FrmMain"));
    registerWindow<Frm_PrgCtrl>(ctx, QStringLiteral("Frm_PrgCtrl"));
    registerWindow<FrmMainMenu>(ctx, QStringLiteral("FrmMainMenu"));
}

} // namespace core
