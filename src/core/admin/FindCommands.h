#pragma once
// "Find Delivery Order" and "Find Invoice": one number asked, one box answers.
// Both only read.
#include "core/AppContext.h"

#include <optional>

namespace core::admin {

struct FindAnswer {
    bool found = false;
    QString text; // the answer box's text, or the "not found" message
};

// From an invoice number to its delivery order, customer and PO.
FindAnswer findDeliveryOrder(db::Database& db, const QString& invoiceNo);
// From a delivery-order number to its invoice, customer, PO and last edit.
FindAnswer findInvoice(db::Database& db, const QString& deliveryOrderNo);

void findDeliveryOrderCommand(AppContext& ctx); // MnuCariSuratJln
void findInvoiceCommand(AppContext& ctx);       // MnuCariInvoice

} // namespace core::admin
