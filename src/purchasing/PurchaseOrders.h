#pragma once
// The rules of the purchase order window and its line editor: the header save
// with its numbers, link row and user row; the lines; the look-ups the window
// lists. Every posting runs in one transaction: all of it is written or none.
#include "db/Database.h"
#include "db/Money.h"
#include "db/RowAsRead.h"

#include <QDate>
#include <optional>
#include <stdexcept>

namespace purchasing {

// A posting refused for a reason the user is told about; nothing was written.
class PurchaseRefused : public std::runtime_error {
public:
    enum class Reason {
        UnknownSupplier,
        RequestNumberTaken, // another order carries the typed request number
        BadPayInDays,
        NoOrderHeader, // the order the line names has no saved header
        UnknownItem,
        BadPrice,
        BadQuantity,
        BadDiscount,
        BelowReceived, // the quantity would fall below what was received
        ItemReceived,  // goods of the line were received: its item stays, it stays
    };
    // `typed`: the quantity or discount as typed, for a refusal that names it.
    explicit PurchaseRefused(Reason r, double received = 0, QString typed = {})
        : std::runtime_error("purchase posting refused"), reason_(r), received_(received),
          typed_(std::move(typed)) {}
    Reason reason() const { return reason_; }
    double received() const { return received_; }
    const QString& typed() const { return typed_; }

private:
    Reason reason_;
    double received_;
    QString typed_;
};

// The text the windows show for a refusal.
QString refusalMessage(const PurchaseRefused& r);

// The sixteen requesting divisions, in the list's order ("PUR Purchasing" ...);
// the code is the first three characters.
const QStringList& divisionEntries();

// ---- Header -----------------------------------------------------------------

struct HeaderInput {
    QString orderId;
    bool orderProposal = false; // the window's proposal: numbered at the save
    QString suppId;
    QDate orderDate; // invalid: the box is empty
    QDate shipDate;
    QString divisiCode;
    QString pbb;
    bool pbbProposal = false; // the proposal made when the division was picked
    QString kurs;
    bool immediate = false;
    QString payInDays; // as typed; empty stores nothing
    // The stored header as the window showed it (purchaseHeaderAsRead), for any
    // number but a proposal: the save is refused when another user changed or
    // removed it meanwhile, or made an order under the number.
    db::RowAsRead asRead;
};

struct HeaderSaved {
    QString orderId; // the number the order is saved under
    QString pbb;     // the request number it carries
    qint64 orgId = -1;
    bool isNew = false;
    db::RowAsRead asRead; // the header as saved
};

// The DETAIL save. A new order takes its number (when it is the proposal), its
// request number (when it is the proposal), a link row and a user row; an
// existing one gets its supplier, division, request number, currency and order
// date (an empty date box keeps the stored date). A new order with an empty
// date is dated today.
HeaderSaved savePurchaseHeader(db::Database& db, const HeaderInput& in, const QString& userId,
                               const QDate& today);

// The stored header's columns that the window shows and the save writes.
db::RowAsRead purchaseHeaderAsRead(db::Database& db, const QString& orderId);

// OK on an order without lines removes its header; one with lines stays.
bool deleteEmptyPurchase(db::Database& db, const QString& orderId);

struct StoredHeader {
    QString orderId;
    QString suppId;
    QDate orderDate;
    QDate shipDate;
    QString divisiCode;
    QString pbb;
    QString kurs;
    bool immediate = false;
    QVariant payInDays;
};
// The order as the window shows it; none when it is missing or its supplier is.
std::optional<StoredHeader> purchaseHeader(db::Database& db, const QString& orderId);
std::optional<QString> supplierCompany(db::Database& db, const QString& code);

// The order's lines as the grid lists them: OrderID, ProductID, NM_BARANG,
// UnitPrice, Quantity, SATUAN, and the line's own key LineID last (the window
// hides it); items, kinds and supplier must exist.
db::Result purchaseLines(db::Database& db, const QString& orderId);

// ---- Lines ------------------------------------------------------------------

struct Item {
    QString code;
    QString name;
    QString unit;
    db::Money price;
};
std::optional<Item> inventItem(db::Database& db, const QString& code);

struct LineInput {
    QString orderId;
    QString productId;
    QString unitPrice; // the boxes' texts
    QString quantity;
    QString discount;
    bool ppn = false;
};

struct StoredLine {
    QString productId;
    db::Money unitPrice;
    double quantity = 0;
    double discount = 0;
    bool ppn = false;
    double received = 0;
    db::RowAsRead asRead; // what the line editor shows of the line, by its key
};
// The line by its own key (an order may hold one item on several lines).
std::optional<StoredLine> purchaseLine(db::Database& db, const QVariant& lineId);

// The discount as stored: the box's number at the quantities' scale, read as
// every typed figure is, a "%" after it allowed ("5%" is 5); 0 for an empty
// box. Nothing for a text that is no such number ("2,5", "abc", "1e400").
std::optional<double> discountOf(const QString& text);

// The line editor's list: code and name of every row of the table, in code
// order, or of those whose code (or name) holds the text as typed. The table and
// columns are the opener's (plain names only; INVENT's code and name otherwise).
enum class ItemFilter { None, Code, Name };
db::Result itemList(db::Database& db, const QString& table, const QString& fields,
                    ItemFilter filter = ItemFilter::None, const QString& text = {});

void addPurchaseLine(db::Database& db, const LineInput& in);
// Changes the order's line `lineId`. Throws db::RowChangedMeanwhile, writing
// nothing, when the order no longer has the line or, with the line as the
// editor read it, when another user changed it meanwhile.
void changePurchaseLine(db::Database& db, const QVariant& lineId, const LineInput& in,
                        const db::RowAsRead& asRead = {});
// The line as the order's list showed it: a delete compares it with what is stored.
struct ListedLine {
    QVariant unitPrice, quantity;
};
// Removes the line `lineId`; false when it is no longer there. With the line as
// listed: throws db::RowChangedMeanwhile, removing nothing, when another user
// changed it since.
bool removePurchaseLine(db::Database& db, const QVariant& lineId,
                        const std::optional<ListedLine>& listed = std::nullopt);

// ---- Browser ------------------------------------------------------------------

// At most 100 orders, newest first: OrderID, SuppID, Pbb, COMPANY.
db::Result recentPurchaseOrders(db::Database& db);
enum class PoSearch { ByNumber, BySupplier };
// At most 100 lines, newest order first: OrderID, ProductID, NM_BARANG, HARGA,
// SATUAN, COMPANY. The text is found anywhere, as typed.
db::Result searchPurchaseLines(db::Database& db, PoSearch by, const QString& text);
db::Result searchPurchaseLinesOn(db::Database& db, const QDate& day);

// ---- Recap --------------------------------------------------------------------

// Every Qty_Print above 0 back to 0.
void clearRecapSums(db::Database& db);
// In one posting: the earlier sums cleared, then each item's ordered quantity
// on the orders dated within [from, to] stored in Qty_Print. `progress` gets
// (done, of). Returns the number of items.
int storeRecapSums(db::Database& db, const QDate& from, const QDate& to,
                   const std::function<void(int, int)>& progress = {});

} // namespace purchasing
