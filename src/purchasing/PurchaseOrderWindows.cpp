/*
 * Ties four purchasing window classes to text names in the application context, so it has to run
 * before one of them is asked for by name. Each name is spelled like its class.
 */
#include "purchasing/PurchaseOrderWindows.h"

#include "purchasing/FrmBrowsePOPurchase.h"
#include "purchasing/FrmPurchaseDetail.h"
#include "purchasing/FrmPurchaseOrder.h"
#include "purchasing/FrmPurchaseRekap.h"

namespace purchasing {

void registerPurchaseOrderWindows(core::AppContext& ctx) {
    core::registerWindow<FrmPurchaseOrder>(ctx, QStringLiteral("FrmPurchaseOrder"));
    core::registerWindow<FrmPurchaseDetail>(ctx, QStringLiteral("FrmPurchaseDetail"));
    core::registerWindow<FrmBrowsePOPurchase>(ctx, QStringLiteral("FrmBrowsePOPurchase"));
    core::registerWindow<FrmPurchaseRekap>(ctx, QStringLiteral("FrmPurchaseRekap"));
}

} // namespace purchasing
