#include "inventory/InventoryWindows.h"

#include "inventory/FrmAdjust.h"
#include "inventory/FrmCopyDbStokAwal.h"
#include "inventory/FrmCreatDbStokAwal.h"
#include "inventory/FrmInvItem.h"
#include "inventory/FrmInvSPart.h"
#include "inventory/FrmInvStatus.h"
#include "inventory/FrmLockStock.h"
#include "inventory/FrmProsesBckp.h"
#include "inventory/FrmSInvItemConf.h"
#include "inventory/FrmSInvItemVar.h"
#include "inventory/FrmSPartBom.h"
#include "inventory/FrmSProductFailed.h"
#include "inventory/FrmStockOpname.h"
#include "inventory/FrmStokAwalBckp.h"
#include "inventory/FrmSupplierProduct.h"
#include "inventory/FrmUpdateInv.h"
#include "inventory/ResourceWindows.h"

namespace {
template <class T> void add(core::AppContext& ctx, const char* name) {
    ctx.windows.registerForm(QLatin1String(name), [&ctx] { return new T(ctx); });
}
} // namespace

void registerInventoryWindows(core::AppContext& ctx) {
    using namespace inventory;
    add<FrmSInvItemVar>(ctx, "FrmSInvItemVar");
    add<FrmAdjust>(ctx, "FrmAdjust");
    add<FrmLockStock>(ctx, "FrmLockStock");
    add<FrmStockOpname>(ctx, "FrmStockOpname");
    add<FrmSProductFailed>(ctx, "FrmSProductFailed");
    add<FrmCreatDbStokAwal>(ctx, "FrmCreatDbStokAwal");
    add<FrmStokAwalBckp>(ctx, "FrmStokAwalBckp");
    add<FrmCopyDbStokAwal>(ctx, "FrmCopyDbStokAwal");
    add<FrmProsesBckp>(ctx, "FrmProsesBckp");
    add<FrmUpdateInv>(ctx, "FrmUpdateInv");
    add<FrmInvStatus>(ctx, "FrmInvStatus");
    add<FrmInvItem>(ctx, "FrmInvItem");
    add<FrmSInvItemConf>(ctx, "FrmSInvItemConf");
    add<FrmFixedAsset>(ctx, "FrmFixedAsset");
    add<FrmMasterInvSLot>(ctx, "FrmMasterInvSLot");
    add<FrmMasterInvSFac>(ctx, "FrmMasterInvSFac");
    add<FrmSContainer>(ctx, "FrmSContainer");
    add<FrmInvSPart>(ctx, "FrmInvSPart");
    add<FrmSPartBom>(ctx, "FrmSPartBom");
    add<FrmCheckSpartBom>(ctx, "FrmCheckSpartBom");
    add<FrmSupplierProduct>(ctx, "FrmSupplierProduct");
}
