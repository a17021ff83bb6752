#include "core/AppContext.h"
#include "masterdata/FrmMasterGroup.h"
#include "masterdata/FrmMasterWilayah.h"
#include "masterdata/FrmSCustomer.h"
#include "masterdata/FrmSProduct.h"
#include "masterdata/FrmSProductFeature.h"
#include "masterdata/FrmSProductFeatureList.h"
#include "masterdata/FrmSSupplier.h"
#include "masterdata/ProductToolWindows.h"

namespace {
template <class T> void add(core::AppContext& ctx, const char* name) {
    ctx.windows.registerForm(QLatin1String(name), [&ctx] { return new T(ctx); });
}
} // namespace

void registerWindows_masterdata(core::AppContext& ctx) {
    using namespace masterdata;
    add<FrmSProduct>(ctx, "FrmSProduct");
    add<FrmSProductFeatureList>(ctx, "FrmSProductFeatureList");
    add<FrmSProductFeature>(ctx, "FrmSProductFeature");
    add<FrmSCustomer>(ctx, "FrmSCustomer");
    add<FrmSSupplier>(ctx, "FrmSSupplier");
    add<FrmMasterGroup>(ctx, "FrmMasterGroup");
    add<FrmMasterWilayah>(ctx, "FrmMasterWilayah");
    registerProductToolWindows(ctx);
}
