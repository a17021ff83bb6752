#include "core/AppContext.h"
#include "mainwindow/FrmMain.h"
#include "signin/FrmLogin.h"
#include "signin/FrmPassword.h"
#include "startup/FrmSplash.h"

void registerWindows_core(core::AppContext& ctx) {
    auto& w = ctx.windows;
    w.registerForm(QStringLiteral("frmSplash"), [&ctx] { return new core::FrmSplash(ctx); });
    w.registerForm(QStringLiteral("FrmMain"), [&ctx] { return new core::FrmMain(ctx); });
    w.registerForm(QStringLiteral("FrmLogin"), [&ctx] { return new core::FrmLogin(ctx); });
    w.registerForm(QStringLiteral("FrmPassword"), [&ctx] { return new core::FrmPassword(ctx); });
}
