#pragma once
// Orders of the second order screen: the "SB/" series (the day and a
// three-digit counter), the header with its customer link, lines that book no
// stock, removing a line and cancelling a whole order. The screen also edits
// orders of other series ("SO/"): their lines book their open quantity in
// QuantityInOrder by the order postings' rule, whichever screen writes them.
//
// The lines' feature keys (ProductFeatureId) come from the same counter as the
// domestic order lines, so the two kinds of line never share a key.
#include "db/Database.h"
#include "db/Money.h"
#include "db/NumberAllocator.h"
#include "sales/OrderPostings.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <stdexcept>

namespace invoicing {

// "SB/" + yymmdd + "-" + 001 .. 999.
db::NumberSeries sbOrderSeries(const QDate& day);
bool isSbOrderNumber(const QString& orderId);
// Whether lines of the order book their open quantity in QuantityInOrder: all but "SB/".
bool lineBooksStock(const QString& orderId);
// The number the screen shows; empty when the day's 999 numbers are used up.
QString proposedSbOrderNumber(db::Database& db, const QDate& day);

class SbOrderRefused : public std::runtime_error {
public:
    enum class Reason {
        NumbersUsedUp,   // the day already has 999 orders
        UnknownCustomer, // no customer with the code
        NoOrderHeader,   // a line for an order whose header is not saved
        UnknownProduct,
        BadQuantity,     // not a whole number above 0, or below what is already delivered
        LineNotFound,    // another user removed it meanwhile
        LineDelivered,   // a delivery order took some of the line
        NothingToCancel, // the order has neither header nor lines
        OrderDelivered,  // a line of the order has deliveries
    };
    explicit SbOrderRefused(Reason r) : std::runtime_error("second-screen order refused"), reason_(r) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

struct SbHeaderInput {
    QString orderId;
    // The number is the screen's proposal: the order is new and takes the next
    // free number of the proposal's day at the save.
    bool proposal = false;
    QString po;
    QDate orderDate;
    QString kdCust;
    QString divisi;
    QString pbb;
};

// Saves the header and a fresh customer link in one transaction; an existing
// order is rewritten (its UserEntry stays). asRead: the header as the screen
// showed it (sales::headerAsShown), when set and the number is no proposal: a
// header changed, removed or made meanwhile throws db::RowChangedMeanwhile.
sales::HeaderSaved saveSbOrderHeader(db::Database& db, const SbHeaderInput& in,
                                     const sales::PostingUser& user, const db::RowAsRead& asRead = {});

// Whether another order than `exceptOrderId` has a line with this PO.
bool poUsedByOtherOrder(db::Database& db, const QString& po, const QString& exceptOrderId);

// A feature key for a new line, taken from the shared line counter (it is
// reserved: nobody else gets it, whether or not the line is saved).
qint64 drawFeatureKey(db::Database& db);

struct SbLineInput {
    QString orderId;
    QString productId;
    double quantity = 0;
    QDate estDeliveryDate;
    QString shippingInstructions;
    QString itemDescription;
    QString comment;
    QString po;
    qint64 featureKey = 0; // drawn already (FEATURE); 0: draw it at the save
};

struct SbLineAdded {
    qint64 orderItemSeqId = 0;
    qint64 featureKey = 0;
};
// A new line of type 1 with an empty part code; it books its quantity unless
// the order is of the "SB/" series. header: the order's header as the screen
// shows it, when set: changed or removed meanwhile throws db::RowChangedMeanwhile.
SbLineAdded addSbLine(db::Database& db, const SbLineInput& in, const db::RowAsRead& header = {});
// Rewrites a stored line; its feature key, part code and unit price stay.
// The quantity may not fall below what is already delivered; the booking moves
// with the line. asRead: the line as the editor showed it (sales::lineAsShown),
// when set: changed or removed meanwhile throws db::RowChangedMeanwhile.
void changeSbLine(db::Database& db, qint64 orderItemSeqId, const SbLineInput& in,
                  const db::RowAsRead& asRead = {});

// Removes a line without deliveries, releasing its booking. False when it is
// gone already. asRead: the line as the screen listed it (sales::lineAsListed).
bool removeSbLine(db::Database& db, qint64 orderItemSeqId, const db::RowAsRead& asRead = {});
// Deletes the order's header and every line of it (found by the order
// number), unless a line has deliveries; the lines' bookings are released.
// asRead: the header as the screen showed it.
void cancelSbOrder(db::Database& db, const QString& orderId, const db::RowAsRead& asRead = {});

// ---- What the screen shows --------------------------------------------------

// The lines of an order (by number) or of every order carrying a PO, with the
// customer and product: OrderID, OrderItemSeqID, ProductID, Quantity, UnitPrice,
// KD_Cust, Perusahaan, BahanBarang, Jenis, Panjang, Satuan, Color, Type,
// CorespondingPoId.
db::Result orderScreenLines(db::Database& db, const QString& orderId);
db::Result poScreenLines(db::Database& db, const QString& po);

} // namespace invoicing
