/*
 * Ties the splash and sign-in windows to the names they are opened by, then passes the same
 * context on so the main-window and administration forms join them.
 */
#include "core/AppContext.h"
#include "signin/FrmLogin.h"
#include "signin/FrmPassword.h"
#include "startup/FrmSplash.h"

namespace core {
void registerMainWindowForms(AppContext& ctx);
void registerAdminForms(AppContext& ctx);
} // namespace core

void registerWindows_core(core::AppContext& ctx) {
    core::registerWindow<core::FrmSplash>(ctx, QStringLiteral("frmSplash"));
    core::registerWindow<core::FrmLogin>(ctx, QStringLiteral("FrmLogin"));
    core::registerWindow<core::FrmPassword>(ctx, QStringLiteral("FrmPassword"));
    core::registerMainWindowForms(ctx);
    core::registerAdminForms(ctx);
}
