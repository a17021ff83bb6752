#pragma once
// Goods receipts: quantities of purchase-order lines received, filed as
// PurchaseMasuk rows under a receipt number mmyy-NNNNN whose counter (NoUrut)
// runs on across months and years.
//
// The number is taken under the series' lock when the receipt's first line is
// saved, in the same posting, and then kept for its further lines. The
// over-receipt test and the raise of the line's received total are one
// statement, so two users receiving one line at once can never take it past
// the ordered quantity.
#include "db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <optional>

namespace purchasing {

// "0126-00458"
QString goodsReceiptNumber(const QDate& day, qint64 counter);
// The number the window shows before the first line is saved (no lock).
QString proposedGoodsReceipt(db::Database& db, const QDate& day);
constexpr qint64 kLastGoodsCounter = 99999;

// The header labels of a purchase order (supplier company by inner join).
struct PurchaseHeader {
    QString supplierCompany;
    QString kurs;
    QVariant payInDays;
    QString divisiCode;
    QString pbb;
    QVariant orderDate;
    QVariant shipDate;
    bool immediate = false;
};
std::optional<PurchaseHeader> receiptOrderHeader(db::Database& db, const QString& orderId);
// "Rupiah", "USD", "Yen" for Kurs 1, 2, 3; empty otherwise.
QString currencyName(const QString& kurs);
// "Rp. ", "$ ", "Yen " for the currency names; empty otherwise.
QString currencyPrefix(const QString& currencyName);
// The division's name for a Purchase.DivisiCode; nothing for a code outside the list.
std::optional<QString> divisionName(const QString& code);

// The lines of a purchase order as the receipt window lists them, each at the price of the
// order line (UnitPrice): after the order number changes OrderID, ProductID, NM_BARANG,
// UnitPrice, Quantity, SATUAN, Masuk, Finish; when the window is activated the first six.
// The line's own key, LineID, comes last in both (the windows hide it).
enum class GoodsLineList { AfterChange, OnActivate };
db::Result goodsOrderLines(db::Database& db, const QString& orderId,
                           GoodsLineList list = GoodsLineList::AfterChange);

// What the receipt-line dialog shows of one line: the line `lineId` when one is
// given, else the order's first line of the item.
struct ReceiptLineInfo {
    bool itemFound = false;
    bool lineFound = false;
    QString code, name, unit;
    QVariant price; // the line's price, or the item's when the line is not found
    QVariant ordered, discount, received;
    bool tax = false;
};
ReceiptLineInfo receiptLineInfo(db::Database& db, const QString& orderId, const QString& productId,
                                const QVariant& lineId = {});

struct GoodsLine {
    QString keptReceipt; // the receipt's number once its first line is saved; empty before
    QDate day;
    QDateTime now;
    QString orderId;
    QString productId;
    // The line picked (its LineID): the receipt goes to it alone. Without one,
    // to the first line of the item that still has room.
    QVariant lineId;
    QString quantity; // as typed
    QString noSJ, keterangan, warna, ukuran;
    QString receiver;
};

enum class GoodsSave {
    Saved,
    NoReceiver,    // the receiver's name is empty
    BadQuantity,   // not a number, or below 0
    OverReceipt,   // more than the line has left
    LineGone,      // the purchase-order line is not there (deleted or given another item meanwhile)
    NumbersUsedUp, // counter 99999 is taken
};

struct GoodsOutcome {
    GoodsSave result = GoodsSave::Saved;
    QString receipt;     // the number the line was saved under
    double received = 0; // OverReceipt: what the line had received already
    bool finished = false; // the line received has its whole quantity now
};

// Checks the line, then in one posting: the line's received total raised only
// while it stays within the ordered quantity (finished when it reaches it),
// the receipt number when none is kept, and the PurchaseMasuk row.
GoodsOutcome receiveGoods(db::Database& db, const GoodsLine& line);

enum class LineDelete { Deleted, HasReceipts, Gone };
// Deletes the purchase-order line (its LineID) while it has received nothing.
LineDelete deleteUnreceivedLine(db::Database& db, const QVariant& lineId);

} // namespace purchasing
