#pragma once
// Keys of new products.
#include "db/Database.h"

namespace masterdata {

// The feature-group key of a new product: 1 + the highest ProductFeatureID of
// SProduct, 1 when there is none. Taken inside the posting that adds the product,
// so two users adding products at once get different keys.
qint64 nextProductFeatureId(db::Database& db);
// The same without a lock, for showing before the save.
qint64 proposedProductFeatureId(db::Database& db);

} // namespace masterdata
