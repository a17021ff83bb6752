// Creating 1,000 work efforts on a year of generated data (scale 1, kept beside
// the build, see BenchData.h): each one the planning window's posting
// (createWorkEffort: the parent, its four stages, five party rows, the three
// assignments, QuantityInProduce and the dyeing start, one transaction each),
// beside the same statements run directly through the engine's C API (see
// CApi.h) in the same run. Prints the time ratio (rules / C API) at the end,
// PASS at most 1.5. RUROZI_BENCH_ENGINE picks the engine (BenchData.h).
//
// RUROZI_BENCH_SCALE: 1 (the default) or 10. Each side takes 8,000 new
// work-effort numbers (W + five digits); data whose series has fewer left (ten
// years of 20,000 work efforts fill it) cannot take the benchmark, and the run
// ends saying so.
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "db/NumberAllocator.h"
#include "db/StatementObserver.h"
#include "planning/PlanningPostings.h"
#include "planning/WorkEfforts.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Work efforts created in one timed iteration, so a reported time is for a thousand postings and
// not for one.
constexpr int kPerRun = 1000;
constexpr int kRuns = 8; // 8,000 new work efforts a side: the numbers after a year's 20,000 suffice

struct Data {
    db::ConnectionSpec base; // a copy of the generated data of its own
    // At most 200 product ids in id order; both sides pick from this list by the same running
    // number, so their nth work effort has the same product.
    QStringList products;
    QString machine;
};

// RUROZI_BENCH_SCALE: 1 (the default) or 10.
double scale() {
    return benchsupport::scaleFromEnvironment(1.0, {1, 10});
}

Data& data() {
    // Runs once, on the first call, which main makes before any timing. The object is kept until
    // the process ends.
    static Data* d = [] {
        auto* out = new Data;
        out->base = benchsupport::copyOf(scale(), QStringLiteral("planning"));
        auto db = benchsupport::openSpecWithSchema(out->base, QStringLiteral("bench_planning_gen"));
        const db::Result p =
            db->query(QStringLiteral("SELECT ProductID FROM SProduct ORDER BY ProductID LIMIT 200"));
        for (int i = 0; i < p.size(); ++i)
            out->products << p.at(i, 0).toString();
        out->machine = db->value(QStringLiteral("SELECT FixedAssetID FROM SFixedAsset ORDER BY FixedAssetID"))
                           .toString();
        const db::NumberSeries series{QStringLiteral("SWorkEffort"),
                                      QStringLiteral("WorkEffortID"),
                                      QStringLiteral("W"),
                                      planning::kNumberDigits,
                                      {},
                                      {}};
        // The proposal is the letter and its digits, so dropping the first character leaves the
        // number: W20001 gives 20001.
        const qint64 next = db::NumberAllocator::proposed(*db, series).mid(1).toLongLong();
        // Counts the proposed number itself up to 99999. From 20001 on there are 79,999 left; a
        // proposal of 92000 leaves exactly the 8,000 one side needs, and 92001 is one too few.
        // Each side has its own copy, so the need is not doubled.
        const qint64 left = 100000 - next;
        if (left < qint64(kRuns) * kPerRun)
            benchsupport::cannotRun(
                QStringLiteral(
                    "the work-effort numbers W00001 to W99999 have %1 left in the scale-%2 data, and "
                    "each side of the benchmark creates %3 work efforts")
                    .arg(left)
                    .arg(scale())
                    .arg(kRuns * kPerRun));
        return out;
    }();
    return *d;
}

// Each side works on its own copy, so neither finds the other's work efforts.
db::ConnectionSpec copyFor(const char* side) {
    return benchsupport::sideCopy(data().base, side);
}

// Fixed times keep the written rows alike from run to run. The C API side derives its date texts
// from these constants.
const QDateTime kNow(QDate(2027, 1, 4), QTime(10, 0));
const QDate kStart(2027, 1, 5), kComp(2027, 1, 12);

// The C API side repeats these values as literals (120 cones, 30 cheeses, 7 hours, the texts, the
// 9:00 start), so a change here must be made there as well or the two sides no longer write the
// same rows. Only the order number and the product vary with n.
planning::WorkEffortInput inputFor(int64_t n) {
    const Data& d = data();
    planning::WorkEffortInput in;
    in.workEffortId = QStringLiteral("W00001"); // the proposal: the posting takes the next number
    in.proposal = true;
    in.poId = QStringLiteral("BENCH-%1").arg(n);
    in.description = QStringLiteral("PT BENANG JAYA");
    // n starts at 1, so with 200 products the first work effort takes products[1] and the 200th
    // takes products[0].
    in.productId = d.products[int(n % d.products.size())];
    in.machine = d.machine;
    in.cones = 120;
    in.cheeses = 30;
    in.hours = 7;
    in.qtyOrder = QStringLiteral("120");
    in.piece = QStringLiteral("Cones");
    in.material = QStringLiteral("POLYESTER");
    in.fastness = QStringLiteral("4");
    in.oil = QStringLiteral("SILICONE");
    in.schedStart = kStart;
    in.schedComp = kComp;
    in.startTime = QTime(9, 0);
    in.customer = QStringLiteral("1-C0001");
    return in;
}

