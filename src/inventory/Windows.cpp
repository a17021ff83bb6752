#include "core/AppContext.h"
#include "inventory/FrmMasterInv2field.h"
#include "inventory/InventoryWindows.h"

void registerWindows_inventory(core::AppContext& ctx) {
    ctx.windows.registerForm(QStringLiteral("FrmMasterInv2field"),
                             [&ctx] { return new inventory::FrmMasterInv2field(ctx); });
    registerInventoryWindows(ctx);
}
