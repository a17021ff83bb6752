// Registers the receipt, delivery-check and purchased-goods windows.
#include "purchasing/FrmInvent.h"
#include "purchasing/FrmMaterialMSK.h"
#include "purchasing/FrmPurchaseItemUpdate.h"
#include "purchasing/FrmPurchaseMasuk.h"
#include "purchasing/FrmSupplierDeliv.h"

namespace purchasing {

void registerReceiptWindows(core::AppContext& ctx) {
    core::registerWindow<FrmMaterialMSK>(ctx, QStringLiteral("FrmMaterialMSK"));
    core::registerWindow<FrmMaterialDetail>(ctx, QStringLiteral("FrmMaterialDetail"));
    core::registerWindow<FrmPurchaseMasuk>(ctx, QStringLiteral("FrmPurchaseMasuk"));
    core::registerWindow<FrmPurchaseMasukDetail>(ctx, QStringLiteral("FrmPurchaseMasukDetail"));
    core::registerWindow<FrmSupplierDeliv>(ctx, QStringLiteral("FrmSupplierDeliv"));
    core::registerWindow<FrmSupplierDelivDetail>(ctx, QStringLiteral("FrmSupplierDelivDetail"));
    core::registerWindow<FrmInvent>(ctx, QStringLiteral("FrmInvent"));
    core::registerWindow<FrmSMaterial>(ctx, QStringLiteral("FrmSMaterial"));
    core::registerWindow<FrmPurchaseItemUpdate>(ctx, QStringLiteral("FrmPurchaseItemUpdate"));
}

} // namespace purchasing
