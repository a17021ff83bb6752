#include "core/AppContext.h"
#include "lab/CheckWindow.h"
#include "lab/FrmColNumber.h"
#include "lab/FrmOSMatchLAB.h"
#include "lab/FrmReqMatching.h"
#include "lab/Frm_MasterCodeCol.h"
#include "lab/Frm_MasterWarna.h"

void registerWindows_lab(core::AppContext& ctx) {
    core::registerWindow<lab::FrmReqMatching>(ctx, QStringLiteral("FrmReqMatching"));
    core::registerWindow<lab::Frm_MasterCodeCol>(ctx, QStringLiteral("Frm_MasterCodeCol"));
    core::registerWindow<lab::FrmColNumber>(ctx, QStringLiteral("FrmColNumber"));
    core::registerWindow<lab::Frm_MasterWarna>(ctx, QStringLiteral("Frm_MasterWarna"));
    core::registerWindow<lab::FrmCekFastness>(ctx, QStringLiteral("FrmCekFastness"));
    core::registerWindow<lab::FrmCekOil>(ctx, QStringLiteral("FrmCekOil"));
    core::registerWindow<lab::FrmOSMatchLAB>(ctx, QStringLiteral("FrmOSMatchLAB"));
}
