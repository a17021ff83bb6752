/*
 * Writes the sales orders: saving a header, adding, changing and removing lines and cancelling an
 * order, each in one database transaction with the stock bookings and log rows that belong to it.
 * An OrderBook tells which tables, number series and rules apply; the overloads without one use
 * the domestic book. A caller can pass the snapshot its window showed, and the posting then stops
 * when the stored row differs. Postings on existing lines lock the header before the lines and
 * read what they check only afterwards. A broken rule leaves as PostingRefused, with a reason the
 * window turns into a message.
 */
#include "sales/OrderPostings.h"

#include "masterdata/Parties.h"
#include "masterdata/StockBook.h"
#include "sales/OrderQueries.h"
#include "sales/SalesNumbers.h"
#include "util/Numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace sales {

namespace {

QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// The statement that finds a line's header: on a server it keeps the header row
// locked until the line is in, so a drop of the empty header waits and then sees
// the line, and a second line of the same product waits and then sees the first
// (SQLite has one writer at a time). Also a scalar sub-select.
QString headerOfLine(db::Database& db, const OrderTables& t) {
    // Takes one parameter, the order number, and gives a single 1 or no row at all, so a caller
    // tests it for NULL or validity. In requireNewLine it is the first column, which is why the
    // order number leads the parameters there.
    return (db.isPostgreSQL()
                ? QStringLiteral("SELECT 1 FROM (SELECT 1 FROM %1 WHERE OrderID = ? FOR UPDATE) AS h")
                : QStringLiteral("SELECT 1 FROM %1 WHERE OrderID = ?"))
        .arg(t.order);
}

// A new line's checks in one statement (a round trip on a server): it orders
// something, its order has a saved header (checked inside the posting's
// transaction, so a header dropped meanwhile cannot collect lines that a later
// order under the same number would inherit), its product exists, and no line
// of the same PO has that product.
void requireNewLine(db::Database& db, const OrderTables& t, const LineInput& in) {
    if (!isWholeQuantity(in.quantity)) throw PostingRefused(PostingRefused::Reason::BadQuantity);
    // Three scalar sub-selects without an outer FROM give exactly one row, with NULL for each
    // thing not found, so row 0 can be read without an empty test. For the first two NULL is the
    // refusal, for the duplicate it is the pass.
    const db::Result r =
        db.query(QStringLiteral("SELECT (%1), (SELECT 1 FROM SProduct WHERE ProductID = ?), "
                                "(SELECT 1 FROM %2 WHERE CorespondingPoid = ? AND ProductID = ? LIMIT 1)")
                     .arg(headerOfLine(db, t), t.item),
                 {in.orderId, in.productId, in.po, in.productId});
    if (r.at(0, 0).isNull()) throw PostingRefused(PostingRefused::Reason::NoOrderHeader);
    if (r.at(0, 1).isNull()) throw PostingRefused(PostingRefused::Reason::UnknownProduct);
    if (!r.at(0, 2).isNull()) throw PostingRefused(PostingRefused::Reason::DuplicateProduct);
}

bool productExists(db::Database& db, const QString& productId) {
    return db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {productId}).isValid();
}

