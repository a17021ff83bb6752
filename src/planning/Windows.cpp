// The windows of the work-effort planning, by name.
#include "core/AppContext.h"
#include "planning/FrmProdctionControl.h"

void registerWindows_planning(core::AppContext& ctx) {
    core::registerWindow<planning::FrmProdctionControl>(ctx, QStringLiteral("FrmProdctionControl"));
}
