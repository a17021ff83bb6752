#include "inventory/StockAdjust.h"

#include "masterdata/StockBook.h"
#include "util/Numbers.h"

namespace inventory {

std::optional<AdjustView> adjustView(db::Database& db, const QString& productId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT ProductID, jenis, Panjang, Color, Quantity, Grup, EksIm FROM SProduct "
                       "WHERE ProductID = ?"),
        {productId});
    if (r.empty()) return std::nullopt;
    AdjustView v;
    v.jenis = r.at(0, 1).toString();
    v.panjang = r.at(0, 2).toString();
    v.color = r.at(0, 3).toString();
    v.quantity = r.at(0, 4);
    v.grup = r.at(0, 5).toString();
    v.eksIm = r.at(0, 6);
    return v;
}

QString localOrExport(const QVariant& eksIm) {
    return eksIm.toString().trimmed() == QLatin1String("0") ? QStringLiteral("Lokal")
                                                            : QStringLiteral("Ekspor");
}

void adjustStock(db::Database& db, const QString& productId, double quantity, const QString& direction,
                 const QString& remark, const QDateTime& now) {
    const double moved = util::roundQuantity(quantity);
    db.transact([&] {
        // The stock first: an unknown product stops the posting before the log row.
        const bool reduce = direction == kReduce;
        masterdata::StockBook(db).adjusted(productId, moved, reduce);
        db.exec(
            QStringLiteral("INSERT INTO SProductAdjust (ProductID, Quantity, Tanggal, Keterangan, Direction) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {productId, moved, now, remark, reduce ? kAdjustmentReduction : kAdjustmentIncrease});
    });
}

} // namespace inventory
