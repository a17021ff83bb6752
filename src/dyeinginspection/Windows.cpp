/*
 * Registers the dyeing inspection windows with the application context, each under a name equal to
 * its class name, so they can be opened by name.
 */
#include "core/AppContext.h"
#include "dyeinginspection/FrmDyeingIns.h"
#include "dyeinginspection/FrmDyeingIns_Masalah.h"
#include "dyeinginspection/FrmMaterial.h"

void registerWindows_dyeinginspection(core::AppContext& ctx) {
    core::registerWindow<dyeing::FrmMaterial>(ctx, QStringLiteral("FrmMaterial"));
    core::registerWindow<dyeing::FrmDyeingIns>(ctx, QStringLiteral("FrmDyeingIns"));
    core::registerWindow<dyeing::FrmDyeingIns_Masalah>(ctx, QStringLiteral("FrmDyeingIns_Masalah"));
}
