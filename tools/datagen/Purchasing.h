#pragma once
// The purchasing department's year: suppliers, purchased goods, purchase
// orders raised through the purchase order rules, their goods received in one
// or two receipts, and the stock variances booked against the goods.
#include "Options.h"
#include "db/Database.h"

#include <functional>

namespace datagen {

struct PurchasingMade {
    int suppliers = 0;
    int items = 0;
    int orders = 0;
    int orderLines = 0;
    int receipts = 0; // goods receipt lines
    int variances = 0;
};

// Scale 1 is one year: 30 suppliers, 300 purchased goods, 1,500 purchase
// orders. Runs its own random series, so what the rest of the generator makes
// stays the same. `progress` gets (done, of) after each month.
PurchasingMade generatePurchasing(db::Database& db, const Options& o,
                                  const std::function<void(qint64, qint64)>& progress = {});

// The longest supplier company and purchased-goods name the purchasing part
// makes (at ten years' volume).
QString longestSupplierCompany();
QString longestGoodsName();

} // namespace datagen
