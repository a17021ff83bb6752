/*
 * Puts the exchange windows into the application context, each under a string equal to its class
 * name, and installs the command behind the migration button. Once this has run, a window can be
 * opened or found by its name alone, as the accounting checklist does with its steps.
 */
#include "core/AppContext.h"
#include "exchange/CustomsWindows.h"
#include "exchange/FrmSWorkEffort_02Trans.h"
#include "exchange/FrmTrans_MySQL.h"
#include "exchange/FrmTransferToDy.h"
#include "exchange/LoggedTransferWindows.h"
#include "exchange/OKA_TRA.h"
#include "exchange/OrderDatabase.h"
#include "mainwindow/Migration.h"

// The migration command asks for the order database connection and the time when it runs, so
// registering the windows does not request that connection.
void registerWindows_exchange(core::AppContext& ctx) {
    core::registerWindow<exchange::OKA_TRA>(ctx, QStringLiteral("OKA_TRA"));
    core::registerWindow<exchange::FrmSWorkEffort_02Trans>(ctx, QStringLiteral("FrmSWorkEffort_02Trans"));
    core::registerWindow<exchange::FrmTransferToDy>(ctx, QStringLiteral("FrmTransferToDy"));
    core::registerWindow<exchange::FrmInvTransfer>(ctx, QStringLiteral("FrmInvTransfer"));
    core::registerWindow<exchange::FrmDeliveraTrans>(ctx, QStringLiteral("FrmDeliveraTrans"));
    core::registerWindow<exchange::FrmInvCustTrans>(ctx, QStringLiteral("FrmInvCustTrans"));
    core::registerWindow<exchange::FrmInvGrupTrans>(ctx, QStringLiteral("FrmInvGrupTrans"));
    core::registerWindow<exchange::FrmProductTransfer>(ctx, QStringLiteral("FrmProductTransfer"));
    core::registerWindow<exchange::FrmWWIPTransfer>(ctx, QStringLiteral("FrmWWIPTransfer"));
    // The step windows look the checklist up by this same literal; under another name they would
    // find none and their outcome would be lost.
    core::registerWindow<exchange::Frm_TransAcc>(ctx, QStringLiteral("Frm_TransAcc"));
    core::registerWindow<exchange::Frm_VUR>(ctx, QStringLiteral("Frm_VUR"));
    core::registerWindow<exchange::FrmInputVUR>(ctx, QStringLiteral("FrmInputVUR"));
    core::registerWindow<exchange::Frm_ReconsKB>(ctx, QStringLiteral("Frm_ReconsKB"));
    core::registerWindow<exchange::FrmTrans_MySQL>(ctx, QStringLiteral("FrmTrans_MySQL"));
    // The main window's migration button; its result is not shown, a failure is.
    core::setMigrationCommand([](core::AppContext& c) {
        (void)exchange::migrateToOrderDatabase(c.db, c.connections.get(exchange::kOrderDatabase),
                                               c.clock.now());
    });
}
