/*
 * Describes both delivery-order series to the number allocator and reads stored orders back for
 * invoicing. Proposing and taking a number go through the same numberSeries rule, so the number
 * shown and the number stored follow one format. linesForInvoice supplies the rows that
 * invoiceTotal adds up.
 */
#include "delivery/DeliveryOrders.h"

namespace delivery {

db::NumberSeries numberSeries(DeliveryOrderSeries s) {
    if (s == DeliveryOrderSeries::Invoicing)
        return {QStringLiteral("SOrderDeliverable"),
                QStringLiteral("DeliverableID"),
                QStringLiteral("S"),
                7,
                {},
                {}};
    // Eight digits, no prefix: leave the "S" numbers out, which are as long and sort above the digits.
    return {QStringLiteral("SOrderDeliverable"),
            QStringLiteral("DeliverableID"),
            {},
            8,
            QStringLiteral("DeliverableID NOT LIKE 'S%'"),
            {}};
}

QString proposedNumber(db::Database& db, DeliveryOrderSeries s) {
    const QString no = db::NumberAllocator::proposed(db, numberSeries(s));
    // One length test serves both series: eight digits, or "S" with seven.
    return no.size() == 8 ? no : QString(); // past the last number there is none
}

QString nextNumber(db::Database& db, DeliveryOrderSeries s) {
    return db::NumberAllocator::next(db, numberSeries(s));
}

bool isCancelled(db::Database& db, const QString& deliverableId) {
    return db.value("SELECT 1 FROM DeliverCancel WHERE DeliverableID = ?", {deliverableId}).isValid();
}

std::vector<DeliveryOrderLine> linesForInvoice(db::Database& db, const QString& deliverableId) {
    const db::Result r =
        db.query("SELECT * FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No", {deliverableId});
    std::vector<DeliveryOrderLine> out;
    out.reserve(size_t(r.size()));
    // Positions count from 0, where No stands, so a column added ahead of Unitprice shifts what is
    // read here.
    for (int i = 0; i < r.size(); ++i)
        out.push_back(
            {r.at(i, 1).toString(), r.at(i, 4).toString(), r.at(i, 5).toDouble(), r.at(i, 8).toString()});
    return out;
}

db::Money invoiceTotal(const std::vector<DeliveryOrderLine>& lines) {
    db::Money total;
    // Until invoicing writes a price, Unitprice holds the order's division code. A price text
    // "1500" with quantity 3 adds 4500.
    for (const auto& l : lines)
        total += db::Money::fromLeadingNumber(l.unitPrice).times(l.quantity);
    return total;
}

} // namespace delivery