// The number a proposal is saved under: the next of the proposal's day series
// now (another user may have taken the proposed one meanwhile).
QString numberForNewOrder(db::Database& db, const QString& typed) {
    // Only a prefix, two digits each for year, month and day, a hyphen and three digits count as a
    // number of a series; a number of any other form is kept as given.
    static const QRegularExpression series(QStringLiteral("^(SO/|EXP/)(\\d\\d)(\\d\\d)(\\d\\d)-\\d{3}$"));
    const auto m = series.match(typed);
    if (!m.hasMatch()) return typed;
    // A year of 31 is read as 2031. Digits that match the pattern but make no real day, such as
    // month 13, leave the text as typed.
    const QDate day(2000 + m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (!day.isValid()) return typed;
    const QString level = m.captured(1) == QLatin1String("EXP/") ? QStringLiteral("1") : QStringLiteral("0");
    return nextSalesOrderNumber(db, level, day);
}

QDateTime atNoon(const QDate& d) {
    return QDateTime(d, QTime(12, 0, 0));
}

// The header's customer: the PersonID of the link row the header names.
QString customerOfHeader(const OrderTables& t) {
    // A sub-select tied to the header row of the outer query, so it works only within a SELECT
    // from t.order. It gives NULL when no link row has the header's OrgID.
    return QStringLiteral("(SELECT %2.PersonID FROM %2 WHERE %2.OrgID = %1.OrgID)")
        .arg(t.order, t.organization);
}
// The positions of the columns headerAsShown reads. shownHeader finds its values by these numbers,
// so a column added or moved in one list needs the same in the other, or values land in the wrong
// field.
enum HeaderColumn { HOrderId, HPo, HOrderDate, HDivisi, HPbb, HCustomer };

// A free text as a box shows it and a save writes it back: no text and NULL are
// one value there, so a save that only wrote an empty box again is no change.
QString shownText(const char* column) {
    return QStringLiteral("COALESCE(%1, '')").arg(QLatin1String(column));
}

// These texts are the columns of the query and also the names the values are fetched by, so
// shownLine and lineAsListed go through this one list. Ndeliver is not in it: a delivery on the
// line does not by itself count as a change of what the clerk saw.
const QStringList& lineColumns() {
    static const QStringList c{QStringLiteral("OrderID"),
                               QStringLiteral("ProductID"),
                               QStringLiteral("ProductFeatureId"),
                               shownText("PartId"),
                               QStringLiteral("Quantity"),
                               QStringLiteral("EstDeliveryDate"),
                               shownText("ShippingInstructions"),
                               shownText("ItemDescription"),
                               shownText("Comment"),
                               shownText("CorespondingPoid")};
    return c;
}
enum LineColumn { LOrderId, LProduct, LNumber, LPart, LQuantity, LDelivery, LShipping, LItem, LComment, LPo };

} // namespace

// Locks the headers of the given lines and then the lines, but only inside a PostgreSQL
// transaction, since a row lock ends with its transaction. Keys 7 and 3 give the marks ?,? and are
// locked as 3, then 7, whatever order the caller passes, so two callers with overlapping lines do
// not wait for each other in a circle.
void holdLines(db::Database& db, const OrderTables& t, const std::vector<qint64>& orderItemSeqIds) {
    if (!db.isPostgreSQL() || !db.inTransaction() || orderItemSeqIds.empty()) return;
    db::Params keys;
    QStringList marks;
    for (const qint64 id : orderItemSeqIds) {
        keys.push_back(id);
        marks << QStringLiteral("?");
    }
    const QString in = marks.join(QLatin1Char(','));
    // Rows are locked in the order they come out, so each statement sorts its own.
    db.query(QStringLiteral("SELECT 1 FROM %1 WHERE OrderID IN (SELECT OrderID FROM %2 WHERE "
                            "OrderItemSeqID IN (%3)) ORDER BY OrderID FOR UPDATE")
                 .arg(t.order, t.item, in),
             keys);
    db.query(
        QStringLiteral("SELECT 1 FROM %1 WHERE OrderItemSeqID IN (%2) ORDER BY OrderItemSeqID FOR UPDATE")
            .arg(t.item, in),
        keys);
}

void holdLine(db::Database& db, const OrderTables& t, qint64 orderItemSeqId) {
    holdLines(db, t, {orderItemSeqId});
}

db::RowAsRead headerAsShown(db::Database& db, const OrderTables& t, const QString& orderId) {
    return db::RowAsRead::read(db, t.order, {QStringLiteral("OrderID")}, {orderId},
                               {QStringLiteral("OrderID"), shownText("PO"), QStringLiteral("OrderDate"),
                                shownText("DivisiCode"), shownText("pbb"), customerOfHeader(t)});
}

std::optional<OrderHeader> shownHeader(const db::RowAsRead& header) {
    if (!header.exists()) return std::nullopt;
    const auto v = [&](HeaderColumn c) { return header.value(header.columns().at(c)); };
    OrderHeader h;
    h.orderId = v(HOrderId).toString();
    h.po = v(HPo).toString();
    h.orderDate = v(HOrderDate).toDateTime();
    h.divisiCode = v(HDivisi).toString();
    h.pbb = v(HPbb).toString();
    h.personId = v(HCustomer);
    return h;
}

