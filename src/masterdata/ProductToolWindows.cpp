#include "masterdata/ProductToolWindows.h"

#include "masterdata/FrmCekDouble.h"
#include "masterdata/FrmCheckSProduct.h"
#include "masterdata/FrmCheckSProduct2.h"
#include "masterdata/FrmSProdRowMat.h"
#include "masterdata/FrmSProduct_smr.h"

namespace {
template <class T> void add(core::AppContext& ctx, const char* name) {
    ctx.windows.registerForm(QLatin1String(name), [&ctx] { return new T(ctx); });
}
} // namespace

void registerProductToolWindows(core::AppContext& ctx) {
    using namespace masterdata;
    add<FrmCheckSProduct2>(ctx, "FrmCheckSProduct2");
    add<FrmCheckSProduct>(ctx, "FrmCheckSProduct");
    add<FrmCekDouble>(ctx, "FrmCekDouble");
    add<FrmSProduct_smr>(ctx, "FrmSProduct_smr");
    add<FrmSProdRowMat>(ctx, "FrmSProdRowMat");
}
