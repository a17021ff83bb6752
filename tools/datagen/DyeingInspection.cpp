#include "DyeingInspection.h"

#include "admin/Users.h"
#include "dyeinginspection/Defects.h"
#include "dyeinginspection/Intake.h"
#include "dyeinginspection/MaterialRequests.h"

#include <QSet>
#include <cmath>
#include <random>

namespace datagen {

namespace {

// The inspectors of the dyeing division, signing in with their names in lower case.
const char* const kInspectors[] = {"WATI", "YANTO", "SARI"};

// Lots the inspection sends back to production whole ("Masalah"): their stages
// are open again.
constexpr double kReturnShare = 0.004;

// How often each defect kind is found, in the kind box's order.
const double kKindWeights[] = {18, 22, 10, 8, 6, 9, 5, 4, 6, 3, 5, 4};

struct Dyed {
    QString stage;
    QDateTime reported;
    double cones = 0;
};

QString number(double v) {
    return QString::number(v, 'g', 15);
}

QString text(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

} // namespace

DyeingMade addDyeingInspection(db::Database& db, quint64 seed,
                               const std::function<void(qint64, qint64)>& progress) {
    DyeingMade made;
    std::mt19937_64 g(seed ^ 0x5deece66dULL);
    auto real = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); };
    auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(g); };
    auto chance = [&](double p) { return real(0, 1) < p; };

    db.transact([&] {
        for (const char* u : kInspectors) {
            const QString id = QLatin1String(u);
            core::admin::addUser(db, id, id.toLower(), id.toLower(), QStringLiteral("dyeing"));
        }
    });
    auto codes = [&](const char* group) {
        QStringList out;
        const db::Result r = db.query(QStringLiteral("SELECT Kode FROM Code WHERE Grup = ? ORDER BY Kode"),
                                      {QLatin1String(group)});
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString();
        return out;
    };
    const QStringList bClassCodes = codes("BCLASS_DY"), wasteCodes = codes("WASTE_DY");
    const std::vector<dyeing::DefectKind>& kinds = dyeing::defectKinds();
    std::discrete_distribution<size_t> kindOf(std::begin(kKindWeights), std::end(kKindWeights));

    // Every dyeing stage the year reported, in the order it was dyed.
    std::vector<Dyed> dyed;
    {
        db::Cursor c = db.cursor(QStringLiteral(
            "SELECT r.WorkEffortID, r.TglMasuk, w.QtyToProduce FROM WEForReportDiv r JOIN SWorkEffort w ON "
            "w.WorkEffortID = r.WorkEffortID WHERE r.WorkEffortID LIKE 'A%' ORDER BY r.TglMasuk, "
            "r.WorkEffortID"));
        while (c.next())
            dyed.push_back({c.text(0), c.dateTime(1), c.number(2)});
    }
    QSet<QDate> requestDays;
    const size_t batch = 500;
    for (size_t from = 0; from < dyed.size(); from += batch) {
        db.transact([&] {
            for (size_t k = from; k < std::min(dyed.size(), from + batch); ++k) {
                const Dyed& d = dyed[k];
                // Material is drawn the day before or the morning of the dyeing.
                const QDateTime requested = d.reported.addSecs(-3600 * between(4, 30));
                dyeing::postRequest(db, d.stage, requested);
                ++made.requests;
                requestDays.insert(requested.date());
                const int processes = chance(0.7) ? 1 : chance(0.8) ? 2 : chance(0.8) ? 3 : 4;
                for (int p = 0; p < processes; ++p) {
                    dyeing::postProcess(db, d.stage, requested.addSecs(3600 * (p + 1) + between(0, 1800)));
                    ++made.processes;
                }
                // Out of the drying room a few hours after the dye house reported the lot.
                const QDateTime in = d.reported.addSecs(between(2 * 3600, 8 * 3600));
                const dyeing::IntakeGateResult gate = dyeing::intakeGate(db, d.stage, QStringLiteral("2"));
                if (gate.kind != dyeing::IntakeGateResult::Kind::Admitted) continue;
                const production::StageView& s = gate.stage;
                dyeing::IntakeInput i;
                i.workEffortId = s.workEffortId;
                i.level = QStringLiteral("2");
                i.productId = s.ownProductId ? *s.ownProductId : text(s.parentProductId);
                i.inspector = QLatin1String(kInspectors[between(0, int(std::size(kInspectors)) - 1)]);
                i.bClassQty = i.wasteQty = QStringLiteral("0");
                if (chance(0.06) && !bClassCodes.isEmpty()) {
                    i.bClassQty = number(std::max(1.0, std::round(d.cones * real(0.003, 0.015))));
                    i.bClassCode = bClassCodes.at(between(0, int(bClassCodes.size()) - 1));
                }
                if (chance(0.04) && !wasteCodes.isEmpty()) {
                    i.wasteQty = number(std::max(1.0, std::round(d.cones * real(0.002, 0.008))));
                    i.wasteCode = wasteCodes.at(between(0, int(wasteCodes.size()) - 1));
                }
                // The stage row's own values, as the window shows and writes them back.
                i.description = text(s.description);
                i.specialTerms = text(s.specialTerms);
                i.stageBClass = text(s.bClass);
                i.dollars = text(s.dollars);
                i.hours = text(s.hours);
                i.now = in;
                dyeing::postIntake(db, i);
                ++made.intakes;
                if (chance(kReturnShare)) {
                    dyeing::postLotReturn(db, d.stage, in.date(), in.addSecs(1800));
                    ++made.returns;
                    continue;
                }
                if (!chance(0.12)) continue;
                const int findings = between(1, 3);
                for (int f = 0; f < findings; ++f) {
                    const dyeing::DefectKind& kind = kinds[kindOf(g)];
                    const QString value =
                        kind.check ? (chance(0.15) ? QStringLiteral("NO") : QStringLiteral("OK"))
                                   : number(std::max(1.0, std::round(d.cones * real(0.002, 0.02))));
                    dyeing::recordDefect(
                        db, {s.workEffortId, QLatin1String(kind.kind), value, in.addSecs(600 * (f + 1))});
                    ++made.defects;
                }
            }
        });
        if (progress) progress(qint64(std::min(dyed.size(), from + batch)), qint64(dyed.size()));
    }
    db.transact([&] {
        // Lots not dyed yet: their material is requested, no process recorded.
        const db::Result open = db.query(QStringLiteral(
            "SELECT a.WorkEffortID, p.InputDate FROM SWorkEffort a JOIN SWorkEffort p ON p.WorkEffortID = "
            "a.PartOfWorkEffort WHERE a.WorkEffortID LIKE 'A%' AND COALESCE(a.Finish, 0) = 0 AND p.TglCancel "
            "IS "
            "NULL AND NOT EXISTS (SELECT 1 FROM DyeingMaterial m WHERE m.WorkEffortID = a.WorkEffortID)"));
        for (int r = 0; r < open.size(); ++r) {
            if (!chance(0.6)) continue;
            const QDateTime when(open.at(r, 1).toDateTime().date(), QTime(between(8, 16), between(0, 59)));
            dyeing::postRequest(db, open.at(r, 0).toString(), when);
            ++made.requests;
            requestDays.insert(when.date());
        }
        // Most days' request lists went to the dye kitchen on their day.
        QList<QDate> days = requestDays.values();
        std::sort(days.begin(), days.end());
        for (const QDate& day : days)
            if (chance(0.9)) dyeing::markDayPrinted(db, day);
    });
    if (progress) progress(1, 1);
    return made;
}

} // namespace datagen
