// Delivery and invoicing in a generated year: the D.O of the order lines, their
// signed copies back, the invoices with their prices, and the invoicing
// division's side records (second-screen orders, comparisons, budgets).
#include "private/Generator_p.h"

#include "delivery/DeliveryOrders.h"
#include "delivery/DeliveryPostings.h"
#include "delivery/DeliveryReturns.h"
#include "invoicing/Comparison.h"
#include "invoicing/InvoicePostings.h"
#include "invoicing/SDeliveryOrders.h"
#include "invoicing/SalesInvoices.h"
#include "invoicing/SecondScreenOrders.h"
#include "invoicing/TargetControl.h"
#include "util/DateKeys.h"

#include <QSet>

namespace datagen::detail {

namespace {

constexpr double kSplitShare = 0.12;         // delivered lines that go in two D.O
constexpr double kShortDeliveryShare = 0.05; // lines delivered only in part
// A line is ready up to kReadyDays after its order; those ready in the range's
// last kOpenDays are still open at its end.
constexpr double kReadyDays = 20;
constexpr double kOpenDays = 10;
// The signed copies of most D.O come back within two weeks.
constexpr double kDeliveryBackShare = 0.85;

} // namespace

void Generator::planDeliveries() {
    const int last = days_ - 1;
    const int wanted = v_.deliveryLines;
    const int delivered = std::min(int(lines_.size()), int(std::lround(wanted / (1.0 + kSplitShare))));
    // A line is ready some days after its order. The lines ready in the last
    // days of the range are open at its end, however many years it spans; of
    // the others some wait all along (held by the customer, waiting for
    // production), and the rest are delivered oldest first. So every year
    // delivers its share, the last one up to its final weeks.
    std::vector<double> ready(lines_.size());
    int early = 0;
    for (size_t i = 0; i < lines_.size(); ++i) {
        ready[i] = orders_[size_t(lines_[i].order)].day + rng_.real(0, kReadyDays);
        if (ready[i] <= last - kOpenDays) ++early;
    }
    const double held = early > 0 ? std::max(0.0, 1.0 - double(delivered) / double(early)) : 0.0;
    std::vector<std::pair<double, int>> byAge;
    for (size_t i = 0; i < lines_.size(); ++i)
        byAge.push_back({ready[i] + (rng_.chance(held) ? 10.0 * days_ : 0.0), int(i)});
    std::sort(byAge.begin(), byAge.end());
    std::vector<int> chosen;
    for (int i = 0; i < delivered; ++i)
        chosen.push_back(byAge[size_t(i)].second);
    // Lines delivered in two D.O make up the rest, where a line can be split.
    std::vector<int> splittable;
    for (int li : chosen)
        if (lines_[size_t(li)].qty >= 20) splittable.push_back(li);
    rng_.shuffle(splittable);
    int split = std::max(0, std::min(wanted - delivered, int(splittable.size())));
    if (delivered + split < wanted)
        made_.notes << QStringLiteral("%1 D.O lines asked; %2 order lines give %3")
                           .arg(wanted)
                           .arg(lines_.size())
                           .arg(delivered + split);
    QSet<int> twice;
    for (int i = 0; i < split; ++i)
        twice.insert(splittable[size_t(i)]);
    for (int li : chosen) {
        Line& l = lines_[size_t(li)];
        if (twice.contains(li)) {
            l.chunk[0] = std::min(l.qty - 10, tens(l.qty * rng_.real(0.3, 0.7)));
            l.chunk[1] = l.qty - l.chunk[0];
        } else if (l.qty >= 20 && rng_.chance(kShortDeliveryShare)) {
            l.chunk[0] = std::min(l.qty - 10, tens(l.qty * rng_.real(0.5, 0.9)));
        } else {
            l.chunk[0] = l.qty;
        }
    }
    // One D.O per order and wave, on the wave's day.
    for (size_t oi = 0; oi < orders_.size(); ++oi) {
        Order& o = orders_[oi];
        for (int wave = 0; wave < 2; ++wave) {
            DeliveryOrder d;
            d.order = int(oi);
            d.wave = wave;
            for (int li = o.firstLine; li < o.firstLine + o.lineCount; ++li)
                if (lines_[size_t(li)].chunk[wave] > 0) d.lines.push_back(li);
            if (d.lines.empty()) continue;
            const int after = wave == 0 ? o.day : o.waveDay[0];
            int day = after + (wave == 0 ? rng_.between(5, 25) : rng_.between(7, 20));
            if (day > last) day = rng_.between(std::min(after + 1, last), last);
            o.waveDay[wave] = day;
            d.day = day;
            d.time = rng_.workingTime();
            if (rng_.chance(kDeliveryBackShare) && day + 2 <= last)
                d.backDay = std::min(last, day + rng_.between(2, 14));
            deliveries_.push_back(d);
        }
    }
    // Opening stock covers the year's deliveries with some to spare; receipts come on top.
    for (const Line& l : lines_)
        products_[size_t(l.product)].opening += l.chunk[0] + l.chunk[1];
    for (Product& p : products_)
        p.opening = std::ceil(p.opening * rng_.real(1.05, 1.4) / 10.0) * 10.0 + 10.0 * rng_.between(0, 30);
}

void Generator::planInvoices() {
    const int last = days_ - 1;
    std::vector<int> eligible;
    for (size_t i = 0; i < deliveries_.size(); ++i)
        if (deliveries_[i].day < last) eligible.push_back(int(i));
    rng_.shuffle(eligible);
    if (int(eligible.size()) < v_.invoices)
        made_.notes << QStringLiteral("%1 invoices asked; %2 D.O can be invoiced within the dates")
                           .arg(v_.invoices)
                           .arg(eligible.size());
    eligible.resize(std::min(eligible.size(), size_t(v_.invoices)));
    for (int i : eligible) {
        DeliveryOrder& d = deliveries_[size_t(i)];
        d.invoiceDay = std::min(last, d.day + rng_.between(1, 10));
        d.invoiceTime = rng_.workingTime();
    }
}

void Generator::postDelivery(int di) {
    DeliveryOrder& d = deliveries_[size_t(di)];
    const Order& o = orders_[size_t(d.order)];
    const Customer& cu = customers_[size_t(o.customer)];
    d.posted = at(d.day, d.time);
    posting([&] {
        // The D.O window's own posting, so the demo data is what the window makes.
        delivery::DeliveryInput in;
        in.po = o.po;
        in.kdCust = cu.kdCust;
        in.deliveryDate = QDateTime(date(d.day), QTime(12, 0));
        in.now = d.posted;
        for (int li : d.lines) {
            const Line& l = lines_[size_t(li)];
            in.lines.push_back({l.seqId, l.chunk[d.wave]});
        }
        d.number = delivery::postDeliveryOrder(db_, in).number;
        d.lineNos.clear();
        const db::Result nos =
            db_.query("SELECT No FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No", {d.number});
        for (int i = 0; i < nos.size(); ++i)
            d.lineNos.push_back(nos.at(i, 0).toLongLong());
    });
    ++made_.deliveryOrders;
    made_.made.deliveryLines += int(d.lines.size());
}

void Generator::postInvoice(int di) {
    DeliveryOrder& d = deliveries_[size_t(di)];
    const Order& o = orders_[size_t(d.order)];
    const Customer& cu = customers_[size_t(o.customer)];
    const Group& g = groups_[size_t(cu.group)];
    const QDateTime now = at(d.invoiceDay, d.invoiceTime);
    posting([&] {
        // The price editor's posting prices each line; the invoice form's save totals the D.O.
        for (size_t i = 0; i < d.lines.size(); ++i) {
            const Product& p = products_[size_t(lines_[size_t(d.lines[i])].product)];
            const double rupiah = 50.0 * std::round(p.price * rng_.real(0.95, 1.05) / 50.0);
            const QString price = cu.usd ? QString::number(std::round(rupiah / 15.5) / 1000.0, 'f', 4)
                                         : QString::number(rupiah, 'f', 0);
            const auto typed = invoicing::parseUnitPrice(price);
            if (!typed || !invoicing::setLinePrice(db_, d.lineNos[i], *typed, kFinanceUser, now))
                throw std::logic_error("an invoice line price was refused");
        }
        invoicing::InvoiceHeader h;
        h.faktur = g.npwp.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
        h.tglSrtJln = d.posted;
        h.tglJthTmp = util::dayStart(now.date().addDays(30));
        h.custId = cu.kdCust;
        h.pajakBM = rng_.chance(0.8) ? QStringLiteral("Y") : QStringLiteral("N");
        h.tglFaktur = now;
        h.valuta = cu.usd ? QStringLiteral("2") : QStringLiteral("1");
        if (cu.usd) h.kurs = QString::number(rng_.between(15000, 16200));
        h.noSuratJln = d.number;
        const auto series =
            g.npwp.isEmpty() ? invoicing::InvoiceSeries::Simplified : invoicing::InvoiceSeries::Standard;
        const auto saved = invoicing::saveNewInvoice(db_, h, series, now.date(), kFinanceUser);
        if (saved.kind != invoicing::SaveOutcome::Kind::Saved)
            throw std::logic_error("an invoice the form would refuse: " + d.number.toStdString());
    });
    ++made_.made.invoices;
}

void Generator::postDeliveryBack(int di) {
    const DeliveryOrder& d = deliveries_[size_t(di)];
    posting([&] {
        if (delivery::recordReturn(db_, d.number, date(d.backDay))) ++made_.deliveriesBack;
    });
}

// Beside the main road, each through the rules of its window: a month's order
// of the second order screen delivered by an "S" D.O three days later, every
// twentieth invoiced D.O compared the day after its invoice (the odd ones
// questioned by PC), and each month's budget on its last day.
void Generator::planInvoicingSideRecords() {
    if (customers_.empty() || products_.empty()) return;
    const int months = std::max(1, int(o_.from.daysTo(o_.to) / 30));
    for (int m = 0; m < months; ++m) {
        SbOrder o;
        o.day = std::min(days_ - 1, m * 30 + rng_.between(0, 27));
        o.customer = int(rng_.index(customers_.size()));
        o.time = rng_.workingTime();
        o.po = QStringLiteral("SB-%1-%2").arg(customers_[size_t(o.customer)].kdCust).arg(m + 1);
        // Two lines of two products: an order names a product once.
        o.products.push_back(int(rng_.index(products_.size())));
        if (products_.size() > 1)
            o.products.push_back(
                int((size_t(o.products[0]) + 1 + rng_.index(products_.size() - 1)) % products_.size()));
        for (size_t k = 0; k < o.products.size(); ++k)
            o.quantities.push_back(12.0 * rng_.between(1, 20));
        sbOrders_.push_back(o);
    }
    int n = 0;
    for (size_t i = 0; i < deliveries_.size(); ++i)
        if (deliveries_[i].invoiceDay >= 0 && ++n % 20 == 0 && deliveries_[i].invoiceDay + 1 < days_)
            comparisons_.push_back(int(i));
    for (int d = 0; d < days_; ++d)
        if (d + 1 == days_ || date(d + 1).day() == 1) budgetDays_.push_back(d);
}

void Generator::postSbOrder(int oi) {
    SbOrder& o = sbOrders_[size_t(oi)];
    const Customer& cu = customers_[size_t(o.customer)];
    const QDateTime now = at(o.day, o.time);
    posting([&] {
        invoicing::SbHeaderInput h;
        h.orderId = invoicing::proposedSbOrderNumber(db_, now.date());
        h.proposal = true;
        h.po = o.po;
        h.orderDate = now.date();
        h.kdCust = cu.kdCust;
        h.divisi = QStringLiteral("INV");
        const QString orderId =
            invoicing::saveSbOrderHeader(db_, h, {QLatin1String(kSalesUsers[0]), now}).orderId;
        for (size_t k = 0; k < o.products.size(); ++k) {
            invoicing::SbLineInput line;
            line.orderId = orderId;
            line.productId = products_[size_t(o.products[k])].id;
            line.quantity = o.quantities[k];
            line.estDeliveryDate = now.date().addDays(14);
            line.po = o.po;
            o.seqIds.push_back(invoicing::addSbLine(db_, line).orderItemSeqId);
        }
    });
}

void Generator::postSbDelivery(int oi) {
    const SbOrder& o = sbOrders_[size_t(oi)];
    const QDateTime now = at(o.day, o.time).addDays(3);
    posting([&] {
        invoicing::SDeliveryInput d;
        d.number = invoicing::proposedSDeliveryNumber(db_);
        if (d.number.isEmpty()) return;
        for (size_t k = 0; k < o.seqIds.size(); ++k)
            d.lines.push_back({o.seqIds[k], o.quantities[k]});
        d.po = o.po;
        d.kdCust = customers_[size_t(o.customer)].kdCust;
        d.deliveryDate = util::dayStart(now.date());
        d.now = now;
        invoicing::postSDeliveryOrder(db_, d);
    });
}

void Generator::postComparison(int di) {
    const DeliveryOrder& dl = deliveries_[size_t(di)];
    const int n = int(std::find(comparisons_.begin(), comparisons_.end(), di) - comparisons_.begin()) + 1;
    posting([&] {
        const auto d = invoicing::compareDeliveryOrder(db_, dl.number);
        const auto inv = invoicing::invoiceOfDeliveryOrder(db_, dl.number);
        invoicing::ComparisonRecord r{d.customerName,
                                      dl.number,
                                      d.date,
                                      inv.noFaktur,
                                      inv.tglFaktur,
                                      inv.total,
                                      n % 2 ? QStringLiteral("1") : QStringLiteral("2"),
                                      std::nullopt};
        invoicing::saveComparison(db_, r, at(dl.invoiceDay, dl.invoiceTime).addDays(1));
    });
}

// A month's budget, near what it invoiced in USD.
void Generator::postBudget(int day) {
    const QDate m = date(day);
    posting([&] {
        const auto a = invoicing::monthActuals(db_, m.year(), m.month());
        const double days = 25;
        db_.exec("INSERT INTO Budget (DateCode, HariKerja, Amount, kg) VALUES (?, ?, ?, ?)",
                 {invoicing::budgetDateCode(m.year(), m.month()), days,
                  a.amount.times(rng_.real(0.8, 1.2) / days).toVariant(),
                  std::round(a.kg * rng_.real(0.8, 1.2) / days)});
    });
}

} // namespace datagen::detail