// True for 1, 2 or 250, false for 0, 0.5, 2.5 and NaN. The isfinite test is needed for infinity,
// which equals its own floor and would pass the rest.
bool isWholeQuantity(double q) {
    return std::isfinite(q) && q >= 1 && q == std::floor(q);
}

QString wholeQuantityRefusal(const QString& productId) {
    return QStringLiteral("Quantity must be a whole number above 0 (the line of product %1).").arg(productId);
}

// The part of a line that still counts as in order. 10 ordered and 4 delivered leave 6; 10 ordered
// and 12 delivered leave 0, because a line never books a negative quantity.
double bookedQuantity(double ordered, double delivered) {
    return std::max(0.0, util::roundQuantity(ordered - delivered));
}

void bookLine(db::Database& db, const QString& productId, double booked) {
    masterdata::StockBook(db).orderLineAdded(productId, booked);
}

// A product that no longer exists has no booking to lower, so its absence is ignored; otherwise
// the lines of a deleted product could be neither removed nor cancelled.
void releaseBooking(db::Database& db, const QString& productId, double booked) {
    if (util::quantityIsZero(booked)) return;
    try {
        masterdata::StockBook(db).orderLineRemoved(productId, booked);
    } catch (const masterdata::ProductNotFound&) {
    }
}

// The caller passes what is still open, not what was ordered: a line of 10 with 4 delivered that
// is raised to 15 moves the booking from 6 to 11. Codes that differ only in case count as the same
// product.
void moveBooking(db::Database& db, const QString& oldProductId, double oldBooked, const QString& newProductId,
                 double newBooked) {
    const bool sameProduct = oldProductId.compare(newProductId, Qt::CaseInsensitive) == 0;
    if (!sameProduct && !productExists(db, oldProductId))
        bookLine(db, newProductId, newBooked); // the old product is gone: nothing to lower
    else
        masterdata::StockBook(db).orderLineChanged(oldProductId, oldBooked, newProductId, newBooked);
}

// Adds a delivery to a line in one statement, so no other user's write can come between the test
// and the update. With Quantity 10 and Ndeliver 4, a delivery of 6 gives an excess of 0, Ndeliver
// 10 and Status 1; 5 gives -1 and leaves Status 0; 7 gives 1, matches no row and returns false. A
// line whose Status is not 0 also returns false.
bool deliverOnLine(db::Database& db, qint64 orderItemSeqId, double qty) {
    const QString after = db.roundedQuantity(QStringLiteral("COALESCE(Ndeliver, 0) + ?"));
    const QString over = db.roundedQuantity(QStringLiteral("COALESCE(Ndeliver, 0) + ? - Quantity"));
    // Both expressions see the values from before the update. The parameters follow the
    // placeholders from left to right, and the last quantity belongs to the excess test in the
    // WHERE.
    return db.exec(QStringLiteral("UPDATE SOrderItem SET deliver = ?, Ndeliver = %1, "
                                  "Status = CASE WHEN %2 >= 0 THEN 1 ELSE 0 END "
                                  "WHERE OrderItemSeqID = ? AND COALESCE(Status, 0) = 0 AND %2 <= 0")
                       .arg(after, over),
                   {qty, qty, qty, orderItemSeqId, qty}) == 1;
}

// Shared by the overloads without a book. With deliveredLinesChange off, a line with any delivery
// refuses a change; with cancelNeedsOrderLines off, a cancel is content with a line anywhere under
// the PO. readyQuantity and giveBackReady are not given here, and the postings test both before
// they call them.
const OrderBook& domesticBook() {
    static const OrderBook book{.tables = domesticTables(),
                                .orgType = QStringLiteral("1"),
                                .numberForNewOrder = numberForNewOrder,
                                .nextOrgId = nextOrgId,
                                .nextLineNumber = nextOrderLineNumber,
                                .numberLineLast = numberOrderLineLast,
                                .deliveredLinesChange = false,
                                .cancelNeedsOrderLines = false};
    return book;
}

