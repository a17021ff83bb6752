#include "masterdata/Products.h"

#include "db/NumberAllocator.h"

namespace masterdata {

namespace {
const db::NumberSeries kFeatureKeys{
    QStringLiteral("SProduct"), QStringLiteral("ProductFeatureID"), {}, 0, {}, {}};
}

qint64 nextProductFeatureId(db::Database& db) {
    return db::NumberAllocator::nextValue(db, kFeatureKeys);
}

qint64 proposedProductFeatureId(db::Database& db) {
    return db::NumberAllocator::proposed(db, kFeatureKeys).toLongLong();
}

} // namespace masterdata
