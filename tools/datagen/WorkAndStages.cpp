// The work efforts of a generated year and their stages: work for order lines,
// for stock and the sub work efforts that rewind an inspection's cones, planned
// and posted through the planning window, the divisions' stage reports with
// their rejects, and the dyeing machines' lot cards.
#include "private/Generator_p.h"

#include "inventory/RejectRecorder.h"
#include "planning/LotCards.h"
#include "planning/PlanningPostings.h"
#include "planning/SubWorkEfforts.h"
#include "planning/WorkEfforts.h"
#include "production/StageRules.h"

namespace datagen::detail {

namespace {

// W00001 .. W89999: the numbers end at W99999, and the last 10,000 are left
// for the work planned on top of the generated years.
constexpr int kWorkEffortNumbers = 89999;
constexpr double kLotOutShare = 0.015;
// Of the work efforts: lots dyed for stock, and the sub work efforts that
// rewind what an inspection sent back.
constexpr double kStockShare = 0.05;
constexpr double kSubShare = 0.01;
// Work marked special ("Khusus"): most lots of a colour matched for one
// customer, and some of the export division's.
constexpr double kSpecialColourWorkShare = 0.6;
constexpr double kSpecialExportWorkShare = 0.3;
// A stage that loses cones records them as a reject now and then.
constexpr double kRejectShare = 0.05;
// The dyeing division writes a lot card for some of its lots.
constexpr double kLotCardShare = 0.1;
const QString kStockPo = QStringLiteral("STOCK");

} // namespace

void Generator::planWorkEfforts() {
    if (v_.workEfforts > kWorkEffortNumbers) {
        made_.notes << QStringLiteral(
                           "%1 work efforts asked, but the numbers end at W99999 and the last %2 are left "
                           "for planning on top")
                           .arg(v_.workEfforts)
                           .arg(99999 - kWorkEffortNumbers);
        v_.workEfforts = kWorkEffortNumbers;
    }
    v_.workEfforts = std::min(v_.workEfforts, int(lines_.size()));
    // Of the work efforts some are dyed for stock and some rewind what an
    // inspection sent back (a small sample still rewinds every month); the
    // rest are for order lines.
    const int months = int(o_.from.daysTo(o_.to) / 30) + 1;
    const int subs =
        std::max(int(std::lround(v_.workEfforts * kSubShare)), std::min(months, v_.workEfforts / 20));
    int stock = int(std::lround(v_.workEfforts * kStockShare));
    std::vector<int> pick(lines_.size());
    for (size_t i = 0; i < pick.size(); ++i)
        pick[i] = int(i);
    rng_.shuffle(pick);
    pick.resize(size_t(v_.workEfforts - subs - stock));
    std::sort(pick.begin(), pick.end()); // lines are in order-date order, so creation is too
    const int last = days_ - 1;
    const auto start = [&](WorkEffort& w, int product, double cones) {
        const Product& p = products_[size_t(product)];
        w.product = product;
        w.time = rng_.workingTime();
        w.scheduleDays = rng_.between(5, 10);
        w.cones = cones;
        const auto ch =
            planning::conesToChis(p.id, planning::coneWeights(p.berat, p.chis), w.cones).value_or(0.0);
        w.cheeses = std::ceil(ch);
        w.machine = machines_[rng_.index(machines_.size())];
        w.material = rng_.pick(materials_);
        w.oil = rng_.chance(0.5) ? QStringLiteral("SILICONE") : QStringLiteral("-");
        w.planner = QLatin1String(kPlanners[rng_.index(std::size(kPlanners))]);
        const bool exportWork = w.line >= 0 && orders_[size_t(lines_[size_t(w.line)].order)].exportDivision;
        if (rng_.chance(p.color == kSpecialColour ? kSpecialColourWorkShare : 0) ||
            rng_.chance(exportWork ? kSpecialExportWorkShare : 0)) {
            const double k = rng_.real(0, 1);
            w.kelas = k < 0.5 ? QStringLiteral("A") : k < 0.85 ? QStringLiteral("B") : QStringLiteral("C");
        }
    };
    for (int li : pick) {
        const Line& l = lines_[size_t(li)];
        WorkEffort w;
        w.line = li;
        w.day = std::min(last, orders_[size_t(l.order)].day + rng_.between(1, 3));
        start(w, l.product, l.qty);
        if (rng_.chance(kLotOutShare))
            w.cancelDay = std::min(last, w.day + rng_.between(0, 1));
        else
            planStages(w, 0);
        workEfforts_.push_back(w);
    }
    // Rewinds: the next day the planner takes what an inspection sent back into
    // a sub work effort, which starts at winding (its dyeing was the lot's own).
    // They are taken month by month from the last, so that every month has some.
    std::map<int, std::vector<int>, std::greater<int>> byMonth;
    for (size_t i = 0; i < workEfforts_.size(); ++i) {
        const WorkEffort& w = workEfforts_[i];
        if (w.stageDay[2] >= 0 && w.stageDay[2] < last && !rewindCodes_.empty() &&
            !windingSkipped(products_[size_t(w.product)].conId)) {
            const QDate d = date(w.stageDay[2] + 1);
            byMonth[d.year() * 12 + d.month()].push_back(int(i));
        }
    }
    for (auto& [month, candidates] : byMonth)
        rng_.shuffle(candidates);
    std::vector<int> inspected;
    for (size_t round = 0; int(inspected.size()) < subs; ++round) {
        bool any = false;
        for (auto& [month, candidates] : byMonth)
            if (round < candidates.size() && int(inspected.size()) < subs) {
                inspected.push_back(candidates[round]);
                any = true;
            }
        if (!any) break;
    }
    std::sort(inspected.begin(), inspected.end());
    stock += subs - int(inspected.size());
    for (int src : inspected) {
        WorkEffort& from = workEfforts_[size_t(src)];
        StageReport& r = from.report[2];
        if (r.rewind < 10) {
            r.rewind = std::max(10.0, std::round(from.cones * rng_.real(0.01, 0.04)));
            r.rewindCode = rng_.pick(rewindCodes_);
        }
        WorkEffort w;
        w.source = src;
        w.line = from.line;
        w.day = from.stageDay[2] + 1;
        start(w, from.product, r.rewind);
        // Rewound where the lot was dyed: its work effort's machine.
        w.machine = from.machine;
        w.kelas = from.kelas;
        planStages(w, 1);
        workEfforts_.push_back(w);
    }
    // Lots for stock, of the products ordered most, on working days.
    for (int i = 0; i < stock && !lines_.empty(); ++i) {
        WorkEffort w;
        w.day = rng_.between(0, last);
        if (date(w.day).dayOfWeek() == Qt::Sunday) w.day = std::max(0, w.day - 1);
        start(w, lines_[rng_.index(lines_.size())].product,
              tens(10.0 * std::exp(rng_.real(std::log(50.0), std::log(250.0)))));
        if (rng_.chance(kLotOutShare))
            w.cancelDay = std::min(last, w.day + rng_.between(0, 1));
        else
            planStages(w, 0);
        workEfforts_.push_back(w);
    }
}

// The stage reports from `fromStage` on: each stage a day or few after the one
// before, with what it produced and set aside.
void Generator::planStages(WorkEffort& w, int fromStage) {
    const int last = days_ - 1;
    const Product& p = products_[size_t(w.product)];
    int d = w.day;
    double produced = w.cones;
    for (int s = fromStage; s < 4; ++s) {
        const bool skipped = s == 1 && windingSkipped(p.conId);
        d += skipped ? 0 : s == 0 ? rng_.between(1, 3) : rng_.between(1, 2);
        StageReport& r = w.report[s];
        r.time = rng_.workingTime();
        const double before = produced;
        produced = std::round(produced * (s == 3 ? 1.0 : rng_.real(0.97, 1.0)));
        r.produced = std::max(1.0, produced);
        if (rng_.chance(0.08) && !bClassCodes_.empty()) {
            r.bClass = std::max(1.0, std::round(w.cones * rng_.real(0.005, 0.02)));
            r.bClassCode = rng_.pick(bClassCodes_);
        }
        if (s > 0 && rng_.chance(0.05) && !rewindCodes_.empty()) {
            r.rewind = std::max(1.0, std::round(w.cones * rng_.real(0.005, 0.02)));
            r.rewindCode = rng_.pick(rewindCodes_);
        }
        if (rng_.chance(0.1) && !wasteCodes_.empty()) {
            r.waste = std::max(1.0, std::round(w.cones * rng_.real(0.002, 0.01)));
            r.wasteCode = rng_.pick(wasteCodes_);
        }
        if (s < 3 && before - r.produced >= 1 && rng_.chance(kRejectShare)) {
            r.reject = before - r.produced;
            r.rejectReason = rng_.between(0, 99);
        }
        if (s == 0) w.lotCard = rng_.chance(kLotCardShare);
        // Stages falling after the last day are still open at its end.
        if (d <= last && !skipped) w.stageDay[s] = d;
    }
}

Generator::Purpose Generator::purposeOf(const WorkEffort& w) const {
    if (w.line < 0) return {kStockPo, kStockPo, QString()};
    const Order& o = orders_[size_t(lines_[size_t(w.line)].order)];
    const Customer& cu = customers_[size_t(o.customer)];
    return {o.po, cu.company, QStringLiteral("%1-%2").arg(cu.status).arg(cu.kdCust)};
}

void Generator::postWorkEffort(int wi) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    const Purpose why = purposeOf(w);
    const Product& p = products_[size_t(w.product)];
    // What the planner types into the planning window, saved by its posting.
    planning::WorkEffortInput in;
    in.workEffortId = planning::parentId(1);
    in.proposal = true;
    in.poId = why.po;
    in.description = why.company;
    in.productId = p.id;
    in.machine = w.machine;
    in.inventoryItem = QLatin1String("");
    in.cones = w.cones;
    in.cheeses = w.cheeses;
    in.hours = std::round(w.cones / 40.0) + 4.0;
    in.qtyOrder = QString::number(w.line >= 0 && w.source < 0 ? lines_[size_t(w.line)].qty : w.cones);
    in.piece = QStringLiteral("Cones");
    in.material = w.material;
    in.fastness = p.fastNes;
    in.oil = w.oil;
    in.schedStart = date(w.day);
    in.schedComp = date(w.day).addDays(w.scheduleDays);
    in.startTime = w.time;
    in.customer = why.terms;
    const planning::PlanningUser planner{w.planner, at(w.day, w.time)};
    posting([&] {
        if (w.source >= 0) {
            // The sub work-effort window, from the dyeing of the lot whose cones came back.
            planning::SubWorkEffortInput sub;
            sub.workEffort = in;
            sub.mode = planning::SubWorkEffortMode::FromDyeing;
            w.id = planning::createSubWorkEffort(db_, sub, planner).workEffortId;
            ++made_.subWorkEfforts;
        } else {
            w.id = planning::createWorkEffort(db_, in, planner).workEffortId;
        }
        if (w.line < 0) ++made_.stockWorkEfforts;
        // Special work is marked in its own window once the work effort is saved.
        if (!w.kelas.isEmpty()) {
            planning::markSpecial(db_, w.id, w.kelas);
            ++made_.specialWorkEfforts;
        }
    });
    ++made_.made.workEfforts;
}