void BM_RulesCreateWorkEfforts(benchmark::State& st) {
    const db::ConnectionSpec spec = copyFor("rules");
    auto db = db::Database::open(spec, {}, QStringLiteral("bench_planning_rules"));
    // Statements sent to the engine (each a round trip on a server), transaction control included.
    qint64 statements = 0;
    db::setStatementObserver(*db, [&](const QString&, const db::Params&) { ++statements; });
    const planning::PlanningUser user{QStringLiteral("bench"), kNow};
    int64_t n = 0;
    // n runs on across the iterations, giving BENCH-1 to BENCH-8000 without a repeat. Building the
    // input is inside the timed loop and counts towards the rules' time.
    for (auto _ : st)
        for (int i = 0; i < kPerRun; ++i)
            planning::createWorkEffort(*db, inputFor(++n), user);
    st.SetItemsProcessed(st.iterations() * kPerRun);
    // Divided by all postings, not by iterations: 160,000 statements over 8 runs of 1,000 would
    // show as 20.
    st.counters["statements_per_posting"] = double(statements) / double(st.iterations() * kPerRun);
}

using benchsupport::CApi;

// Date and time as text with milliseconds, such as 2027-01-04T10:00:00.000.
std::string iso(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

void BM_CApiCreateWorkEfforts(benchmark::State& st) {
    Data& d = data();
    CApi c(copyFor("c"));
    // Converted once before the loop, so the change from QString is not part of the timed work.
    std::vector<std::string> products;
    for (const QString& p : d.products)
        products.push_back(p.toStdString());
    const std::string machine = d.machine.toStdString();
    // Two forms of the same day: the parent's party row carries the time of day, while the stages'
    // party rows and InputDate carry midnight.
    const std::string now = iso(kNow), today = iso(QDateTime(kNow.date(), QTime(0, 0)));
    const std::string start = iso(QDateTime(kStart, QTime(0, 0))), comp = iso(QDateTime(kComp, QTime(0, 0)));
    // The parent's schedule has the 9:00 start time on both dates; the stage rows are inserted
    // with the plain dates at midnight.
    const std::string startAt = iso(QDateTime(kStart, QTime(9, 0))),
                      compAt = iso(QDateTime(kComp, QTime(9, 0)));
    // Paired with letters by index: stage A gets party 2, B gets 3, C gets 4 and D gets 5. The
    // parent's own row has party 1.
    const char* parties[] = {"2", "3", "4", "5"};
    const char* letters = "ABCD";
    int64_t n = 0;
    for (auto _ : st)
        for (int i = 0; i < kPerRun; ++i) {
            ++n;
            const std::string& product = products[size_t(n % int64_t(products.size()))];
            const std::string po = "BENCH-" + std::to_string(n);
            // One transaction for each work effort, from finding the number to the last
            // assignment, so its rows appear together or not at all.
            c.begin();
            auto* s = c.stmt("SELECT 1 FROM SProduct WHERE ProductID = ?");
            c.text(s, 1, product);
            c.run(s);
            std::string highest;
            if (c.postgres()) {
                highest = c.pgHighest("sworkeffort", "workeffortid", "W");
            } else {
                // With every candidate six characters long, text order is also number order, so
                // the first row holds the highest number. Without the length test a longer id such
                // as W100000 would sort among the shorter ones.
                s = c.stmt("SELECT WorkEffortID FROM SWorkEffort WHERE WorkEffortID LIKE ? ESCAPE '\\' AND "
                           "length(WorkEffortID) = ? ORDER BY WorkEffortID DESC LIMIT 50");
                c.text(s, 1, "W%");
                c.integer(s, 2, 6);
                highest = c.run(s);
            }
            char number[16];
            // W20000 gives 20000, plus one, printed as 20001; a table without any such number
            // starts at 00001. The padding to five digits keeps the ids at the length the query
            // above looks for.
            std::snprintf(number, sizeof number, "%05d",
                          highest.empty() ? 1 : std::stoi(highest.substr(1)) + 1);
            const std::string id = std::string("W") + number;

            // The four stages share the parent's digits: W20001 gets A20001 to D20001. They name
            // the parent in PartOfWorkEffort although its row is inserted further down; the shared
            // transaction keeps that gap out of other sessions' sight.
            for (int k = 0; k < 4; ++k) {
                s = c.stmt("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, CorespondingPoid, "
                           "Startdate, CompleteDate, Ch, QtyToProduceChis) VALUES (?, ?, ?, ?, ?, ?, ?)");
                c.text(s, 1, letters[k] + std::string(number));
                c.text(s, 2, id);
                c.text(s, 3, po);
                c.text(s, 4, start);
                c.text(s, 5, comp);
                c.real(s, 6, 30);
                c.real(s, 7, 30);
                c.run(s);
            }
            const char* party =
                "INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID, FromDate) VALUES (?, ?, ?)";
            s = c.stmt(party);
            c.text(s, 1, id);
            c.text(s, 2, "1");
            c.text(s, 3, now);
            c.run(s);
            for (int k = 0; k < 4; ++k) {
                s = c.stmt(party);
                c.text(s, 1, letters[k] + std::string(number));
                c.text(s, 2, parties[k]);
                c.text(s, 3, today);
                c.run(s);
            }
            // Adds the 120 cones to what the product already has in production, with a null
            // counted as 0. The rounding expression comes from CApi, and the one parameter stays
            // inside it, so ProductID remains the second.
            s = c.stmt("UPDATE SProduct SET QuantityInProduce = " +
                       c.rounded("COALESCE(QuantityInProduce, 0) + ?") + " WHERE ProductID = ?");
            c.real(s, 1, 120);
            c.text(s, 2, product);
            c.run(s);
            s = c.stmt(
                "INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate, SchedCompDate, TTLDollarsAllowed, "
                "TTLHoursAllowed, SpecialTerms, QtyToProduce, QtyProduced, QtyRejected, QtyToProduceChis, "
                "QtyProducedCHIS, QtyRejectedChis, Description, CorespondingPoid, Material, Fastness, Oil, "
                "QtyOrder, Piece, InputDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)");
            c.text(s, 1, id);
            c.text(s, 2, startAt);
            c.text(s, 3, compAt);
            c.real(s, 4, 0);
            c.real(s, 5, 7);
            c.text(s, 6, "1-C0001");
            c.real(s, 7, 120);
            c.real(s, 8, 0);
            c.real(s, 9, 0);
            c.real(s, 10, 30);
            c.real(s, 11, 0);
            c.real(s, 12, 0);
            c.text(s, 13, "PT BENANG JAYA");
            c.text(s, 14, po);
            c.text(s, 15, "POLYESTER");
            c.text(s, 16, "4");
            c.text(s, 17, "SILICONE");
            c.text(s, 18, "120");
            c.text(s, 19, "Cones");
            c.text(s, 20, today);
            c.run(s);
            // One row per assignment table: rewritten when there is one, added otherwise.
            struct Assignment {
                // The two statements take their parameters in opposite order: the update has the
                // value first and the id second, the insert the id first.
                const char* update;
                const char* insert;
                std::string value;
            };
            const Assignment assignments[] = {
                {"UPDATE SWorkEffortInventoryAssignment SET InventoryItemID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortInventoryAssignment (WorkEffortID, InventoryItemID) VALUES (?, ?)",
                 ""},
                {"UPDATE SWorkEffortInventoryProduced SET ProductID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)", product},
                {"UPDATE SWorkEffortFixedAssetAssignment SET FixedAssetID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES (?, ?)",
                 machine},
            };
            for (const Assignment& a : assignments) {
                s = c.stmt(a.update);
                c.text(s, 1, a.value);
                c.text(s, 2, id);
                c.run(s);
                // No row changed means the work effort has no row in that table yet, so one is
                // added. The count must be read straight after the update, before another
                // statement replaces it. A work effort new to all three tables costs six
                // statements here.
                if (c.changes() == 0) {
                    s = c.stmt(a.insert);
                    c.text(s, 1, id);
                    c.text(s, 2, a.value);
                    c.run(s);
                }
            }
            // Stage A alone gets a SchedStartDate, with the 9:00 time. Its row was inserted
            // without one, so this has to come after the stage inserts.
            s = c.stmt("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?");
            c.text(s, 1, startAt);
            c.text(s, 2, std::string("A") + number);
            c.run(s);
            c.commit();
        }
    st.SetItemsProcessed(st.iterations() * kPerRun);
}

// Eight iterations of 1,000 use the 8,000 numbers that data() checked for. The count is fixed so
// that the library cannot choose a larger one and run the series out.
BENCHMARK(BM_RulesCreateWorkEfforts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_CApiCreateWorkEfforts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database, before any timing
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    // Looked up by the registered function names, so renaming a benchmark means changing its text
    // here.
    const double rules = rep.time("BM_RulesCreateWorkEfforts"), c = rep.time("BM_CApiCreateWorkEfforts");
    rep.check(std::string(benchsupport::engineLabel()) + ", scale " + QString::number(scale()).toStdString() +
                  ": create 1,000 work efforts, " + rep.measure() + " ratio (rules / C API)",
              c > 0 ? rules / c : 0, 1.5);
    // Returns 1 when the check did not pass, so a calling script sees the result without reading
    // the output.
    return rep.allPassed() ? 0 : 1;
}
