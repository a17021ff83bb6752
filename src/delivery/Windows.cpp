/*
 * Makes the seven delivery windows known to the application context, each under its class name as
 * a text key. The context goes to one template call per window, and nothing is kept here.
 */
#include "core/AppContext.h"
#include "delivery/FrmSOrdDelBox.h"
#include "delivery/FrmSOrderDelivery.h"
#include "delivery/FrmSOrderDeliveryAll.h"
#include "delivery/FrmSOrderDeliveryBack.h"
#include "delivery/FrmSOrderDelivery_smr.h"
#include "delivery/FrmShippingList.h"
#include "delivery/Frm_SjMonth.h"

// A window's key is spelled out beside its type, so renaming a class leaves the key as it was
// until the string is changed too.
void registerWindows_delivery(core::AppContext& ctx) {
    core::registerWindow<delivery::FrmSOrdDelBox>(ctx, QStringLiteral("FrmSOrdDelBox"));
    core::registerWindow<delivery::FrmSOrderDeliveryAll>(ctx, QStringLiteral("FrmSOrderDeliveryAll"));
    core::registerWindow<delivery::Frm_SjMonth>(ctx, QStringLiteral("Frm_SjMonth"));
    core::registerWindow<delivery::FrmShippingList>(ctx, QStringLiteral("FrmShippingList"));
    core::registerWindow<delivery::FrmSOrderDelivery>(ctx, QStringLiteral("FrmSOrderDelivery"));
    core::registerWindow<delivery::FrmSOrderDelivery_smr>(ctx, QStringLiteral("FrmSOrderDelivery_smr"));
    core::registerWindow<delivery::FrmSOrderDeliveryBack>(ctx, QStringLiteral("FrmSOrderDeliveryBack"));
}