HeaderSaved saveOrderHeader(db::Database& db, const HeaderInput& in, const PostingUser& user,
                            const db::RowAsRead& asRead) {
    return saveOrderHeader(db, domesticBook(), in, user, asRead);
}

// Writes the header as an insert or an update and returns its number and the new link row's key.
// For a proposal the number returned can differ from the one sent, so the caller has to go on with
// the returned one.
HeaderSaved saveOrderHeader(db::Database& db, const OrderBook& book, const HeaderInput& in,
                            const PostingUser& user, const db::RowAsRead& asRead) {
    const OrderTables& t = book.tables;
    return db.transact([&] {
        // What the window showed is still what is stored (a proposal is a new order whatever is stored).
        const bool compared = !in.proposal && asRead.isSet();
        if (compared) asRead.requireAsRead(db);
        const auto person = masterdata::customerPersonId(db, in.kdCust);
        if (!person) throw PostingRefused(PostingRefused::Reason::UnknownCustomer);

        HeaderSaved out;
        // Three cases: with a snapshot its own answer stands, since it has just been checked
        // against the database; a proposal is new; any other number is looked up, and one that is
        // already stored updates that order.
        const bool exists =
            compared
                ? asRead.exists()
                : !in.proposal && db.value(QStringLiteral("SELECT 1 FROM %1 WHERE OrderID = ?").arg(t.order),
                                           {in.orderId})
                                      .isValid();
        out.isNew = !exists;
        out.orderId = in.proposal ? book.numberForNewOrder(db, in.orderId) : in.orderId;

        // Every save links the header to a fresh row naming the customer.
        out.orgId = book.nextOrgId(db);
        db.exec(QStringLiteral("INSERT INTO %1 (OrgID, PersonID, Type) VALUES (?, ?, %2)")
                    .arg(t.organization, book.orgType),
                {out.orgId, *person});

        if (exists) {
            // A saved header keeps its UserEntry, and its EntryDate becomes the day of this save
            // at midnight, whereas the insert stores the full moment. The order date goes in
            // exactly as given.
            db.exec(QStringLiteral("UPDATE %1 SET PO = ?, OrderDate = ?, EntryDate = ?, OrgID = ?, "
                                   "DivisiCode = ?, pbb = ? WHERE OrderID = ?")
                        .arg(t.order),
                    {in.po, in.orderDate, QDateTime(user.now.date(), QTime(0, 0)), out.orgId, in.divisi,
                     in.pbb, out.orderId});
            // Saving an order again hands its PO to the user who saved it.
            db.exec(QStringLiteral(
                        "UPDATE UserTrans SET CorespondingPoid = ?, UserName = ? WHERE CorespondingPoid = ?"),
                    {in.po, user.userId.toUpper(), in.po});
        } else {
            // A new order is dated on the picked day at the moment of the save.
            const QDateTime orderDate(in.orderDate.date(), user.now.time());
            db.exec(
                QStringLiteral("INSERT INTO %1 (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, pbb, "
                               "UserEntry) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(t.order),
                {out.orderId, in.po, orderDate, user.now, out.orgId, in.divisi, orNull(in.pbb),
                 user.userId.toUpper()});
        }

        // The retur mark belongs to the PO, not to the order, and is written once: a second save
        // finds it and adds nothing. Saving without retur leaves a stored mark in place.
        if (in.retur &&
            !db.value(QStringLiteral("SELECT 1 FROM %1 WHERE CorespondingPoid = ?").arg(t.retur), {in.po})
                 .isValid())
            db.exec(QStringLiteral("INSERT INTO %1 (CorespondingPoid) VALUES (?)").arg(t.retur), {in.po});
        return out;
    });
}

bool deleteEmptyHeader(db::Database& db, const QString& orderId, const db::RowAsRead& asRead) {
    return deleteEmptyHeader(db, domesticTables(), orderId, asRead);
}

// Deletes the header only while it has no lines; true means a row went. A snapshot that no longer
// matches gives false rather than an exception, so here a change by another user is an ordinary
// result.
bool deleteEmptyHeader(db::Database& db, const OrderTables& t, const QString& orderId,
                       const db::RowAsRead& asRead) {
    return db.transact([&] {
        // The header is locked first, so a line that is being added to it is seen below.
        if (asRead.isSet()) {
            if (asRead.compare(db) != db::RowAsRead::Now::AsRead) return false;
        } else if (db.isPostgreSQL() &&
                   !db.value(QStringLiteral("SELECT 1 FROM %1 WHERE OrderID = ? FOR UPDATE").arg(t.order),
                             {orderId})
                        .isValid())
            return false;
        return db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderID = ? AND NOT EXISTS "
                                      "(SELECT 1 FROM %2 WHERE %2.OrderID = %1.OrderID)")
                           .arg(t.order, t.item),
                       {orderId}) > 0;
    });
}

