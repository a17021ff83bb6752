// Windows of the reports and monitors.
#include "core/AppContext.h"
#include "reports/ChartWindows.h"
#include "reports/FrmInvLaporan.h"
#include "reports/FrmOSGUdang.h"
#include "reports/ReportWindows.h"
#include "reports/SnapshotWindows.h"

// Binds each form class of the reports and monitors to the name it is registered under in the
// given context, one call per window. In every pair the string spells the class name exactly, so
// renaming a class means changing its string as well. FrmGrafik and Frm_Grafik are two separate
// classes whose names differ by the underscore alone, so neither line is a duplicate.
void registerWindows_reports(core::AppContext& ctx) {
    core::registerWindow<reports::FrmOSGUdang>(ctx, QStringLiteral("FrmOSGUdang"));
    core::registerWindow<reports::FrmInvLaporan>(ctx, QStringLiteral("FrmInvLaporan"));
    core::registerWindow<reports::FrmProductionActivTrace>(ctx, QStringLiteral("FrmProductionActivTrace"));
    core::registerWindow<reports::FrmWIPOpt>(ctx, QStringLiteral("FrmWIPOpt"));
    core::registerWindow<reports::Frm_OSDiv>(ctx, QStringLiteral("Frm_OSDiv"));
    core::registerWindow<reports::Frm_Ratarata>(ctx, QStringLiteral("Frm_Ratarata"));
    core::registerWindow<reports::FrmSOrderItem_02Trans>(ctx, QStringLiteral("FrmSOrderItem_02Trans"));
    core::registerWindow<reports::FrmReady>(ctx, QStringLiteral("FrmReady"));
    core::registerWindow<reports::FrmPCColorControl>(ctx, QStringLiteral("FrmPCColorControl"));
    core::registerWindow<reports::FrmGrafik>(ctx, QStringLiteral("FrmGrafik"));
    core::registerWindow<reports::Frm_Grafik>(ctx, QStringLiteral("Frm_Grafik"));
}
