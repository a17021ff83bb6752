/*
 * Lists the open order lines of a customer PO and records a delivery order against them, leaving
 * product stock as it is. Lines come from sOpenLines, checkQuantity judges each typed figure, and
 * postSDeliveryOrder takes the chosen line ids with their quantities. The list may be out of date
 * by the time of the save, so the posting reads each line again under a lock and relies on nothing
 * the window showed. A failed check throws SDeliveryRefused with its reason, and the database
 * writes share one transaction.
 */
#include "invoicing/SDeliveryOrders.h"

#include "delivery/DeliveryOrders.h"
#include "invoicing/SecondScreenOrders.h"
#include "sales/OrderPostings.h"
#include "util/Numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace invoicing {

std::vector<SOpenLine> sOpenLines(db::Database& db, const QString& po, bool withStockOnly,
                                  const QSet<qint64>& hidden) {
    // The stock test is spliced in as text at %1, so the PO stays the only bound value. A line
    // without a Status counts as open, and one without Ndeliver as not delivered at all.
    db::Cursor c = db.cursor(
        QStringLiteral("SELECT p.Grup, p.Panjang, p.jenis, p.Color, i.Quantity, COALESCE(i.Ndeliver, 0), "
                       "i.ProductID, COALESCE(p.Quantity, 0), i.OrderItemSeqID, i.CorespondingPoid "
                       "FROM SOrderItem i JOIN SProduct p ON p.ProductID = i.ProductID "
                       "WHERE i.CorespondingPoid = ? AND COALESCE(i.Status, 0) = 0%1 "
                       "ORDER BY i.OrderItemSeqID")
            .arg(withStockOnly
                     ? QStringLiteral(" AND %1 > 0").arg(db.roundedQuantity(QStringLiteral("p.Quantity")))
                     : QString()),
        {po});
    std::vector<SOpenLine> out;
    while (c.next()) {
        SOpenLine l;
        // Columns are read by position in the select list, so a column added in its middle shifts
        // the numbers below.
        l.seqId = c.integer(8);
        if (hidden.contains(l.seqId)) continue;
        l.grup = c.text(0);
        l.panjang = c.text(1);
        l.jenis = c.text(2);
        l.color = c.text(3);
        l.ordered = c.number(4);
        l.delivered = c.number(5);
        l.productId = c.text(6);
        l.stock = c.number(7);
        l.po = c.text(9);
        out.push_back(std::move(l));
    }
    return out;
}

bool isSDeliveryNumber(const QString& no) {
    // Case counts: "S0000012" passes, "s0000012" and "S12" do not.
    static const QRegularExpression form(QStringLiteral("^S\\d{7}$"));
    return form.match(no).hasMatch();
}

QString proposedSDeliveryNumber(db::Database& db) {
    return delivery::proposedNumber(db, delivery::DeliveryOrderSeries::Invoicing);
}

QuantityCheck checkQuantity(const SOpenLine& line, double typed) {
    // NaN < 1 is false, so without the isfinite test NaN would get past this line. Because this
    // test comes first, 0.5 is ignored while 1.5 goes on to the whole-number test.
    if (!std::isfinite(typed) || typed < 1) return QuantityCheck::Ignored;
    if (!sales::isWholeQuantity(typed)) return QuantityCheck::NotWhole;
    // With 10 ordered and 7 delivered, 3 is accepted and 4 is too high.
    if (util::compareQuantities(line.delivered + typed, line.ordered) > 0) return QuantityCheck::TooHigh;
    return QuantityCheck::Accepted;
}

void postSDeliveryOrder(db::Database& db, const SDeliveryInput& in) {
    using R = SDeliveryRefused::Reason;
    if (!isSDeliveryNumber(in.number)) throw SDeliveryRefused(R::BadNumber);
    // The trim only tests for blanks; the code is stored as given.
    if (in.kdCust.trimmed().isEmpty()) throw SDeliveryRefused(R::NoCustomer);
    if (in.lines.empty()) throw SDeliveryRefused(R::NoLines);
    QSet<qint64> seen;
    for (const auto& l : in.lines) {
        if (!sales::isWholeQuantity(l.quantity))
            throw SDeliveryRefused(
                R::BadQuantity,
                db.value(QStringLiteral("SELECT ProductID FROM SOrderItem WHERE OrderItemSeqID = ?"),
                         {l.seqId})
                    .toString());
        // A line listed twice would be posted twice and leave two detail rows for one order line.
        if (seen.contains(l.seqId)) throw SDeliveryRefused(R::LineChanged);
        seen.insert(l.seqId);
    }
    db.transact([&] {
        // The lines it takes are held, their orders' headers first, as the D.O of
        // the stock sites holds them: a cancel or a change of the order at the
        // same moment either ends before the lines are read or finds what this
        // D.O delivered.
        std::vector<qint64> held;
        for (const auto& l : in.lines)
            held.push_back(l.seqId);
        sales::holdLines(db, sales::domesticTables(), held);
        // The key's unique index backs this up when two users save the same number at once.
        if (db.value(QStringLiteral("SELECT 1 FROM SOrderDeliverable WHERE DeliverableID = ?"), {in.number})
                .isValid())
            throw SDeliveryRefused(R::NumberTaken);
        db.exec(
            QStringLiteral("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) "
                           "VALUES (?, ?, ?)"),
            {in.number, in.po, in.deliveryDate});
        for (const auto& l : in.lines) {
            // Read before deliverOnLine raises Ndeliver, because the booking sum below needs the
            // delivered quantity as it was. The PO in the condition makes a line of another PO
            // come back empty, which is refused.
            const db::Result line = db.query(
                QStringLiteral("SELECT ProductID, OrderID, Quantity, COALESCE(Ndeliver, 0) FROM SOrderItem "
                               "WHERE OrderItemSeqID = ? AND CorespondingPoid = ?"),
                {l.seqId, in.po});
            if (line.empty()) throw SDeliveryRefused(R::LineChanged);
            const QString product = line.at(0, 0).toString();
            // Checked in the statement itself: a line closed or taken from meanwhile changes nothing.
            if (!sales::deliverOnLine(db, l.seqId, l.quantity)) throw SDeliveryRefused(R::LineChanged);
            // What the D.O took is no longer open on the line, so no longer booked.
            if (lineBooksStock(line.at(0, 1).toString())) {
                // The release is the booking before this delivery less the booking after it. With
                // 10 ordered, 4 delivered earlier and 3 taken now, the open part falls from 6 to
                // 3, so 3 is released.
                const double ordered = line.at(0, 2).toDouble(), before = line.at(0, 3).toDouble();
                sales::releaseBooking(db, product,
                                      sales::bookedQuantity(ordered, before) -
                                          sales::bookedQuantity(ordered, before + l.quantity));
            }
            db.exec(
                QStringLiteral("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, "
                               "Quantity, ProductID, TglCetak) VALUES (?, ?, ?, ?, ?, ?)"),
                {in.number, in.po, in.kdCust, l.quantity, product, in.now});
        }
    });
}

} // namespace invoicing
