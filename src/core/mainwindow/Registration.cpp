#include "admin/FrmMainMenu.h"
#include "admin/Frm_PrgCtrl.h"
#include "core/AppContext.h"
#include "mainwindow/FrmMain.h"

namespace core {

// The main window and the windows of its own commands.
void registerMainWindowForms(AppContext& ctx) {
    ctx.windows.registerForm(QStringLiteral("FrmMain"), [&ctx] { return new FrmMain(ctx); });
    ctx.windows.registerForm(QStringLiteral("Frm_PrgCtrl"), [&ctx] { return new Frm_PrgCtrl(ctx); });
    ctx.windows.registerForm(QStringLiteral("FrmMainMenu"), [&ctx] { return new FrmMainMenu(ctx); });
}

} // namespace core
