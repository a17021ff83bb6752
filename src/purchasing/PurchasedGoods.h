#pragma once
// The purchased-goods table INVENT: the next item code of the master window and
// the stock variance that lowers an item's stock.
#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace purchasing {

// Seven digits with leading zeros, "0000001" first, after the highest numeric
// code; nothing once 9999999 is taken. Proposed shows it without a lock; next
// takes it inside the posting that adds the item.
std::optional<QString> proposedItemCode(db::Database& db);
std::optional<QString> nextItemCode(db::Database& db);

// The reasons and divisions of the variance window, as it lists them.
const QStringList& varianceReasons();   // "Used " (trailing blank), "Failed", "Another Reason"
const QStringList& varianceDivisions(); // "Sales Marketing" ... "WareHouse"
// What the division box shows until a division is chosen or typed.
inline const QString kDivisionPrompt = QStringLiteral("Pilih Divisi");

struct Variance {
    QString itemCode;
    QDate actionDate;
    QVariant quantityBefore; // as shown when the window opened
    QString quantity;        // as typed
    QString reason;
    QString division;
    QString comment;
};

enum class VariancePost {
    Posted,
    NoItem,      // the item is not in INVENT (or was deleted meanwhile)
    NoReason,    // none of the three reasons
    NoDivision,  // "Used " with no division chosen or typed
    BadQuantity, // not a number, or 0
};

// In one posting: the PurchaseVariant row and the item's stock lowered by the
// quantity (a negative quantity raises it), as one relative update.
VariancePost postVariance(db::Database& db, const Variance& v);

} // namespace purchasing