void Generator::postLotOut(int wi) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    posting([&] { planning::lotOut(db_, w.id, {w.planner, at(w.cancelDay, w.time)}); });
    ++made_.cancelledWorkEfforts;
}

void Generator::postStage(int wi, int stage) {
    WorkEffort& w = workEfforts_[size_t(wi)];
    const Purpose why = purposeOf(w);
    const Product& p = products_[size_t(w.product)];
    const StageReport& r = w.report[stage];
    const QDateTime now = at(w.stageDay[stage], r.time);
    const QString id = planning::stageId(planning::kStageLetters.at(stage), w.id);
    const QString level = QString::number(stage + 2);
    const auto weights = planning::coneWeights(p.berat, p.chis);
    bool received = false;
    posting([&] {
        // Through the stage gate and the stage report posting, as the division's window reports it.
        const production::GateResult g = production::stageGate(db_, id, level);
        if (g.kind != production::GateResult::Kind::Admitted) {
            ++made_.refusedStageReports;
            return;
        }
        production::StageReportInput in;
        in.workEffortId = g.stage.workEffortId;
        in.level = level;
        in.reportsSeen = g.reportsSeen;
        in.now = now;
        in.productId = p.id;
        in.description = why.company;
        in.specialTerms = why.terms;
        in.machine = w.machine;
        in.conId = p.conId;
        in.toProduce = w.cones;
        in.toProduceCheeses = w.cheeses;
        in.produced = r.produced;
        in.producedCheeses = std::round(planning::conesToChis(p.id, weights, r.produced).value_or(0));
        in.rejected = std::max(0.0, w.cones - r.produced - r.bClass - r.waste);
        in.bClass = r.bClass;
        in.bClassCode = r.bClassCode;
        in.rewind = r.rewind;
        in.rewindCode = r.rewindCode;
        in.waste = r.waste;
        in.wasteCode = r.wasteCode;
        if (stage == 2) {
            in.label = QStringLiteral("LOT %1").arg(planning::workEffortNumber(w.id));
            in.nmop = QStringLiteral("OK");
        }
        in.schedComp = now.date();
        received = production::postStageReport(db_, in).receiptNo.has_value();
        ++made_.stageReports;
        if (r.reject > 0) postReject(w, stage, now.addSecs(900));
        if (stage == 0 && w.lotCard) postLotCard(w, now.addSecs(600));
    });
    if (received) ++made_.warehouseReceipts;
}

