#pragma once
// The export orders: their own number series ("EXP/" + yymmdd + "-" + three
// digits over SOrderEXP), their own organisation rows and their own lines.
// The postings share the domestic order types and refusals; each runs in one
// transaction, and QuantityInOrder moves only through the stock book.
#include "db/Database.h"
#include "db/NumberAllocator.h"
#include "sales/OrderPostings.h"
#include "sales/OrderQueries.h"

#include <QDate>
#include <optional>

namespace exporting {

using sales::CancelInput;
using sales::HeaderInput;
using sales::HeaderSaved;
using sales::LineAdded;
using sales::LineInput;
using sales::LineLookup;
using sales::OrderBook;
using sales::OrderHeader;
using sales::PostingRefused;
using sales::PostingUser;
using sales::StoredLine;

// The export orders' tables and the steps in which their postings differ.
const OrderBook& exportBook();

// ---- Numbers --------------------------------------------------------------------

db::NumberSeries exportOrderSeries(const QDate& day);
// The number a new export order window shows (no lock; the save may take a later one).
QString proposedExportOrderNumber(db::Database& db, const QDate& day);
// Inside the posting: the day's highest number (as a number) plus one.
QString nextExportOrderNumber(db::Database& db, const QDate& day);
// 1 + the highest SOrganizationEXP.OrgID, 0 for the first row. Inside the posting.
qint64 nextExportOrgId(db::Database& db);
// 1 + the highest line number of SOrderItemEXP. Inside the posting.
qint64 nextExportLineNumber(db::Database& db);

// ---- Header ---------------------------------------------------------------------

// Saves the header with a fresh organisation row; a proposal takes its day's
// next number now (the user is told by the window when it differs). An unknown
// customer code is refused and nothing is written.
HeaderSaved saveExportHeader(db::Database& db, const HeaderInput& in, const PostingUser& user);
// OK on an order without lines drops its header.
bool deleteEmptyExportHeader(db::Database& db, const QString& orderId);

// ---- Lines ----------------------------------------------------------------------

// Refused when the header is not saved, the quantity is not above 0, the
// product is unknown or the PO already has a line of the product.
LineAdded addExportLine(db::Database& db, const LineInput& in);
std::optional<StoredLine> storedExportLine(db::Database& db, qint64 orderItemSeqId);
// Log row, line and QuantityInOrder in one step. The quantity may not fall below
// what has been delivered (BadQuantity), nor may a delivered line change product;
// with ready rows waiting (LineReady) it keeps its product and covers them.
void changeExportLine(db::Database& db, qint64 orderItemSeqId, const LineInput& in, const QString& kdCust,
                      const PostingUser& user);
// Removes a line without deliveries (LineDelivered otherwise): its open quantity
// leaves QuantityInOrder, its ready rows go back to the warehouse and a delete
// log row is written. False when it is gone.
bool removeExportLine(db::Database& db, qint64 orderItemSeqId, const QString& kdCust,
                      const PostingUser& user);
// Cancels the order of in.orderId: refused (NoLinesForPo) when that order has no
// lines; each line takes its open quantity off QuantityInOrder and gives its
// ready rows back to the warehouse.
void cancelExportOrder(db::Database& db, const CancelInput& in, const PostingUser& user);

// ---- What the window reads -----------------------------------------------------------

// The same column positions as the domestic grid (sales::kLine... constants).
db::Result exportOrderLines(db::Database& db, LineLookup how, const QString& key);
std::optional<OrderHeader> exportOrderHeader(db::Database& db, const QString& orderId);
// Some export line of another order carries the PO.
bool exportPoInUse(db::Database& db, const QString& po, const QString& exceptOrderId = {});
bool exportPoMarkedRetur(db::Database& db, const QString& po);
QVariant exportLineNumberOf(db::Database& db, qint64 orderItemSeqId);

} // namespace exporting
