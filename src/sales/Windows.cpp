// The windows of the sales orders, by name.
#include "core/AppContext.h"
#include "sales/FrmBrowsePO.h"
#include "sales/FrmBrowseStatusPO.h"
#include "sales/FrmSOrderItem.h"
#include "sales/FrmSOrderItemDetails.h"
#include "sales/FrmSOrderSalesOS.h"

void registerWindows_sales(core::AppContext& ctx) {
    auto& w = ctx.windows;
    w.registerForm(QStringLiteral("FrmSOrderItem"), [&ctx] { return new sales::FrmSOrderItem(ctx); });
    w.registerForm(QStringLiteral("FrmSOrderItemDetails"),
                   [&ctx] { return new sales::FrmSOrderItemDetails(ctx); });
    w.registerForm(QStringLiteral("FrmBrowsePO"), [&ctx] { return new sales::FrmBrowsePO(ctx); });
    w.registerForm(QStringLiteral("FrmBrowseStatusPO"), [&ctx] { return new sales::FrmBrowseStatusPO(ctx); });
    w.registerForm(QStringLiteral("FrmBrowseOutStandingPO"),
                   [&ctx] { return new sales::FrmBrowseOutStandingPO(ctx); });
    w.registerForm(QStringLiteral("FrmSOrderSalesOS"), [&ctx] { return new sales::FrmSOrderSalesOS(ctx); });
    w.registerForm(QStringLiteral("FrmSOrderItem_Print"),
                   [&ctx] { return new sales::FrmSOrderItem_Print(ctx); });
}
