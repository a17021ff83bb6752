// Windows of the reports and monitors.
#include "core/AppContext.h"
#include "reports/FrmOSGUdang.h"

void registerWindows_reports(core::AppContext& ctx) {
    core::registerWindow<reports::FrmOSGUdang>(ctx, QStringLiteral("FrmOSGUdang"));
}
