/*
 * Gives the export orders their own tables, numbers and rules, while the shared sales routines do
 * the work. The functions for headers, lines and look-ups hand exportBook(), or just its table
 * names, to those routines; the book carries the callbacks that number new orders, organisations
 * and lines. Order numbers run by day as EXP/yymmdd-nnn.
 */
#include "export/ExportOrders.h"

#include "db/NumberAllocator.h"
#include "export/ExportPacking.h"
#include "sales/SalesNumbers.h"
#include "util/DateKeys.h"

#include <QRegularExpression>

namespace exporting {

namespace {

// Throws unless a transaction is open: a number taken outside one could be given out again before
// its row is stored.
void requirePosting(db::Database& db, const char* what) {
    if (!db.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A %1 was asked for outside a posting").arg(QLatin1String(what)));
}

// A proposal ("EXP/yymmdd-nnn") is saved under its day's next number at this moment.
QString numberForNewOrder(db::Database& db, const QString& typed) {
    // Only text of exactly this form is renumbered, such as EXP/250314-007; anything else is kept
    // as typed.
    static const QRegularExpression series(QStringLiteral("^EXP/(\\d\\d)(\\d\\d)(\\d\\d)-\\d{3}$"));
    const auto m = series.match(typed);
    if (!m.hasMatch()) return typed;
    // Two-digit years count from 2000, so 250314 is 14 March 2025. Digits that make no date, as in
    // EXP/251345-001, leave the text as typed.
    const QDate day(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!day.isValid()) return typed;
    // Only the day is taken over; the last three digits typed are dropped.
    return nextExportOrderNumber(db, day);
}

} // namespace

// Built on the first call and shared from then on, so the functions below work with the same
// tables and rules. C++ requires the named members to follow the order in which OrderBook declares
// them.
const OrderBook& exportBook() {
    // The organisation rows of the export orders keep their Type as text.
    static const OrderBook book{.tables = {QStringLiteral("SOrderEXP"), QStringLiteral("SOrderItemEXP"),
                                           QStringLiteral("SOrganizationEXP"),
                                           QStringLiteral("SOrderReturEXP")},
                                .orgType = QStringLiteral("'1'"),
                                .numberForNewOrder = numberForNewOrder,
                                .nextOrgId = nextExportOrgId,
                                .nextLineNumber = nextExportLineNumber,
                                .deliveredLinesChange = true,
                                .cancelNeedsOrderLines = true,
                                .readyQuantity = readyForLine,
                                .giveBackReady = giveBackReady};
    return book;
}

// ---- Numbers --------------------------------------------------------------------

db::NumberSeries exportOrderSeries(const QDate& day) {
    // The day is part of the prefix, so each day has its own run of three-digit numbers. The form
    // must agree with the pattern in numberForNewOrder(), or proposals would be saved as typed.
    return {QStringLiteral("SOrderEXP"),
            QStringLiteral("OrderID"),
            QStringLiteral("EXP/") + util::yymmdd(day) + QLatin1Char('-'),
            3,
            {},
            {}};
}

QString proposedExportOrderNumber(db::Database& db, const QDate& day) {
    return db::NumberAllocator::proposed(db, exportOrderSeries(day));
}

QString nextExportOrderNumber(db::Database& db, const QDate& day) {
    return db::NumberAllocator::next(db, exportOrderSeries(day));
}

qint64 nextExportOrgId(db::Database& db) {
    return sales::nextOrgId(db, QStringLiteral("SOrganizationEXP"));
}

qint64 nextExportLineNumber(db::Database& db) {
    requirePosting(db, "line number");
    // No prefix and a width of 0: the line number is a plain integer, unlike the order number,
    // which is text.
    const db::NumberSeries s{
        QStringLiteral("SOrderItemEXP"), QStringLiteral("ProductFeatureId"), {}, 0, {}, {}};
    return db::NumberAllocator::nextValue(db, s);
}

// ---- Header ---------------------------------------------------------------------

HeaderSaved saveExportHeader(db::Database& db, const HeaderInput& in, const PostingUser& user) {
    return sales::saveOrderHeader(db, exportBook(), in, user);
}

bool deleteEmptyExportHeader(db::Database& db, const QString& orderId) {
    return sales::deleteEmptyHeader(db, exportBook().tables, orderId);
}

// ---- Lines ----------------------------------------------------------------------

LineAdded addExportLine(db::Database& db, const LineInput& in) {
    return sales::addOrderLine(db, exportBook(), in);
}

std::optional<StoredLine> storedExportLine(db::Database& db, qint64 orderItemSeqId) {
    return sales::storedLineIn(db, exportBook().tables.item, orderItemSeqId);
}

void changeExportLine(db::Database& db, qint64 orderItemSeqId, const LineInput& in, const QString& kdCust,
                      const PostingUser& user) {
    sales::changeOrderLine(db, exportBook(), orderItemSeqId, in, kdCust, user);
}

bool removeExportLine(db::Database& db, qint64 orderItemSeqId, const QString& kdCust,
                      const PostingUser& user) {
    // Only the removed flag of the shared routine's result goes back to the caller.
    return sales::removeOrderLine(db, exportBook(), orderItemSeqId, kdCust, user).removed;
}

void cancelExportOrder(db::Database& db, const CancelInput& in, const PostingUser& user) {
    sales::cancelOrder(db, exportBook(), in, user);
}

// ---- What the window reads -----------------------------------------------------------

db::Result exportOrderLines(db::Database& db, LineLookup how, const QString& key) {
    // This and the look-ups below pass on just the table names; the book's numbering and stock
    // callbacks go only to routines that change orders.
    return sales::orderLines(db, exportBook().tables, how, key);
}

std::optional<OrderHeader> exportOrderHeader(db::Database& db, const QString& orderId) {
    return sales::orderHeader(db, exportBook().tables, orderId);
}

bool exportPoInUse(db::Database& db, const QString& po, const QString& exceptOrderId) {
    return sales::poInUse(db, exportBook().tables, po, exceptOrderId);
}

bool exportPoMarkedRetur(db::Database& db, const QString& po) {
    return sales::poMarkedRetur(db, exportBook().tables, po);
}

QVariant exportLineNumberOf(db::Database& db, qint64 orderItemSeqId) {
    return sales::lineNumberOf(db, exportBook().tables, orderItemSeqId);
}

} // namespace exporting
