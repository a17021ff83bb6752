#include "core/AppContext.h"
#include "mainwindow/FrmMain.h"

namespace core {

// The main window and the windows of its own commands.
void registerMainWindowForms(AppContext& ctx) {
    ctx.windows.registerForm(QStringLiteral("FrmMain"), [&ctx] { return new FrmMain(ctx); });
}

} // namespace core
