/*
 * Keeps the orders of the second screen: draws their numbers, saves headers, adds, changes and
 * removes lines, cancels whole orders, and lists lines for display. A header has to be saved
 * before its lines, because addSbLine refuses an order without one. The line changes and the
 * cancel follow one pattern inside a transaction: lock the rows, compare them with what the screen
 * read if it passed that along, check, write, and adjust the product's booking. Orders numbered
 * "SB/" book nothing, so for them the booking amounts come out as 0.
 */
#include "invoicing/SecondScreenOrders.h"

#include "db/NumberAllocator.h"
#include "db/RowAsRead.h"
#include "sales/OrderPostings.h"
#include "sales/SalesNumbers.h"
#include "util/DateKeys.h"

#include <QRegularExpression>
#include <cmath>

namespace invoicing {

namespace {

using R = SbOrderRefused::Reason;

// The day a proposal was drawn for, from its yymmdd.
QDate proposalDay(const QString& orderId) {
    static const QRegularExpression form(QStringLiteral("^SB/(\\d\\d)(\\d\\d)(\\d\\d)-\\d{3}$"));
    const auto m = form.match(orderId);
    if (!m.hasMatch()) return {};
    // "SB/260305-001" gives 5 March 2026. "SB/261305-001" fits the pattern, but month 13 makes an
    // invalid date, which callers treat like text that does not fit at all.
    return QDate(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// Both callers run this before opening their transaction, so a bad quantity takes no locks.
void requireQuantity(double q) {
    if (!sales::isWholeQuantity(q)) throw SbOrderRefused(R::BadQuantity);
}

// What a line of this order holds in QuantityInOrder: its open part where the order books stock.
double booked(const QString& orderId, double ordered, double delivered) {
    // With 10 ordered and 4 delivered, an ordinary order holds 6 and an "SB/" order holds 0.
    return lineBooksStock(orderId) ? sales::bookedQuantity(ordered, delivered) : 0.0;
}

// The screen's select joins SProduct with an inner join, so a line with an unknown product would
// be stored and then never be listed.
void requireProduct(db::Database& db, const QString& productId) {
    if (!db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {productId}).isValid())
        throw SbOrderRefused(R::UnknownProduct);
}

// A date that was not picked stays an invalid QDateTime.
QDateTime atNoon(const QDate& d) {
    return d.isValid() ? QDateTime(d, QTime(12, 0)) : QDateTime();
}

} // namespace

// The day is part of the prefix, so each day counts from its own start: "SB/260305-" and three
// digits, thirteen characters in all. proposedSbOrderNumber tests for that length.
db::NumberSeries sbOrderSeries(const QDate& day) {
    return {QStringLiteral("SOrder"),
            QStringLiteral("OrderID"),
            QStringLiteral("SB/") + util::yymmdd(day) + QLatin1Char('-'),
            3,
            {},
            {}};
}

// The digits must also form a real date: "SB/260230-001" is no order number, as February has no
// 30th.
bool isSbOrderNumber(const QString& orderId) {
    return proposalDay(orderId).isValid();
}

// Only the prefix is tested, in either case, not the full number form. postSDeliveryOrder asks
// this too, so a line that never booked stock releases none when it is delivered.
bool lineBooksStock(const QString& orderId) {
    return !orderId.startsWith(QLatin1String("SB/"), Qt::CaseInsensitive);
}

QString proposedSbOrderNumber(db::Database& db, const QDate& day) {
    const QString no = db::NumberAllocator::proposed(db, sbOrderSeries(day));
    // Any length but thirteen means the three digits no longer suffice, and the empty result tells
    // saveSbOrderHeader that the day is used up.
    return no.size() == 13 ? no : QString();
}

sales::HeaderSaved saveSbOrderHeader(db::Database& db, const SbHeaderInput& in,
                                     const sales::PostingUser& user, const db::RowAsRead& asRead) {
    return db.transact([&] {
        sales::HeaderInput h;
        h.orderId = in.orderId;
        // The day comes from the proposed number, not from the clock or the order date, so a
        // proposal shown before midnight and saved after it stays in its own day's series.
        const QDate day = proposalDay(in.orderId);
        // A number that is not a proposal, or does not have the "SB/" form, is saved as it stands.
        const bool drawn = in.proposal && day.isValid();
        if (drawn) {
            // Drawn again here: another user may have saved the shown number first.
            try {
                h.orderId = db::NumberAllocator::next(db, sbOrderSeries(day));
            } catch (const db::Error&) {
                // Tells a used-up series from other database errors: if there is no number left to
                // propose, the user gets that reason, otherwise the original error goes on.
                if (proposedSbOrderNumber(db, day).isEmpty()) throw SbOrderRefused(R::NumbersUsedUp);
                throw;
            }
        }
        h.po = in.po;
        h.orderDate = QDateTime(in.orderDate, QTime(0, 0));
        h.kdCust = in.kdCust;
        h.divisi = in.divisi;
        h.pbb = in.pbb;
        try {
            // A number drawn here is a new order's, whatever the screen read under the proposal.
            sales::HeaderSaved saved = sales::saveOrderHeader(db, h, user, drawn ? db::RowAsRead() : asRead);
            // This screen dates an order on the picked day and enters it on today's date.
            db.exec(QStringLiteral("UPDATE SOrder SET OrderDate = ?, EntryDate = ? WHERE OrderID = ?"),
                    {QDateTime(in.orderDate, QTime(0, 0)), QDateTime(user.now.date(), QTime(0, 0)),
                     saved.orderId});
            return saved;
        } catch (const sales::PostingRefused&) {
            // This translates a PostingRefused whatever its reason. The refusal for used-up
            // numbers is thrown before this try block and is not touched by it.
            throw SbOrderRefused(R::UnknownCustomer);
        }
    });
}

// In SQL a NULL OrderID compared with <> gives neither true nor false, so without the COALESCE a
// line lacking an order would be passed over. As an empty text it counts as another order's line,
// unless the exception is empty too.
bool poUsedByOtherOrder(db::Database& db, const QString& po, const QString& exceptOrderId) {
    return db
        .value(QStringLiteral("SELECT 1 FROM SOrderItem WHERE CorespondingPoid = ? AND %1 <> ?")
                   .arg(db.caseBlind(QStringLiteral("COALESCE(OrderID, '')"))),
               {po, exceptOrderId})
        .isValid();
}

// Draws the key ahead of the line, in a transaction of its own. Handed to addSbLine as featureKey
// it is used as it is; with 0 or less there, addSbLine draws one itself.
qint64 drawFeatureKey(db::Database& db) {
    return db.transact([&] { return sales::nextOrderLineNumber(db); });
}

SbLineAdded addSbLine(db::Database& db, const SbLineInput& in, const db::RowAsRead& header) {
    requireQuantity(in.quantity);
    return db.transact([&] {
        // The header is held until the line is in, so a cancel at the same moment
        // either ends first (no header: refused) or finds the line.
        db::lockForChange(db, QStringLiteral("SOrder"), QStringLiteral("OrderID"), in.orderId);
        // Compared only after the lock, so the header cannot change between this test and the
        // insert. A caller that passes no row skips the comparison.
        if (header.isSet()) header.requireAsRead(db);
        if (!db.value(QStringLiteral("SELECT 1 FROM SOrder WHERE OrderID = ?"), {in.orderId}).isValid())
            throw SbOrderRefused(R::NoOrderHeader);
        requireProduct(db, in.productId);
        SbLineAdded out;
        out.featureKey = in.featureKey > 0 ? in.featureKey : sales::nextOrderLineNumber(db);
        out.orderItemSeqId = db.insertReturningId(
            QStringLiteral(
                "INSERT INTO SOrderItem (OrderID, Type, ProductID, ProductFeatureId, PartId, Quantity, "
                "EstDeliveryDate, ShippingInstructions, CorespondingPoid, ItemDescription, Comment) "
                "VALUES (?, 1, ?, ?, '', ?, ?, ?, ?, ?, ?)"),
            {in.orderId, in.productId, out.featureKey, in.quantity, atNoon(in.estDeliveryDate),
             in.shippingInstructions, in.po, in.itemDescription, in.comment},
            QStringLiteral("OrderItemSeqID"));
        // Nothing is delivered on a new line, so its whole quantity is booked. For an "SB/" order
        // the amount is 0 and the call is skipped.
        if (const double b = booked(in.orderId, in.quantity, 0); b > 0) sales::bookLine(db, in.productId, b);
        return out;
    });
}

void changeSbLine(db::Database& db, qint64 orderItemSeqId, const SbLineInput& in,
                  const db::RowAsRead& asRead) {
    requireQuantity(in.quantity);
    db.transact([&] {
        // Held before the read, so the delivered quantity and the old product and quantity below
        // still apply when the booking is moved at the end.
        sales::holdLine(db, sales::domesticTables(), orderItemSeqId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        const db::Result r = db.query(
            QStringLiteral("SELECT COALESCE(Ndeliver, 0), OrderID, ProductID, Quantity FROM SOrderItem "
                           "WHERE OrderItemSeqID = ?"),
            {orderItemSeqId});
        if (r.empty()) throw SbOrderRefused(R::LineNotFound);
        // The screen lists every line of a PO, of any order that carries it, under
        // the number it shows: a change keeps the line on its own order and PO.
        const QString ownOrder = r.at(0, 1).toString();
        if (!db.value(QStringLiteral("SELECT 1 FROM SOrder WHERE OrderID = ?"), {ownOrder}).isValid())
            throw SbOrderRefused(R::NoOrderHeader);
        requireProduct(db, in.productId);
        const double delivered = r.at(0, 0).toDouble();
        // The condition keeps the new quantity from falling below what is delivered. With 4
        // delivered, 4 passes (4 - 4 = 0), while 3 leaves 1, matches no row and is refused as
        // BadQuantity. That is why in.quantity is bound twice, once as the new value and once for
        // the test.
        const int changed = db.exec(
            QStringLiteral("UPDATE SOrderItem SET Type = 1, ProductID = ?, Quantity = ?, "
                           "EstDeliveryDate = ?, ShippingInstructions = ?, "
                           "ItemDescription = ?, Comment = ? "
                           "WHERE OrderItemSeqID = ? AND %1 <= 0")
                .arg(db.roundedQuantity(QStringLiteral("COALESCE(Ndeliver, 0) - ?"))),
            {in.productId, in.quantity, atNoon(in.estDeliveryDate), in.shippingInstructions,
             in.itemDescription, in.comment, orderItemSeqId, in.quantity});
        if (changed != 1) throw SbOrderRefused(R::BadQuantity);
        // The old side uses the product and quantity read before the UPDATE. Changing 10 of one
        // product, 4 of them delivered, to 8 of another takes 6 off the first and books 4 on the
        // second.
        sales::moveBooking(db, r.at(0, 2).toString(), booked(ownOrder, r.at(0, 3).toDouble(), delivered),
                           in.productId, booked(ownOrder, in.quantity, delivered));
    });
}

// False means no line was deleted, and then no booking is released either. A line with deliveries
// throws instead.
bool removeSbLine(db::Database& db, qint64 orderItemSeqId, const db::RowAsRead& asRead) {
    return db.transact([&] {
        sales::holdLine(db, sales::domesticTables(), orderItemSeqId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        const db::Result r = db.query(
            QStringLiteral("SELECT COALESCE(Ndeliver, 0), OrderID, ProductID, Quantity FROM SOrderItem "
                           "WHERE OrderItemSeqID = ?"),
            {orderItemSeqId});
        if (r.empty()) return false;
        if (r.at(0, 0).toDouble() > 0) throw SbOrderRefused(R::LineDelivered);
        if (db.exec(QStringLiteral("DELETE FROM SOrderItem WHERE OrderItemSeqID = ? AND "
                                   "COALESCE(Ndeliver, 0) = 0"),
                    {orderItemSeqId}) == 0)
            return false;
        // Released only after the DELETE has removed the row, so one line's booking cannot be
        // given back twice. Nothing was delivered, so the full quantity goes back.
        sales::releaseBooking(db, r.at(0, 2).toString(),
                              booked(r.at(0, 1).toString(), r.at(0, 3).toDouble(), 0));
        return true;
    });
}

void cancelSbOrder(db::Database& db, const QString& orderId, const db::RowAsRead& asRead) {
    db.transact([&] {
        // The header, then its lines, held until the cancel ends: a D.O or a
        // line's change at the same moment ends first, and what is delivered is
        // read after it.
        db::lockForChange(db, QStringLiteral("SOrder"), QStringLiteral("OrderID"), orderId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        db::lockForChange(db, QStringLiteral("SOrderItem"), QStringLiteral("OrderID"), orderId);
        const bool header =
            db.value(QStringLiteral("SELECT 1 FROM SOrder WHERE OrderID = ?"), {orderId}).isValid();
        const bool lines =
            db.value(QStringLiteral("SELECT 1 FROM SOrderItem WHERE OrderID = ?"), {orderId}).isValid();
        // Either one is enough: a header without lines can be cancelled, and so can lines whose
        // header is gone.
        if (!header && !lines) throw SbOrderRefused(R::NothingToCancel);
        // A single line with a delivery blocks the cancel of the whole order.
        if (db.value(
                  QStringLiteral("SELECT 1 FROM SOrderItem WHERE OrderID = ? AND COALESCE(Ndeliver, 0) > 0"),
                  {orderId})
                .isValid())
            throw SbOrderRefused(R::OrderDelivered);
        // Read before the DELETE, which takes away the quantities that the releases need.
        const db::Result l = db.query(
            QStringLiteral("SELECT ProductID, Quantity FROM SOrderItem WHERE OrderID = ?"), {orderId});
        // No line has a delivery at this point, so each one gives back its full quantity, or 0 on
        // an "SB/" order.
        for (int i = 0; i < l.size(); ++i)
            sales::releaseBooking(db, l.at(i, 0).toString(), booked(orderId, l.at(i, 1).toDouble(), 0));
        db.exec(QStringLiteral("DELETE FROM SOrderItem WHERE OrderID = ?"), {orderId});
        db.exec(QStringLiteral("DELETE FROM SOrder WHERE OrderID = ?"), {orderId});
    });
}

namespace {
// Inner joins throughout, so a line shows only if its order, product and customer records are all
// found. The blank at the end is needed because the callers append their WHERE directly.
const char* const kScreenSelect =
    "SELECT o.OrderID, i.OrderItemSeqID, i.ProductID, i.Quantity, i.UnitPrice, c.KD_Cust, c.Perusahaan, "
    "p.BahanBarang, p.Jenis, p.Panjang, p.Satuan, p.Color, i.Type, i.CorespondingPoId "
    "FROM SPartyDetail c JOIN SOrganization g ON c.PersonID = g.PersonID "
    "JOIN SOrder o ON g.OrgID = o.OrgID JOIN SOrderItem i ON o.OrderID = i.OrderID "
    "JOIN SProduct p ON i.ProductID = p.ProductID ";
} // namespace

db::Result orderScreenLines(db::Database& db, const QString& orderId) {
    return db.query(QLatin1String(kScreenSelect) +
                        QStringLiteral("WHERE i.OrderID = ? ORDER BY o.OrderID, i.OrderItemSeqID"),
                    {orderId});
}

// A PO can appear on several orders, so the result may mix them, grouped by order. Each row
// carries its own OrderID, and changeSbLine likewise goes by the line's stored order.
db::Result poScreenLines(db::Database& db, const QString& po) {
    return db.query(QLatin1String(kScreenSelect) +
                        QStringLiteral("WHERE i.CorespondingPoId = ? ORDER BY o.OrderID, i.OrderItemSeqID"),
                    {po});
}

} // namespace invoicing
