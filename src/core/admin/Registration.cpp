/*
 * Registers seven windows under the names by which they are later requested, so a name changed
 * here must change at its callers too: FrmUserMan opens "FrmAddUser" and "FrmListUser" this way,
 * and askAccess gets "Frm_PswdInside_Label", which must be registered before either asks.
 */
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
    registerWindow<FrmUserMan>(ctx, QStringLiteral("FrmUserMan"));
    registerWindow<FrmAddUser>(ctx, QStringLiteral("FrmAddUser"));
    registerWindow<FrmListUser>(ctx, QStringLiteral("FrmListUser"));
    registerWindow<Frm_PswdInside_Label>(ctx, QStringLiteral("Frm_PswdInside_Label"));
    registerWindow<FrmDataAdmin>(ctx, QStringLiteral("FrmDataAdmin"));
    registerWindow<lookup::FrmBrowse>(ctx, QStringLiteral("FrmBrowse"));
    registerWindow<desktop::frmDefaultPrinter>(ctx, QStringLiteral("frmDefaultPrinter"));
}

} // namespace core
