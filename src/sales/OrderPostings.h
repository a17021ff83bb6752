#pragma once
// The postings of the domestic order window and its line editor. Each runs in
// one transaction: the header with its link row, return mark and user hand-over;
// a line with its number, its log and its QuantityInOrder move; a removal or a
// cancel with its log. Either all of it is written or none of it.
#include "db/Database.h"
#include "db/RowAsRead.h"
#include "sales/OrderQueries.h"

#include <QDateTime>
#include <optional>
#include <stdexcept>
#include <vector>

namespace sales {

// A posting refused for a reason the user is told about (nothing was written).
class PostingRefused : public std::runtime_error {
public:
    enum class Reason {
        UnknownCustomer,
        UnknownProduct,
        DuplicateProduct, // the PO already has a line of this product
        LineDelivered,    // a delivery order took some of the line meanwhile
        LineNotFound,
        NoLinesForPo,
        NoOrderHeader, // the order the line names has no saved header
        BadQuantity,   // a line's quantity is not a whole number above 0
        LineReady,     // ready rows wait for the line: its product stays, its quantity covers them
    };
    explicit PostingRefused(Reason r) : std::runtime_error("posting refused"), reason_(r) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// Who posts and when: the user ID is stored in upper case.
struct PostingUser {
    QString userId;
    QDateTime now;
};

// ---- The order books ----------------------------------------------------------

// What the postings need to know of an order book besides its tables: the
// domestic orders and the export orders post alike but for these steps.
struct OrderBook {
    OrderTables tables;
    // The link row's Type as the SQL writes it (a fixed text, never user input).
    QString orgType;
    // The number a proposal is saved under; inside the posting.
    QString (*numberForNewOrder)(db::Database& db, const QString& typed) = nullptr;
    // The next link row OrgID and the next line number; inside the posting.
    qint64 (*nextOrgId)(db::Database& db) = nullptr;
    qint64 (*nextLineNumber)(db::Database& db) = nullptr;
    // On a server: numbers a line already inserted (without a number) as the
    // posting's last step, so the shared counter is held only for the commit;
    // returns the number. Null where the book numbers the line before the insert.
    qint64 (*numberLineLast)(db::Database& db, qint64 orderItemSeqId) = nullptr;
    // A partly delivered line may still change its quantity (not below what is
    // delivered); otherwise any delivery protects the line.
    bool deliveredLinesChange = false;
    // A cancel needs lines of the order itself; otherwise lines of its PO.
    bool cancelNeedsOrderLines = false;
    // Stock made ready for a line and not yet shipped (export): how much, and the
    // step that gives it back to the warehouse (returns what it gave back).
    // Null where the book has no such stock.
    double (*readyQuantity)(db::Database& db, qint64 orderItemSeqId) = nullptr;
    double (*giveBackReady)(db::Database& db, qint64 orderItemSeqId) = nullptr;
};
const OrderBook& domesticBook();

// ---- Quantities and what a line books ---------------------------------------------

// Thread is ordered, delivered and packed in whole cones: a quantity a line, a
// D.O line or a ready row takes is a whole number above 0.
bool isWholeQuantity(double q);
// The refusal of such a quantity, naming the line by its product (a PO has
// one line of a product).
QString wholeQuantityRefusal(const QString& productId);

// An order line that books stock holds what is still open on it (ordered less
// delivered, never below 0) in its product's QuantityInOrder. These steps keep
// it so, inside the caller's posting; a product that no longer exists has
// nothing to lower.
double bookedQuantity(double ordered, double delivered);
void bookLine(db::Database& db, const QString& productId, double booked);
void releaseBooking(db::Database& db, const QString& productId, double booked);
void moveBooking(db::Database& db, const QString& oldProductId, double oldBooked, const QString& newProductId,
                 double newBooked);
// A D.O's quantity taken on an open domestic line (SOrderItem): its delivered
// quantity raised, the line closed once it holds the ordered quantity. Checked
// in the statement itself, so a line another D.O closed or took from meanwhile
// changes nothing: false then.
bool deliverOnLine(db::Database& db, qint64 orderItemSeqId, double qty);

// ---- Header -----------------------------------------------------------------

struct HeaderInput {
    QString orderId; // the box's number: an existing order, or the proposal for a new one
    // The number is the window's proposal, not yet saved: the order is new and
    // takes the next number of the proposal's day series at the save.
    bool proposal = false;
    QString po;
    QDateTime orderDate; // the picker's value
    QString kdCust;
    QString divisi;
    QString pbb;
    bool retur = false;
};

// The header of an order as its window shows it, read by its number, kept to be
// compared by the window's next posting on it: its PO, date, division, request
// number and customer (the link row's PersonID; the link row itself is new at
// every save, so another clerk's save that changed nothing is no change).
db::RowAsRead headerAsShown(db::Database& db, const OrderTables& t, const QString& orderId);
// What that read holds, for the window to show; nothing when no header was there.
std::optional<OrderHeader> shownHeader(const db::RowAsRead& header);

struct HeaderSaved {
    QString orderId; // the number the order was saved under
    qint64 orgId = 0;
    bool isNew = false;
};

// Saves the header. A proposal becomes a new order numbered from its day's
// series at this moment (the next free number when another user saved first);
// any other number is rewritten when it exists and added as typed when not.
// Every save adds a link row. Throws PostingRefused (UnknownCustomer) or db::Error.
// asRead: the header as the window showed it (headerAsShown, under this number;
// unset where no window showed one; not looked at for a proposal): a header no
// longer so throws db::RowChangedMeanwhile: changed, removed (a header another
// clerk cancelled is never made again), or made meanwhile under a number read
// as free.
HeaderSaved saveOrderHeader(db::Database& db, const HeaderInput& in, const PostingUser& user,
                            const db::RowAsRead& asRead = {});
HeaderSaved saveOrderHeader(db::Database& db, const OrderBook& book, const HeaderInput& in,
                            const PostingUser& user, const db::RowAsRead& asRead = {});

// OK on an order without lines drops its header; a header that has lines stays,
// and so does one that is no longer as the window read it (asRead, when set):
// another clerk is working on it.
bool deleteEmptyHeader(db::Database& db, const QString& orderId, const db::RowAsRead& asRead = {});
bool deleteEmptyHeader(db::Database& db, const OrderTables& t, const QString& orderId,
                       const db::RowAsRead& asRead = {});

// ---- Lines ------------------------------------------------------------------

struct LineInput {
    QString orderId;
    int type = 1; // 1 sales line
    QString productId;
    double quantity = 0;
    QDate estDeliveryDate;
    QString partId;
    QString shippingInstructions;
    QString itemDescription;
    QString comment;
    QString po; // the order's customer PO
};

struct LineAdded {
    qint64 orderItemSeqId = 0;
    qint64 lineNumber = 0; // ProductFeatureId
};

// A new line: refused when its order has no saved header, the quantity is not
// a whole number above 0, the product is unknown or the PO already has a line of that
// product; QuantityInOrder of the product grows by the quantity. header: the
// order's header as its window shows it (headerAsShown), when set: a header
// changed or removed meanwhile throws db::RowChangedMeanwhile, so no line goes
// to an order another clerk cancelled or made again under its number.
LineAdded addOrderLine(db::Database& db, const LineInput& in, const db::RowAsRead& header = {});
LineAdded addOrderLine(db::Database& db, const OrderBook& book, const LineInput& in,
                       const db::RowAsRead& header = {});

// The line as stored, for the editor.
struct StoredLine {
    qint64 orderItemSeqId = 0;
    QString orderId;
    QString productId;
    qint64 lineNumber = 0;
    QString partId;
    double quantity = 0;
    double delivered = 0;
    QDateTime estDeliveryDate;
    QString shippingInstructions;
    QString itemDescription;
    QString comment;
    QString po;
};
std::optional<StoredLine> storedLine(db::Database& db, qint64 orderItemSeqId);

// A line as an editor shows it (of the caller's fixed table), kept to be
// compared by the editor's save: what the editor shows and the save writes. Its
// deliveries are not among them: the postings check those themselves.
db::RowAsRead lineAsShown(db::Database& db, const QString& table, qint64 orderItemSeqId);
// What that read holds (delivered left 0); nothing when the line was not there.
std::optional<StoredLine> shownLine(const db::RowAsRead& line);
// A line as a grid lists it: read now by its key and compared with the grid's
// product and quantity. AsRead: `read` holds it for the removal to compare.
db::RowAsRead::Now lineAsListed(db::Database& db, const QString& table, qint64 orderItemSeqId,
                                const QVariant& product, const QVariant& quantity, db::RowAsRead& read);

// The same two steps on a table of the same columns (the export lines'
// SOrderItemEXP); the table is the caller's fixed name, never user text.
std::optional<StoredLine> storedLineIn(db::Database& db, const QString& table, qint64 orderItemSeqId);
// Inserts the line under its line number (ProductFeatureId); returns its OrderItemSeqID.
qint64 insertOrderLine(db::Database& db, const QString& table, const LineInput& in,
                       const QVariant& lineNumber);

// A changed line: the edit log first (the values before and after), then the
// row, then QuantityInOrder moves from the old product and quantity to the new.
// The line stays on its own order and PO (in.orderId and in.po are not written:
// a window may list lines of several orders of one PO). Refused when the
// product is unknown, the quantity is not a whole number above 0, the line's
// order has no saved header or a delivery order has taken some of the
// line since the editor opened; with stock made ready for the line (LineReady)
// when the product changes or the quantity falls below delivered plus ready.
// kdCust: the order window's customer code. asRead: the line as the editor
// showed it (lineAsShown), when set: changed or removed meanwhile throws
// db::RowChangedMeanwhile.
void changeOrderLine(db::Database& db, qint64 orderItemSeqId, const LineInput& in, const QString& kdCust,
                     const PostingUser& user, const db::RowAsRead& asRead = {});
void changeOrderLine(db::Database& db, const OrderBook& book, qint64 orderItemSeqId, const LineInput& in,
                     const QString& kdCust, const PostingUser& user, const db::RowAsRead& asRead = {});

// CANCEL in the editor of an existing line marks it protected. asRead: the
// line as the editor showed it (lineAsShown), when set: a line changed or
// removed meanwhile is left as the other clerk saved it (false: nothing written).
bool protectOrderLine(db::Database& db, qint64 orderItemSeqId, const db::RowAsRead& asRead = {});

// Holds a line until the posting ends, its order's header first (on a server;
// SQLite's writer holds the whole file): every posting that decides from a
// line takes the header before the line, so two clerks' postings on one order
// run one after the other instead of deadlocking or both passing. Inside the
// posting's transaction, before anything of the line is read. Several lines
// (a D.O's): their headers in key order, then the lines in key order.
void holdLine(db::Database& db, const OrderTables& t, qint64 orderItemSeqId);
void holdLines(db::Database& db, const OrderTables& t, const std::vector<qint64>& orderItemSeqIds);

// ---- Protection, removal, cancel ----------------------------------------------

struct DeliveryCheck {
    enum class State { Free, Protected, NoDeliveryOrder } state = State::Free;
    bool fullOrder = false; // the latest D.O delivered exactly what the line has delivered
    QString deliverableId;  // the latest D.O of the PO and product
    QDateTime printed;      // its TglCetak
};
// Whether a line may still be changed or removed: free while nothing of it is
// delivered; otherwise the latest D.O of its PO and product describes why not.
DeliveryCheck deliveredLineCheck(db::Database& db, qint64 orderItemSeqId);

// Removes a free line: its open quantity leaves QuantityInOrder, a delete log
// row is written, stock made ready for it goes back to the warehouse. False
// (nothing removed) when the line is gone already. Refused (LineDelivered) when
// a delivery took some of it meanwhile. asRead: the line as the window listed it
// (lineAsListed), when set: changed or removed meanwhile throws
// db::RowChangedMeanwhile.
struct LineRemoval {
    bool removed = false;
    double readyGivenBack = 0; // cones of ready rows given back
};
bool removeOrderLine(db::Database& db, qint64 orderItemSeqId, const QString& kdCust, const PostingUser& user,
                     const db::RowAsRead& asRead = {});
LineRemoval removeOrderLine(db::Database& db, const OrderBook& book, qint64 orderItemSeqId,
                            const QString& kdCust, const PostingUser& user, const db::RowAsRead& asRead = {});

struct CancelInput {
    QString orderId;
    QDateTime orderDate;
    QString po;
    QString kdCust;
};
// Cancels an order: a cancel log row, then the header and every line of the
// order go; each line takes only what is still open (ordered less delivered)
// off QuantityInOrder, and stock made ready for it goes back to the warehouse
// (returned: the cones given back). Refused (NoLinesForPo) when the PO has no lines.
// asRead: the header as the window showed it (headerAsShown), when set: changed
// or removed meanwhile throws db::RowChangedMeanwhile and nothing is cancelled.
void cancelOrder(db::Database& db, const CancelInput& in, const PostingUser& user,
                 const db::RowAsRead& asRead = {});
double cancelOrder(db::Database& db, const OrderBook& book, const CancelInput& in, const PostingUser& user,
                   const db::RowAsRead& asRead = {});

} // namespace sales
