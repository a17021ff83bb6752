/*
 * Registers the inventory windows with the application, one directly and others through
 * registerInventoryWindows.
 */
#include "core/AppContext.h"
#include "inventory/FrmMasterInv2field.h"
#include "inventory/InventoryWindows.h"

void registerWindows_inventory(core::AppContext& ctx) {
    core::registerWindow<inventory::FrmMasterInv2field>(ctx, QStringLiteral("FrmMasterInv2field"));
    registerInventoryWindows(ctx);
}
