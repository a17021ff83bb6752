#pragma once
// The purchasing department's year: suppliers, purchased goods, purchase
// orders raised through the purchase order rules, their goods received in one
// or two receipts, and the stock variances booked against the goods.
#include "Options.h"
#include "db/Database.h"

#include <random>
#include <utility>
#include <vector>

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
// stays the same. Its postings go day by day among the rest of the year's
// work, inside the caller's transaction.
class PurchasingYear {
public:
    PurchasingYear(db::Database& db, const Options& o);
    // The suppliers and purchased goods, and the plan of the orders.
    void writeMasters();
    // The postings of the range's day `day` (0 its first).
    void postDay(int day);
    const PurchasingMade& made() const { return made_; }

private:
    struct Receipt {
        int day;
        QString orderId;
        QString item;
        double quantity;
    };
    struct Order {
        int day;
        int supplier;
        int division;
        bool usd;
        std::vector<std::pair<int, double>> lines; // item, quantity
    };
    int between(int lo, int hi);
    bool chance(int percent);

    db::Database& db_;
    Options o_;
    std::mt19937_64 g_;
    int days_;
    std::vector<QString> suppliers_, items_, prices_;
    std::vector<Order> orders_;
    size_t next_ = 0;
    std::vector<Receipt> pending_;
    PurchasingMade made_;
};

// The longest supplier company and purchased-goods name the purchasing part
// makes (at ten years' volume).
QString longestSupplierCompany();
QString longestGoodsName();

} // namespace datagen
