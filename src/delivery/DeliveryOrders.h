#pragma once
// Delivery-order records: the two number series that share
// SOrderDeliverable.DeliverableID, cancelled D.O, and a D.O's lines as
// invoicing reads them.
#include "db/Database.h"
#include "db/Money.h"
#include "db/NumberAllocator.h"

#include <vector>

namespace delivery {

enum class DeliveryOrderSeries {
    Warehouse, // "00000001" .. "99999999": the D.O windows of both stock sites
    Invoicing, // "S0000001" .. "S9999999": invoicing's own D.O window
};

// Each series counts only its own numbers, so one never moves the other.
db::NumberSeries numberSeries(DeliveryOrderSeries s);
// The number a window shows before the posting (another user may take it
// first); empty when the series is used up.
QString proposedNumber(db::Database& db, DeliveryOrderSeries s = DeliveryOrderSeries::Warehouse);
// The number the posting stores: call inside the posting's transaction.
// Throws db::Error when the series is used up.
QString nextNumber(db::Database& db, DeliveryOrderSeries s = DeliveryOrderSeries::Warehouse);

// Whether the D.O is on the cancelled list.
bool isCancelled(db::Database& db, const QString& deliverableId);

// One line of a D.O as invoicing takes it: "SELECT *" by position.
struct DeliveryOrderLine {
    QString deliverableId; // position 1
    QString productId;     // position 4
    double quantity = 0;   // position 5
    QString unitPrice;     // position 8, text; its leading number is the price
};
std::vector<DeliveryOrderLine> linesForInvoice(db::Database& db, const QString& deliverableId);
// Sum over the lines of quantity times the price read from Unitprice.
db::Money invoiceTotal(const std::vector<DeliveryOrderLine>& lines);

} // namespace delivery
