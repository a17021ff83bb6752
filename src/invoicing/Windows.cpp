/*
 * Enters the invoicing windows in the application context, each class under a text name.
 */
#include "core/AppContext.h"
#include "invoicing/FrmInvoiceCek.h"
#include "invoicing/FrmSOrderItemInvoice.h"
#include "invoicing/FrmSorderDeliveryInv.h"
#include "invoicing/FrmTargetControl.h"
#include "invoicing/Frm_Compare_SJ_Inv.h"
#include "invoicing/FrmInvPenjualan.h"
#include "invoicing/FrmInvoice.h"
#include "invoicing/FrmSOrderItemDetails2.h"

// The function stands outside the namespace, so each class is written with its full name. Class
// and text are given separately, and the compiler does not notice when they differ. A new window
// needs both its header above and a line here; one header may declare several windows, as there
// are more registrations than window headers.
void registerWindows_invoicing(core::AppContext& ctx) {
    core::registerWindow<invoicing::FrmSorderDeliveryInv>(ctx, QStringLiteral("FrmSorderDeliveryInv"));
    core::registerWindow<invoicing::FrmSOrderItemInvoice>(ctx, QStringLiteral("FrmSOrderItemInvoice"));
    core::registerWindow<invoicing::FrmSOrderItemDetailsInv>(ctx, QStringLiteral("FrmSOrderItemDetailsInv"));
    core::registerWindow<invoicing::Frm_Compare_SJ_Inv>(ctx, QStringLiteral("Frm_Compare_SJ_Inv"));
    core::registerWindow<invoicing::Frm_Cmpr_SJ_InvForAdmin>(ctx, QStringLiteral("Frm_Cmpr_SJ_InvForAdmin"));
    core::registerWindow<invoicing::FrmTargetControl>(ctx, QStringLiteral("FrmTargetControl"));
    core::registerWindow<invoicing::FrmInvoiceCek>(ctx, QStringLiteral("FrmInvoiceCek"));
    core::registerWindow<invoicing::CompareDataBase>(ctx, QStringLiteral("CompareDataBase"));
    core::registerWindow<invoicing::FrmInvPenjualan>(ctx, QStringLiteral("FrmInvPenjualan"));
    core::registerWindow<invoicing::FrmInvoice>(ctx, QStringLiteral("FrmInvoice"));
    core::registerWindow<invoicing::FrmSOrderItemDetails2>(ctx, QStringLiteral("FrmSOrderItemDetails2"));
}
