#include "admin/FrmAddUser.h"
#include "admin/FrmDataAdmin.h"
#include "admin/FrmListUser.h"
#include "admin/FrmUserMan.h"
#include "admin/Frm_PswdInside_Label.h"
#include "core/AppContext.h"
#include "desktop/frmDefaultPrinter.h"
#include "lookup/FrmBrowse.h"

namespace core {

// Users and divisions, the access dialog, the look-up dialog, Data Admin and the desktop helpers.
void registerAdminForms(AppContext& ctx) {
    auto& w = ctx.windows;
    w.registerForm(QStringLiteral("FrmUserMan"), [&ctx] { return new FrmUserMan(ctx); });
    w.registerForm(QStringLiteral("FrmAddUser"), [&ctx] { return new FrmAddUser(ctx); });
    w.registerForm(QStringLiteral("FrmListUser"), [&ctx] { return new FrmListUser(ctx); });
    w.registerForm(QStringLiteral("Frm_PswdInside_Label"), [&ctx] { return new Frm_PswdInside_Label(ctx); });
    w.registerForm(QStringLiteral("FrmDataAdmin"), [&ctx] { return new FrmDataAdmin(ctx); });
    w.registerForm(QStringLiteral("FrmBrowse"), [&ctx] { return new lookup::FrmBrowse(ctx); });
    w.registerForm(QStringLiteral("frmDefaultPrinter"),
                   [&ctx] { return new desktop::frmDefaultPrinter(ctx); });
}

} // namespace core
