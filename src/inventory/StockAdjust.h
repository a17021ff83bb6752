#pragma once
// Hand corrections of a product's stock: a log row in SProductAdjust and the
// move of Quantity and Adjust through the stock book, in one posting.
#include "db/Database.h"

#include <QDateTime>
#include <optional>

namespace inventory {

inline const QString kReduce = QStringLiteral("Pengurangan");
inline const QString kAdd = QStringLiteral("Penambahan");

// SProductAdjust.Direction: the sign of the row's move of the stock, so that
// SUM(Quantity * Direction) is the stock change the adjustments made. Rows
// stored before the direction was recorded hold kDirectionNotRecorded.
inline constexpr int kAdjustmentIncrease = 1;
inline constexpr int kAdjustmentReduction = -1;
inline constexpr int kDirectionNotRecorded = 0;

// What the adjustment window shows of a product.
struct AdjustView {
    QString grup, jenis, panjang, color;
    QVariant quantity; // the stock now; null when it has no value
    QVariant eksIm;
};
std::optional<AdjustView> adjustView(db::Database& db, const QString& productId);

// "Lokal" for an EksIm of 0, "Ekspor" for anything else.
QString localOrExport(const QVariant& eksIm);

// Moves the stored stock by the quantity (down for "Pengurangan", up for any
// other direction), raises Adjust by it and logs it with its direction, all or
// nothing. The move
// is relative to the stock in the database at the moment of posting, so a
// delivery or receipt posted since the product was shown is kept.
// Throws masterdata::ProductNotFound for an unknown product (nothing written).
void adjustStock(db::Database& db, const QString& productId, double quantity, const QString& direction,
                 const QString& remark, const QDateTime& now);

} // namespace inventory
