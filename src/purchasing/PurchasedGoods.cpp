#include "purchasing/PurchasedGoods.h"

#include "db/NumberAllocator.h"
#include "util/Numbers.h"

namespace purchasing {

namespace {
const db::NumberSeries kItemCodes{QStringLiteral("INVENT"), QStringLiteral("KD_BARANG"), {}, 7, {}, {}};
struct Refused {
    VariancePost why;
};
} // namespace

std::optional<QString> proposedItemCode(db::Database& db) {
    const QString code = db::NumberAllocator::proposed(db, kItemCodes);
    if (code.size() > kItemCodes.width) return std::nullopt;
    return code;
}

std::optional<QString> nextItemCode(db::Database& db) {
    try {
        return db::NumberAllocator::next(db, kItemCodes);
    } catch (const db::Error&) {
        if (!proposedItemCode(db)) return std::nullopt;
        throw;
    }
}

const QStringList& varianceReasons() {
    static const QStringList r{QStringLiteral("Used "), QStringLiteral("Failed"),
                               QStringLiteral("Another Reason")};
    return r;
}

const QStringList& varianceDivisions() {
    static const QStringList d{QStringLiteral("Sales Marketing"), QStringLiteral("Production Control"),
                               QStringLiteral("Dyeing"),          QStringLiteral("Wending"),
                               QStringLiteral("Inspeksi"),        QStringLiteral("WareHouse")};
    return d;
}

VariancePost postVariance(db::Database& db, const Variance& v) {
    if (v.itemCode.isEmpty()) return VariancePost::NoItem;
    if (!varianceReasons().contains(v.reason)) return VariancePost::NoReason;
    const bool used = v.reason == varianceReasons().first();
    // The division box takes typed text as well as the listed divisions; only its prompt
    // (or nothing) means no division was given.
    const QString division = v.division.trimmed();
    if (used && (division.isEmpty() || division.compare(kDivisionPrompt, Qt::CaseInsensitive) == 0))
        return VariancePost::NoDivision;
    const auto q = util::readQuantity(v.quantity);
    if (!q || *q == 0) return VariancePost::BadQuantity;
    const auto before = util::readQuantity(util::valueText(v.quantityBefore));
    try {
        db.transact([&] {
            db.exec(QStringLiteral(
                        "INSERT INTO PurchaseVariant (KD_BARANG, ActionDate, QTYAwal, Qty, Reason, divisi, "
                        "Comment) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {v.itemCode, v.actionDate, before ? QVariant(*before) : QVariant(), *q, v.reason,
                     used ? division : QString(), v.comment});
            // Relative: a variance recorded meanwhile by another user is not lost.
            if (db.exec(QStringLiteral("UPDATE INVENT SET Qty = %1 WHERE KD_BARANG = ?")
                            .arg(db.roundedQuantity(QStringLiteral("COALESCE(Qty, 0) - ?"))),
                        {*q, v.itemCode}) != 1)
                throw Refused{VariancePost::NoItem};
        });
    } catch (const Refused& r) {
        return r.why;
    }
    return VariancePost::Posted;
}

} // namespace purchasing
