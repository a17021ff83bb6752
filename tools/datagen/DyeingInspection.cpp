// The dyeing division's side of a generated year, through its own rules: the
// material request and dyeing processes of every dyed lot, its intake from the
// drying room, the defects found on some lots, the lots sent back to
// production, the day's request lists, and the requests of lots still waiting
// for the dye house.
#include "private/Generator_p.h"

#include "admin/Users.h"
#include "dyeinginspection/Defects.h"
#include "dyeinginspection/Intake.h"
#include "dyeinginspection/MaterialRequests.h"
#include "planning/WorkEfforts.h"

#include <set>

namespace datagen::detail {

namespace {

// The inspectors of the dyeing division, signing in with their names in lower case.
const char* const kInspectors[] = {"WATI", "YANTO", "SARI"};

// Lots the inspection sends back to production whole ("Masalah"): their stages
// are open again.
constexpr double kReturnShare = 0.004;

// How often each defect kind is found, in the kind box's order.
const double kKindWeights[] = {18, 22, 10, 8, 6, 9, 5, 4, 6, 3, 5, 4};

QString number(double v) {
    return QString::number(v, 'g', 15);
}

QString text(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

QString dyeingStage(const WorkEffort& w) {
    return planning::stageId(QLatin1Char('A'), w.id);
}

} // namespace

// Every lot the year dyes has its material requested the day before or the
// morning of its dyeing, and is taken in from the drying room a few hours after
// the dye house reported it. A lot sent back to production at its intake waits
// at dyeing again: the stages planned after it are not reported. The lots whose
// rewinds a sub work effort takes, and those held at a stage at the range's end,
// go on as planned.
void Generator::planDyeingInspection() {
    const auto between = [&](int lo, int hi) { return dyeRng_.between(lo, hi); };
    const auto chance = [&](double p) { return dyeRng_.chance(p); };
    QSet<int> sources;
    for (const WorkEffort& w : workEfforts_)
        if (w.source >= 0) sources.insert(w.source);
    // The dyed lots in the order they were dyed.
    std::vector<int> dyed;
    for (size_t i = 0; i < workEfforts_.size(); ++i)
        if (workEfforts_[i].source < 0 && workEfforts_[i].stageDay[0] >= 0) dyed.push_back(int(i));
    const auto dyedAt = [&](int i) {
        const WorkEffort& w = workEfforts_[size_t(i)];
        return at(w.stageDay[0], w.report[0].time);
    };
    std::stable_sort(dyed.begin(), dyed.end(), [&](int a, int b) { return dyedAt(a) < dyedAt(b); });
    std::set<int> requestDays;
    for (int i : dyed) {
        WorkEffort& w = workEfforts_[size_t(i)];
        const QDateTime reported = dyedAt(i);
        // Not before the work effort was saved.
        const QDateTime requested =
            std::max(reported.addSecs(-3600 * between(4, 30)), at(w.day, w.time).addSecs(600));
        const int processes = chance(0.7) ? 1 : chance(0.8) ? 2 : chance(0.8) ? 3 : 4;
        materialAsks_.push_back({i, requested, processes});
        requestDays.insert(int(o_.from.daysTo(requested.date())));
        const QDateTime in = reported.addSecs(between(2 * 3600, 8 * 3600));
        const bool returned = chance(kReturnShare) && !sources.contains(i) && !held_.contains(i);
        if (int(o_.from.daysTo(in.date())) >= days_) continue; // still drying at the range's end
        intakes_.push_back({i, in, returned});
        if (returned)
            for (int s = 1; s < 4; ++s)
                w.stageDay[s] = -1;
    }
    // Lots not dyed yet: the material of most is requested, no process recorded.
    for (size_t i = 0; i < workEfforts_.size(); ++i) {
        const WorkEffort& w = workEfforts_[i];
        if (w.source >= 0 || w.cancelDay >= 0 || w.stageDay[0] >= 0 || !chance(0.6)) continue;
        const QDateTime when(date(w.day), QTime(between(8, 16), between(0, 59)));
        materialAsks_.push_back({int(i), when, 0});
        requestDays.insert(w.day);
    }
    // Most days' request lists went to the dye kitchen on their day.
    for (int day : requestDays)
        if (day >= 0 && day < days_ && chance(0.9)) printedDays_.push_back(day);
}

void Generator::postMaterialRequest(int ask) {
    const MaterialAsk& a = materialAsks_[size_t(ask)];
    const QString stage = dyeingStage(workEfforts_[size_t(a.workEffort)]);
    posting([&] {
        dyeing::postRequest(db_, stage, a.at);
        ++made_.dyeing.requests;
        for (int p = 0; p < a.processes; ++p) {
            const int late = dyeRng_.between(0, 1800);
            dyeing::postProcess(db_, stage, a.at.addSecs(3600 * (p + 1) + late));
            ++made_.dyeing.processes;
        }
    });
}

void Generator::postIntake(int intake) {
    const Intake& t = intakes_[size_t(intake)];
    const WorkEffort& w = workEfforts_[size_t(t.workEffort)];
    const auto real = [&](double lo, double hi) { return dyeRng_.real(lo, hi); };
    const auto between = [&](int lo, int hi) { return dyeRng_.between(lo, hi); };
    const auto chance = [&](double p) { return dyeRng_.chance(p); };
    const QString stage = dyeingStage(w);
    posting([&] {
        const dyeing::IntakeGateResult gate = dyeing::intakeGate(db_, stage, QStringLiteral("2"));
        if (gate.kind != dyeing::IntakeGateResult::Kind::Admitted) return;
        const production::StageView& s = gate.stage;
        dyeing::IntakeInput i;
        i.workEffortId = s.workEffortId;
        i.level = QStringLiteral("2");
        i.productId = s.ownProductId ? *s.ownProductId : text(s.parentProductId);
        i.inspector = QLatin1String(kInspectors[between(0, int(std::size(kInspectors)) - 1)]);
        i.bClassQty = i.wasteQty = QStringLiteral("0");
        if (chance(0.06) && !dyeingBClassCodes_.isEmpty()) {
            i.bClassQty = number(std::max(1.0, std::round(w.cones * real(0.003, 0.015))));
            i.bClassCode = dyeingBClassCodes_.at(between(0, int(dyeingBClassCodes_.size()) - 1));
        }
        if (chance(0.04) && !dyeingWasteCodes_.isEmpty()) {
            i.wasteQty = number(std::max(1.0, std::round(w.cones * real(0.002, 0.008))));
            i.wasteCode = dyeingWasteCodes_.at(between(0, int(dyeingWasteCodes_.size()) - 1));
        }
        // The stage row's own values, as the window shows and writes them back.
        i.description = text(s.description);
        i.specialTerms = text(s.specialTerms);
        i.stageBClass = text(s.bClass);
        i.dollars = text(s.dollars);
        i.hours = text(s.hours);
        i.now = t.at;
        dyeing::postIntake(db_, i);
        ++made_.dyeing.intakes;
        if (t.returned) {
            dyeing::postLotReturn(db_, stage, t.at.date(), t.at.addSecs(1800));
            ++made_.dyeing.returns;
            return;
        }
        if (!chance(0.12)) return;
        const std::vector<dyeing::DefectKind>& kinds = dyeing::defectKinds();
        static const Weighted kindOf(std::vector<double>(std::begin(kKindWeights), std::end(kKindWeights)));
        const int findings = between(1, 3);
        for (int f = 0; f < findings; ++f) {
            const dyeing::DefectKind& kind = kinds[kindOf.pick(dyeRng_)];
            const QString value = kind.check ? (chance(0.15) ? QStringLiteral("NO") : QStringLiteral("OK"))
                                             : number(std::max(1.0, std::round(w.cones * real(0.002, 0.02))));
            dyeing::recordDefect(
                db_, {s.workEffortId, QLatin1String(kind.kind), value, t.at.addSecs(600 * (f + 1))});
            ++made_.dyeing.defects;
        }
    });
}

void Generator::postRequestListPrinted(int day) {
    posting([&] { dyeing::markDayPrinted(db_, date(day)); });
}

// The dyeing division's inspectors, and its own B-class and waste codes.
void Generator::writeDyeingInspectors() {
    for (const char* u : kInspectors) {
        const QString id = QLatin1String(u);
        core::admin::addUser(db_, id, id.toLower(), id.toLower(), QStringLiteral("dyeing"));
    }
    const auto codes = [&](const char* group) {
        QStringList out;
        const db::Result r = db_.query(QStringLiteral("SELECT Kode FROM Code WHERE Grup = ? ORDER BY Kode"),
                                       {QLatin1String(group)});
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString();
        return out;
    };
    dyeingBClassCodes_ = codes("BCLASS_DY");
    dyeingWasteCodes_ = codes("WASTE_DY");
}

} // namespace datagen::detail