LineAdded addOrderLine(db::Database& db, const LineInput& in, const db::RowAsRead& header) {
    return addOrderLine(db, domesticBook(), in, header);
}

LineAdded addOrderLine(db::Database& db, const OrderBook& book, const LineInput& in,
                       const db::RowAsRead& header) {
    return db.transact([&] {
        if (header.isSet()) header.requireAsRead(db);
        requireNewLine(db, book.tables, in);
        LineAdded out;
        if (db.isPostgreSQL() && book.numberLineLast) {
            // Clerks adding lines at once queue for the line counter: it is taken last.
            out.orderItemSeqId = insertOrderLine(db, book.tables.item, in, QVariant());
            bookLine(db, in.productId, in.quantity);
            out.lineNumber = book.numberLineLast(db, out.orderItemSeqId);
            return out;
        }
        out.lineNumber = book.nextLineNumber(db);
        out.orderItemSeqId = insertOrderLine(db, book.tables.item, in, out.lineNumber);
        bookLine(db, in.productId, in.quantity);
        return out;
    });
}

// Checks nothing and books nothing: addOrderLine does both around it. The line number is stored in
// ProductFeatureId and may be NULL until numberLineLast has run; the new row starts with Protect
// 1. Returns the key the database gave the row.
qint64 insertOrderLine(db::Database& db, const QString& table, const LineInput& in,
                       const QVariant& lineNumber) {
    return db.insertReturningId(
        QStringLiteral("INSERT INTO %1 (OrderID, Type, ProductID, ProductFeatureId, PartId, Quantity, "
                       "EstDeliveryDate, ShippingInstructions, CorespondingPoid, ItemDescription, Comment, "
                       "Protect) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
            .arg(table),
        {in.orderId, in.type, in.productId, lineNumber, in.partId, in.quantity, atNoon(in.estDeliveryDate),
         in.shippingInstructions, in.po, in.itemDescription, in.comment},
        QStringLiteral("OrderItemSeqID"));
}

std::optional<StoredLine> storedLine(db::Database& db, qint64 orderItemSeqId) {
    return storedLineIn(db, QStringLiteral("SOrderItem"), orderItemSeqId);
}

std::optional<StoredLine> storedLineIn(db::Database& db, const QString& table, qint64 orderItemSeqId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT OrderItemSeqID, OrderID, ProductID, ProductFeatureId, PartId, Quantity, Ndeliver, "
            "EstDeliveryDate, ShippingInstructions, ItemDescription, Comment, CorespondingPoid "
            "FROM %1 WHERE OrderItemSeqID = ?")
            .arg(table),
        {orderItemSeqId});
    if (r.empty()) return std::nullopt;
    StoredLine l;
    l.orderItemSeqId = r.at(0, 0).toLongLong();
    l.orderId = r.at(0, 1).toString();
    l.productId = r.at(0, 2).toString();
    l.lineNumber = r.at(0, 3).toLongLong();
    l.partId = r.at(0, 4).toString();
    l.quantity = r.at(0, 5).toDouble();
    l.delivered = r.at(0, 6).toDouble();
    l.estDeliveryDate = r.at(0, 7).toDateTime();
    l.shippingInstructions = r.at(0, 8).toString();
    l.itemDescription = r.at(0, 9).toString();
    l.comment = r.at(0, 10).toString();
    l.po = r.at(0, 11).toString();
    return l;
}

