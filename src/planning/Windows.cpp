// The windows of the work-effort planning, by name.
#include "core/AppContext.h"
#include "planning/CatalogueWindows.h"
#include "planning/FrmProdctionControl.h"
#include "planning/FrmProdctionControlSub.h"
#include "planning/FrmWEKhusus.h"
#include "planning/LotCardWindows.h"

// The using directive stays inside the function, so the names of planning are open here without
// spilling into the rest of the file.
void registerWindows_planning(core::AppContext& ctx) {
    using namespace planning;
    // The text is the key a window is asked for by, the way WorkEffortBoxes.cpp asks
    // ctx.windows.form() for its PO picker. The compiler does not compare it with the class beside
    // it, so a changed spelling has to be carried by hand to every place that uses the name.
    core::registerWindow<FrmProdctionControl>(ctx, QStringLiteral("FrmProdctionControl"));
    core::registerWindow<FrmProdctionControlSub>(ctx, QStringLiteral("FrmProdctionControlSub"));
    core::registerWindow<FrmWEKhusus>(ctx, QStringLiteral("FrmWEKhusus"));
    core::registerWindow<FrmWorkEffortNew>(ctx, QStringLiteral("FrmWorkEffortNew"));
    core::registerWindow<FrmWorkEffortUpdate>(ctx, QStringLiteral("FrmWorkEffortUpdate"));
    core::registerWindow<FrmWorkFixedAssetStandard>(ctx, QStringLiteral("FrmWorkFixedAssetStandard"));
    core::registerWindow<FrmWorkPartStandard>(ctx, QStringLiteral("FrmWorkPartStandard"));
    core::registerWindow<FrmWorkSkillStandard>(ctx, QStringLiteral("FrmWorkSkillStandard"));
    core::registerWindow<FrmWorkEffortPartyAss>(ctx, QStringLiteral("FrmWorkEffortPartyAss"));
    core::registerWindow<FrmWorkRequirementNew>(ctx, QStringLiteral("FrmWorkRequirementNew"));
    core::registerWindow<FrmWorkRequirementUpdate>(ctx, QStringLiteral("FrmWorkRequirementUpdate"));
    core::registerWindow<FrmProductRecepy>(ctx, QStringLiteral("FrmProductRecepy"));
    core::registerWindow<FrmLot>(ctx, QStringLiteral("FrmLot"));
    core::registerWindow<FrmSlot>(ctx, QStringLiteral("FrmSlot"));
}