// The reject window of the stage's division: the cones the stage lost, as a
// reject product of its series (the dyeing division counts cheeses).
void Generator::postReject(const WorkEffort& w, int stage, const QDateTime& now) {
    if (reasons_.empty()) return;
    const Product& p = products_[size_t(w.product)];
    const StageReport& r = w.report[stage];
    inventory::RejectEntry e;
    e.level = QString::number(stage + 2);
    e.productId = p.id;
    e.reasonId = reasons_[size_t(r.rejectReason) % reasons_.size()];
    e.quantity = stage == 0
                     ? std::max(1.0, std::round(planning::conesToChis(
                                                    p.id, planning::coneWeights(p.berat, p.chis), r.reject)
                                                    .value_or(1.0)))
                     : r.reject;
    e.workEffort = planning::stageId(planning::kStageLetters.at(stage), w.id);
    e.date = now.date();
    e.now = now;
    (void)inventory::recordReject(db_, e);
    ++made_.rejects;
}

// The dyeing machine's lot card of a dyed lot, numbered within its month.
void Generator::postLotCard(const WorkEffort& w, const QDateTime& now) {
    const Product& p = products_[size_t(w.product)];
    const QString month = now.date().toString(QStringLiteral("yyMM"));
    const int n = ++lotCards_[month];
    if (n > 9999 || lotGroups_.empty()) return;
    planning::LotCard c;
    c.lotId = month + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
    c.machine = w.machine;
    c.group = lotGroups_[size_t(n) % lotGroups_.size()];
    for (const QString& g : lotGroups_)
        if (g == p.kind) c.group = g;
    c.count = p.count;
    c.length = p.panjang;
    c.color = p.color;
    c.spColor = p.color == kSpecialColour ? p.id.right(6) : QString();
    c.amount = QString::number(w.cones);
    c.command = w.kelas.isEmpty() ? QStringLiteral("STANDARD") : QStringLiteral("KHUSUS %1").arg(w.kelas);
    c.fastness = p.fastNes;
    c.date = now.date();
    planning::saveLotCard(db_, std::nullopt, c, now.date());
    ++made_.lotCards;
}

} // namespace datagen::detail