db::RowAsRead lineAsShown(db::Database& db, const QString& table, qint64 orderItemSeqId) {
    return db::RowAsRead::read(db, table, {QStringLiteral("OrderItemSeqID")}, {orderItemSeqId},
                               lineColumns());
}

// Fills a StoredLine from the snapshot without a query. The delivered field is not set, as the
// snapshot has no such column; the delivery checks take it from storedLineIn instead.
std::optional<StoredLine> shownLine(const db::RowAsRead& line) {
    if (!line.exists()) return std::nullopt;
    const auto v = [&](LineColumn c) { return line.value(lineColumns().at(c)); };
    StoredLine l;
    l.orderItemSeqId = line.key().at(0).toLongLong();
    l.orderId = v(LOrderId).toString();
    l.productId = v(LProduct).toString();
    l.lineNumber = v(LNumber).toLongLong();
    l.partId = v(LPart).toString();
    l.quantity = v(LQuantity).toDouble();
    l.estDeliveryDate = v(LDelivery).toDateTime();
    l.shippingInstructions = v(LShipping).toString();
    l.itemDescription = v(LItem).toString();
    l.comment = v(LComment).toString();
    l.po = v(LPo).toString();
    return l;
}

// Compares only the product and quantity a list shows: a difference in other columns, such as the
// comment, still gives AsRead. The read argument is filled in each case, so the caller can pass
// the snapshot on to a posting.
db::RowAsRead::Now lineAsListed(db::Database& db, const QString& table, qint64 orderItemSeqId,
                                const QVariant& product, const QVariant& quantity, db::RowAsRead& read) {
    read = lineAsShown(db, table, orderItemSeqId);
    if (!read.exists()) return db::RowAsRead::Now::Removed;
    if (!db::sameStoredValue(read.value(lineColumns().at(LProduct)), product) ||
        !db::sameStoredValue(read.value(lineColumns().at(LQuantity)), quantity))
        return db::RowAsRead::Now::Changed;
    return db::RowAsRead::Now::AsRead;
}

void changeOrderLine(db::Database& db, qint64 orderItemSeqId, const LineInput& in, const QString& kdCust,
                     const PostingUser& user, const db::RowAsRead& asRead) {
    changeOrderLine(db, domesticBook(), orderItemSeqId, in, kdCust, user, asRead);
}

