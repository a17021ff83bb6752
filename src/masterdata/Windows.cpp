/*
 * Registers the master-data windows in the application context, each under a text key equal to its
 * class name, the name by which a window is later asked for. The last call adds the list of
 * registerProductToolWindows, so a caller of registerWindows_masterdata gets both groups and need
 * not register the second one itself.
 */
#include "core/AppContext.h"
#include "masterdata/FrmMasterGroup.h"
#include "masterdata/FrmMasterWilayah.h"
#include "masterdata/FrmSCustomer.h"
#include "masterdata/FrmSProduct.h"
#include "masterdata/FrmSProductFeature.h"
#include "masterdata/FrmSProductFeatureList.h"
#include "masterdata/FrmSSupplier.h"
#include "masterdata/ProductToolWindows.h"

void registerWindows_masterdata(core::AppContext& ctx) {
    using namespace masterdata;
    core::registerWindow<FrmSProduct>(ctx, QStringLiteral("FrmSProduct"));
    core::registerWindow<FrmSProductFeatureList>(ctx, QStringLiteral("FrmSProductFeatureList"));
    core::registerWindow<FrmSProductFeature>(ctx, QStringLiteral("FrmSProductFeature"));
    core::registerWindow<FrmSCustomer>(ctx, QStringLiteral("FrmSCustomer"));
    core::registerWindow<FrmSSupplier>(ctx, QStringLiteral("FrmSSupplier"));
    core::registerWindow<FrmMasterGroup>(ctx, QStringLiteral("FrmMasterGroup"));
    core::registerWindow<FrmMasterWilayah>(ctx, QStringLiteral("FrmMasterWilayah"));
    registerProductToolWindows(ctx);
}
