// The orders of a generated year: their days, customers and lines, and the
// postings of the order window that enter them.
#include "private/Generator_p.h"

#include "sales/OrderPostings.h"
#include "sales/SalesNumbers.h"
#include "util/DateKeys.h"

namespace datagen::detail {

namespace {

constexpr int kMaxLinesPerOrder = 8;
constexpr int kOrdersPerDay = 999; // a day's order numbers end at -999
// Orders the export division enters in the order window (numbered "EXP/"):
// bonded-zone garment makers who buy for export.
constexpr double kExportDivisionShare = 0.05;
// The sales division's rights level: its orders are numbered "SO/"; the export
// division's (production control's level) "EXP/".
const QString kSalesLevel = QStringLiteral("12");
const QString kExportLevel = QStringLiteral("1");
const QString kExportClerk = QStringLiteral("EKO");
const char* const kDivisiCodes[] = {"", "", "", "", "PROD", "GDG", "QC"};

} // namespace

void Generator::planOrders() {
    // Fewer orders come in on Saturdays and hardly any on Sundays.
    std::vector<double> dayWeights;
    for (int d = 0; d < days_; ++d) {
        const int wd = date(d).dayOfWeek();
        dayWeights.push_back(wd == 7 ? 0.05 : wd == 6 ? 0.5 : 1.0);
    }
    const Weighted dayPick(dayWeights);
    std::vector<int> perDay(size_t(days_), 0);
    const qint64 room = qint64(days_) * kOrdersPerDay;
    if (v_.orders > room) {
        made_.notes << QStringLiteral(
                           "%1 orders asked, but the dates (%2 days) give room for %3 order numbers")
                           .arg(v_.orders)
                           .arg(days_)
                           .arg(room);
        v_.orders = int(room);
    }
    std::vector<int> orderDays;
    for (int i = 0; i < v_.orders; ++i) {
        int d = int(dayPick.pick(rng_));
        while (perDay[size_t(d)] >= kOrdersPerDay) // the day's numbers are used up: the next day
            d = (d + 1) % days_;
        ++perDay[size_t(d)];
        orderDays.push_back(d);
    }
    std::sort(orderDays.begin(), orderDays.end());

    // Big customers order more (a long tail); retired ones order nothing.
    std::vector<double> custWeights;
    std::vector<size_t> rank(customers_.size());
    for (size_t i = 0; i < rank.size(); ++i)
        rank[i] = i;
    rng_.shuffle(rank);
    custWeights.resize(customers_.size());
    for (size_t i = 0; i < rank.size(); ++i)
        custWeights[rank[i]] = customers_[rank[i]].status > 0 ? 1.0 / std::pow(double(i + 1), 0.9) : 0.0;
    const Weighted custPick(custWeights);
    std::vector<double> prodWeights(products_.size());
    std::vector<size_t> prank(products_.size());
    for (size_t i = 0; i < prank.size(); ++i)
        prank[i] = i;
    rng_.shuffle(prank);
    for (size_t i = 0; i < prank.size(); ++i)
        prodWeights[prank[i]] = 1.0 / std::pow(double(i + 1), 0.7);
    const Weighted prodPick(prodWeights);

    // Lines per order: one each, the rest spread at random.
    const int perOrder = std::min(kMaxLinesPerOrder, int(products_.size()));
    const qint64 maxLines = qint64(v_.orders) * perOrder;
    if (v_.orderLines > maxLines) {
        made_.notes << QStringLiteral("%1 order lines asked, but %2 orders of at most %3 lines hold %4")
                           .arg(v_.orderLines)
                           .arg(v_.orders)
                           .arg(perOrder)
                           .arg(maxLines);
        v_.orderLines = int(maxLines);
    }
    std::vector<int> counts(size_t(v_.orders), 1);
    for (int extra = v_.orderLines - v_.orders; extra > 0;) {
        const size_t o = rng_.index(counts.size());
        if (counts[o] >= perOrder) continue;
        ++counts[o];
        --extra;
    }

    for (int i = 0; i < v_.orders; ++i) {
        Order o;
        o.day = orderDays[size_t(i)];
        o.time = rng_.workingTime();
        o.customer = int(custPick.pick(rng_));
        Customer& cu = customers_[size_t(o.customer)];
        o.po = QStringLiteral("%1/%2/%3")
                   .arg(cu.kdCust, util::yymm(date(o.day)))
                   .arg(++cu.poCount, 4, 10, QLatin1Char('0'));
        o.divisi = QLatin1String(kDivisiCodes[rng_.index(std::size(kDivisiCodes))]);
        o.user = QLatin1String(kSalesUsers[rng_.index(std::size(kSalesUsers))]);
        if (rng_.chance(kExportDivisionShare)) {
            o.exportDivision = true;
            o.user = kExportClerk;
        }
        o.firstLine = int(lines_.size());
        o.lineCount = counts[size_t(i)];
        std::vector<int> chosen; // one line per product within an order
        while (int(chosen.size()) < o.lineCount) {
            const int p = int(prodPick.pick(rng_));
            if (std::find(chosen.begin(), chosen.end(), p) != chosen.end()) continue;
            chosen.push_back(p);
            Line l;
            l.order = i;
            l.product = p;
            l.qty = tens(10.0 * std::exp(rng_.real(std::log(6.0), std::log(250.0))));
            l.estDays = rng_.between(14, 45);
            lines_.push_back(l);
        }
        orders_.push_back(o);
    }
}

void Generator::postOrder(int oi) {
    Order& o = orders_[size_t(oi)];
    const Customer& cu = customers_[size_t(o.customer)];
    const QDateTime when = at(o.day, o.time);
    // The clerk in the order window (the export division's clerk too, numbered
    // from its own level's series): the header's and the lines' postings.
    posting([&] {
        sales::HeaderInput h;
        h.orderId =
            sales::proposedSalesOrderNumber(db_, o.exportDivision ? kExportLevel : kSalesLevel, date(o.day));
        h.proposal = true;
        h.po = o.po;
        h.orderDate = when;
        h.kdCust = cu.kdCust;
        h.divisi = o.divisi;
        const QString orderId = sales::saveOrderHeader(db_, h, {o.user, when}).orderId;
        for (int li = o.firstLine; li < o.firstLine + o.lineCount; ++li) {
            Line& l = lines_[size_t(li)];
            sales::LineInput in;
            in.orderId = orderId;
            in.productId = products_[size_t(l.product)].id;
            in.quantity = l.qty;
            in.estDeliveryDate = date(o.day).addDays(l.estDays);
            in.comment = o.divisi;
            in.po = o.po;
            l.seqId = sales::addOrderLine(db_, in).orderItemSeqId;
        }
    });
    ++made_.made.orders;
    if (o.exportDivision) ++made_.exportDivisionOrders;
    made_.made.orderLines += o.lineCount;
}

} // namespace datagen::detail