// Checks first, then logs the old and new values, updates the row and moves the stock booking. The
// order number and PO come from the stored line, and kdCust goes to the log only.
void changeOrderLine(db::Database& db, const OrderBook& book, qint64 orderItemSeqId, const LineInput& in,
                     const QString& kdCust, const PostingUser& user, const db::RowAsRead& asRead) {
    const OrderTables& t = book.tables;
    db.transact([&] {
        if (!isWholeQuantity(in.quantity)) throw PostingRefused(PostingRefused::Reason::BadQuantity);
        // The line's header first, then the line, as the cancel takes them: on a
        // server two clerks' postings wait for each other rather than deadlock.
        holdLine(db, t, orderItemSeqId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        // Read after the locks, so on a server the delivered quantity tested below cannot grow
        // before the update.
        const auto old = storedLineIn(db, t.item, orderItemSeqId);
        if (!old) throw PostingRefused(PostingRefused::Reason::LineNotFound);
        // A line stays on its own order and PO: the window may list the lines of
        // every order carrying its PO, and its boxes name the order it shows.
        if (!db.value(headerOfLine(db, t), {old->orderId}).isValid())
            throw PostingRefused(PostingRefused::Reason::NoOrderHeader);
        if (!book.deliveredLinesChange && old->delivered > 0)
            throw PostingRefused(PostingRefused::Reason::LineDelivered);
        if (!isWholeQuantity(in.quantity) || in.quantity < old->delivered)
            throw PostingRefused(PostingRefused::Reason::BadQuantity);
        const bool sameProduct = old->productId.compare(in.productId, Qt::CaseInsensitive) == 0;
        // What has been delivered belongs to the product it was delivered as.
        if (!sameProduct && old->delivered > 0) throw PostingRefused(PostingRefused::Reason::LineDelivered);
        // So does what has been made ready for the line, and the line still has to take it.
        const double ready = book.readyQuantity ? book.readyQuantity(db, orderItemSeqId) : 0.0;
        // With 4 delivered and 3 ready the quantity may go down to 7; 6 would leave goods made
        // ready without a line to take them.
        if (ready > 0 && (!sameProduct || in.quantity < old->delivered + ready))
            throw PostingRefused(PostingRefused::Reason::LineReady);
        if (!productExists(db, in.productId)) throw PostingRefused(PostingRefused::Reason::UnknownProduct);

        db.exec(QStringLiteral(
                    "INSERT INTO SOrderItemEdit (OrderID, CorespondingPoid, KD_Cust, ProductID, Quantity, "
                    "toproductid, toquantity, UserEntry, editdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {old->orderId, old->po, kdCust, old->productId, old->quantity, in.productId, in.quantity,
                 user.userId.toUpper(), user.now});
        // The line keeps its number (ProductFeatureId) through every change.
        db.exec(QStringLiteral("UPDATE %1 SET Type = ?, ProductID = ?, PartId = ?, Quantity = ?, "
                               "EstDeliveryDate = ?, ShippingInstructions = ?, ItemDescription = ?, "
                               "Comment = ?, Protect = 1 WHERE OrderItemSeqID = ?")
                    .arg(t.item),
                {in.type, in.productId, in.partId, in.quantity, atNoon(in.estDeliveryDate),
                 in.shippingInstructions, in.itemDescription, in.comment, orderItemSeqId});

        // Both sides subtract the same delivered quantity. 10 ordered and 4 delivered, changed to
        // 8, moves the booking from 6 to 4.
        moveBooking(db, old->productId, bookedQuantity(old->quantity, old->delivered), in.productId,
                    bookedQuantity(in.quantity, old->delivered));
    });
}

// Works on the domestic lines only. A line that changed or went since it was read gives false and
// stays as it is, with no exception to handle.
bool protectOrderLine(db::Database& db, qint64 orderItemSeqId, const db::RowAsRead& asRead) {
    const OrderTables& t = domesticTables();
    return db.transact([&] {
        holdLine(db, t, orderItemSeqId);
        if (asRead.isSet() && asRead.compare(db) != db::RowAsRead::Now::AsRead) return false;
        return db.exec(QStringLiteral("UPDATE %1 SET Protect = 1 WHERE OrderItemSeqID = ?").arg(t.item),
                       {orderItemSeqId}) > 0;
    });
}

// Leaves the state at its initial value when the line is missing or has nothing delivered; a NULL
// Ndeliver reads as 0. Otherwise the state tells whether a D.O was found for the line's PO and
// product.
DeliveryCheck deliveredLineCheck(db::Database& db, qint64 orderItemSeqId) {
    DeliveryCheck c;
    const db::Result line =
        db.query(QStringLiteral(
                     "SELECT Ndeliver, CorespondingPoid, ProductID FROM SOrderItem WHERE OrderItemSeqID = ?"),
                 {orderItemSeqId});
    if (line.empty()) return c;
    const double delivered = line.at(0, 0).toDouble();
    if (!(delivered > 0)) return c;
    // The latest D.O of the PO and product (text order: the invoicing series "S..." comes last).
    const db::Result d =
        db.query(QStringLiteral("SELECT DeliverableID, TglCetak, Quantity FROM SOrderDeliveryDetail "
                                "WHERE CorespondingPoid = ? AND ProductID = ? "
                                "ORDER BY DeliverableID DESC LIMIT 1"),
                 {line.at(0, 1), line.at(0, 2)});
    if (d.empty()) {
        c.state = DeliveryCheck::State::NoDeliveryOrder;
        return c;
    }
    c.state = DeliveryCheck::State::Protected;
    c.deliverableId = d.at(0, 0).toString();
    c.printed = d.at(0, 1).toDateTime();
    // Tells whether the latest D.O alone accounts for all that was delivered: 10 delivered with a
    // D.O of 10 gives true, 6 and then 4 gives false. The small tolerance absorbs floating-point
    // noise.
    c.fullOrder = std::fabs(d.at(0, 2).toDouble() - delivered) < 1e-9;
    return c;
}

bool removeOrderLine(db::Database& db, qint64 orderItemSeqId, const QString& kdCust, const PostingUser& user,
                     const db::RowAsRead& asRead) {
    return removeOrderLine(db, domesticBook(), orderItemSeqId, kdCust, user, asRead).removed;
}

// A line with any delivery is refused. Without a snapshot, a line that is already gone comes back
// as a result with nothing removed, and neither stock nor log is touched.
LineRemoval removeOrderLine(db::Database& db, const OrderBook& book, qint64 orderItemSeqId,
                            const QString& kdCust, const PostingUser& user, const db::RowAsRead& asRead) {
    const OrderTables& t = book.tables;
    return db.transact([&] {
        holdLine(db, t, orderItemSeqId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        LineRemoval out;
        const auto l = storedLineIn(db, t.item, orderItemSeqId);
        if (!l) return out;
        if (l->delivered > 0) throw PostingRefused(PostingRefused::Reason::LineDelivered);
        if (book.giveBackReady) out.readyGivenBack = book.giveBackReady(db, orderItemSeqId);
        releaseBooking(db, l->productId, bookedQuantity(l->quantity, l->delivered));
        db.exec(QStringLiteral(
                    "INSERT INTO SOrderItemDelete (OrderID, ProductID, PartId, Quantity, EstDeliveryDate, "
                    "CorespondingPoid, KD_Cust, UserEntry, DeleteDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l->orderId, l->productId, l->partId, l->quantity, l->estDeliveryDate, l->po, kdCust,
                 user.userId.toUpper(), user.now});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderItemSeqID = ?").arg(t.item), {orderItemSeqId});
        out.removed = true;
        return out;
    });
}

void cancelOrder(db::Database& db, const CancelInput& in, const PostingUser& user,
                 const db::RowAsRead& asRead) {
    cancelOrder(db, domesticBook(), in, user, asRead);
}

// Removes a whole order and returns the stock given back from packing. Unlike a single removal it
// does not refuse lines with deliveries: such a line releases only what was still open, so 10
// ordered and 4 delivered lower the booking by 6.
double cancelOrder(db::Database& db, const OrderBook& book, const CancelInput& in, const PostingUser& user,
                   const db::RowAsRead& asRead) {
    const OrderTables& t = book.tables;
    return db.transact([&] {
        // The header, then its lines, held until the cancel ends: what each line
        // still books is read after any removal or D.O of it has ended.
        db::lockForChange(db, t.order, QStringLiteral("OrderID"), in.orderId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        db::lockForChange(db, t.item, QStringLiteral("OrderID"), in.orderId);
        const db::Result lines = db.query(
            QStringLiteral("SELECT ProductID, Quantity, Ndeliver, OrderItemSeqID FROM %1 WHERE OrderID = ?")
                .arg(t.item),
            {in.orderId});
        // With cancelNeedsOrderLines the order itself must have lines. Without it a line anywhere
        // under the PO is enough, so an order without lines of its own can be cancelled while
        // another order's line carries its PO.
        const bool hasLines =
            book.cancelNeedsOrderLines
                ? !lines.empty()
                : db.value(QStringLiteral("SELECT 1 FROM %1 WHERE CorespondingPoid = ?").arg(t.item), {in.po})
                      .isValid();
        if (!hasLines) throw PostingRefused(PostingRefused::Reason::NoLinesForPo);
        db.exec(QStringLiteral(
                    "INSERT INTO SOrderCancel (OrderID, OrderDate, PO, UserEntry, CancelDate, KD_Cust) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {in.orderId, in.orderDate, in.po, user.userId.toUpper(), user.now, in.kdCust});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderID = ?").arg(t.order), {in.orderId});
        double givenBack = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (book.giveBackReady) givenBack += book.giveBackReady(db, lines.at(i, 3).toLongLong());
            releaseBooking(db, lines.at(i, 0).toString(),
                           bookedQuantity(lines.at(i, 1).toDouble(), lines.at(i, 2).toDouble()));
        }
        db.exec(QStringLiteral("DELETE FROM %1 WHERE OrderID = ?").arg(t.item), {in.orderId});
        return givenBack;
    });
}

} // namespace sales
