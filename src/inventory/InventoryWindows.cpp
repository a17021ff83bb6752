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

void registerInventoryWindows(core::AppContext& ctx) {
    using namespace inventory;
    core::registerWindow<FrmSInvItemVar>(ctx, QStringLiteral("FrmSInvItemVar"));
    core::registerWindow<FrmAdjust>(ctx, QStringLiteral("FrmAdjust"));
    core::registerWindow<FrmLockStock>(ctx, QStringLiteral("FrmLockStock"));
    core::registerWindow<FrmStockOpname>(ctx, QStringLiteral("FrmStockOpname"));
    core::registerWindow<FrmSProductFailed>(ctx, QStringLiteral("FrmSProductFailed"));
    core::registerWindow<FrmCreatDbStokAwal>(ctx, QStringLiteral("FrmCreatDbStokAwal"));
    core::registerWindow<FrmStokAwalBckp>(ctx, QStringLiteral("FrmStokAwalBckp"));
    core::registerWindow<FrmCopyDbStokAwal>(ctx, QStringLiteral("FrmCopyDbStokAwal"));
    core::registerWindow<FrmProsesBckp>(ctx, QStringLiteral("FrmProsesBckp"));
    core::registerWindow<FrmUpdateInv>(ctx, QStringLiteral("FrmUpdateInv"));
    core::registerWindow<FrmInvStatus>(ctx, QStringLiteral("FrmInvStatus"));
    core::registerWindow<FrmInvItem>(ctx, QStringLiteral("FrmInvItem"));
    core::registerWindow<FrmSInvItemConf>(ctx, QStringLiteral("FrmSInvItemConf"));
    core::registerWindow<FrmFixedAsset>(ctx, QStringLiteral("FrmFixedAsset"));
    core::registerWindow<FrmMasterInvSLot>(ctx, QStringLiteral("FrmMasterInvSLot"));
    core::registerWindow<FrmMasterInvSFac>(ctx, QStringLiteral("FrmMasterInvSFac"));
    core::registerWindow<FrmSContainer>(ctx, QStringLiteral("FrmSContainer"));
    core::registerWindow<FrmInvSPart>(ctx, QStringLiteral("FrmInvSPart"));
    core::registerWindow<FrmSPartBom>(ctx, QStringLiteral("FrmSPartBom"));
    core::registerWindow<FrmCheckSpartBom>(ctx, QStringLiteral("FrmCheckSpartBom"));
    core::registerWindow<FrmSupplierProduct>(ctx, QStringLiteral("FrmSupplierProduct"));
}
