#include "core/AppContext.h"
#include "exchange/FrmSWorkEffort_02Trans.h"
#include "exchange/FrmTransferToDy.h"
#include "exchange/OKA_TRA.h"

void registerWindows_exchange(core::AppContext& ctx) {
    core::registerWindow<exchange::OKA_TRA>(ctx, QStringLiteral("OKA_TRA"));
    core::registerWindow<exchange::FrmSWorkEffort_02Trans>(ctx, QStringLiteral("FrmSWorkEffort_02Trans"));
    core::registerWindow<exchange::FrmTransferToDy>(ctx, QStringLiteral("FrmTransferToDy"));
}
