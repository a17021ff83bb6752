/*
 * Registers five further product windows in the application context, each under a text key spelled
 * like its class name. registerWindows_masterdata calls this once; a key changed here must change
 * wherever the window is asked for by name.
 */
#include "masterdata/ProductToolWindows.h"

#include "masterdata/FrmCekDouble.h"
#include "masterdata/FrmCheckSProduct.h"
#include "masterdata/FrmCheckSProduct2.h"
#include "masterdata/FrmSProdRowMat.h"
#include "masterdata/FrmSProduct_smr.h"

void registerProductToolWindows(core::AppContext& ctx) {
    using namespace masterdata;
    core::registerWindow<FrmCheckSProduct2>(ctx, QStringLiteral("FrmCheckSProduct2"));
    core::registerWindow<FrmCheckSProduct>(ctx, QStringLiteral("FrmCheckSProduct"));
    core::registerWindow<FrmCekDouble>(ctx, QStringLiteral("FrmCekDouble"));
    core::registerWindow<FrmSProduct_smr>(ctx, QStringLiteral("FrmSProduct_smr"));
    core::registerWindow<FrmSProdRowMat>(ctx, QStringLiteral("FrmSProdRowMat"));
}
