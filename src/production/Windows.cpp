// The windows of production stage tracking, by name.
#include "core/AppContext.h"
#include "production/FrmProdctionActivUPdate.h"
#include "production/FrmProdutionList.h"

void registerWindows_production(core::AppContext& ctx) {
    using namespace production;
    core::registerWindow<FrmProdctionActivUPdate>(ctx, QStringLiteral("FrmProdctionActivUPdate"));
    core::registerWindow<FrmProdutionList>(ctx, QStringLiteral("FrmProdutionList"));
}
