#pragma once
// Delivery orders of invoicing's own series ("S" and seven digits): a record
// that goods of one customer PO went out, so the D.O can be invoiced. Such a
// D.O moves no stock; it raises the delivered quantity of the PO's order lines
// (which leaves QuantityInOrder where the line booked it) and closes a line
// once delivered >= ordered.
//
// Hidden lines and typed quantities belong to the window that made them; the
// posting takes exactly the lines the window lists, with their quantities.
#include "db/Database.h"
#include "util/Numbers.h"

#include <QDateTime>
#include <QSet>
#include <stdexcept>
#include <utility>
#include <vector>

namespace invoicing {

// One open order line of a PO as the window lists it.
struct SOpenLine {
    QString grup, panjang, jenis, color;
    double ordered = 0;   // SOrderItem.Quantity
    double delivered = 0; // SOrderItem.Ndeliver
    QString productId;
    double stock = 0; // SProduct.Quantity, shown only
    qint64 seqId = 0; // SOrderItem.OrderItemSeqID
    QString po;

    double open() const { return util::roundQuantity(ordered - delivered); }
};

// The PO's lines with Status 0, less the hidden ones. withStockOnly: only the
// lines whose product has stock above 0 (a PO typed and confirmed with Enter).
std::vector<SOpenLine> sOpenLines(db::Database& db, const QString& po, bool withStockOnly,
                                  const QSet<qint64>& hidden = {});

// "S" followed by exactly seven digits.
bool isSDeliveryNumber(const QString& no);
// The next number of the series, shown before the save; empty when used up.
QString proposedSDeliveryNumber(db::Database& db);

// The quantity a user may deliver on a line: a whole number from 1 to what is
// open. Empty, 0 or below is ignored; a fraction is refused.
enum class QuantityCheck { Accepted, Ignored, NotWhole, TooHigh };
QuantityCheck checkQuantity(const SOpenLine& line, double typed);

struct SDeliveryLine {
    qint64 seqId = 0;
    double quantity = 0;
};

struct SDeliveryInput {
    QString number; // as typed over the proposal
    QString po;
    QString kdCust;
    QDateTime deliveryDate;
    QDateTime now; // TglCetak of the lines
    std::vector<SDeliveryLine> lines;
};

class SDeliveryRefused : public std::runtime_error {
public:
    enum class Reason {
        BadNumber,   // not "S" and seven digits (also: the series is used up)
        NumberTaken, // the number exists already
        NoCustomer,
        NoLines,
        BadQuantity, // not a whole number above 0
        LineChanged, // a line is closed, of another PO, or no longer open for that much
    };
    explicit SDeliveryRefused(Reason r, QString productId = {})
        : std::runtime_error("S delivery order refused"), reason_(r), productId_(std::move(productId)) {}
    Reason reason() const { return reason_; }
    // The product of the line refused (BadQuantity).
    const QString& productId() const { return productId_; }

private:
    Reason reason_;
    QString productId_;
};

// Stores the header and one line per input line (no Unitprice), and posts each
// quantity on its order line. One transaction; no stock moves, but what the
// D.O takes off a line that booked its open quantity leaves QuantityInOrder.
void postSDeliveryOrder(db::Database& db, const SDeliveryInput& in);

} // namespace invoicing
