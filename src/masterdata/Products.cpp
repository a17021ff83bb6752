#include "masterdata/Products.h"

#include "db/NumberAllocator.h"

#include <algorithm>

namespace masterdata {

namespace {
const db::NumberSeries kFeatureKeys{
    QStringLiteral("SProduct"), QStringLiteral("ProductFeatureID"), {}, 0, {}, {}};
}

// Purchased goods take their feature keys from the same series without adding a
// product, so the next key must lie above theirs too, or two purchased goods (or
// one and the next product) would share a feature group.
static qint64 highestPurchasedGoodsKey(db::Database& db) {
    return db.value(QStringLiteral("SELECT MAX(ProductFeatureId) FROM INVENT")).toLongLong();
}

qint64 nextProductFeatureId(db::Database& db) {
    return std::max(db::NumberAllocator::nextValue(db, kFeatureKeys), highestPurchasedGoodsKey(db) + 1);
}

qint64 proposedProductFeatureId(db::Database& db) {
    return std::max(db::NumberAllocator::proposed(db, kFeatureKeys).toLongLong(),
                    highestPurchasedGoodsKey(db) + 1);
}

} // namespace masterdata
