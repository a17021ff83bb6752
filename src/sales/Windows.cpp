// The windows of the sales orders, by name.
#include "core/AppContext.h"
#include "sales/FrmBrowsePO.h"
#include "sales/FrmBrowseStatusPO.h"
#include "sales/FrmSOrderItem.h"
#include "sales/FrmSOrderItemDetails.h"
#include "sales/FrmSOrderSalesOS.h"

// Each window is registered under the exact name of its class, the text by which it is then asked
// for, so a renamed class needs its string and the callers' strings looked at together.
// FrmBrowseOutStandingPO and FrmSOrderItem_Print come from headers named after other windows.
void registerWindows_sales(core::AppContext& ctx) {
    core::registerWindow<sales::FrmSOrderItem>(ctx, QStringLiteral("FrmSOrderItem"));
    core::registerWindow<sales::FrmSOrderItemDetails>(ctx, QStringLiteral("FrmSOrderItemDetails"));
    core::registerWindow<sales::FrmBrowsePO>(ctx, QStringLiteral("FrmBrowsePO"));
    core::registerWindow<sales::FrmBrowseStatusPO>(ctx, QStringLiteral("FrmBrowseStatusPO"));
    core::registerWindow<sales::FrmBrowseOutStandingPO>(ctx, QStringLiteral("FrmBrowseOutStandingPO"));
    core::registerWindow<sales::FrmSOrderSalesOS>(ctx, QStringLiteral("FrmSOrderSalesOS"));
    core::registerWindow<sales::FrmSOrderItem_Print>(ctx, QStringLiteral("FrmSOrderItem_Print"));
}
