#include "core/AppContext.h"
#include "signin/FrmLogin.h"
#include "signin/FrmPassword.h"
#include "startup/FrmSplash.h"

namespace core {
void registerMainWindowForms(AppContext& ctx);
void registerAdminForms(AppContext& ctx);
} // namespace core

void registerWindows_core(core::AppContext& ctx) {
    auto& w = ctx.windows;
    w.registerForm(QStringLiteral("frmSplash"), [&ctx] { return new core::FrmSplash(ctx); });
    w.registerForm(QStringLiteral("FrmLogin"), [&ctx] { return new core::FrmLogin(ctx); });
    w.registerForm(QStringLiteral("FrmPassword"), [&ctx] { return new core::FrmPassword(ctx); });
    core::registerMainWindowForms(ctx);
    core::registerAdminForms(ctx);
}
