// The look-up dialog listing every order (the code filter with an empty text)
// on generated data, beside the bare query it runs read through a cursor, in
// the same run. The dialog side opens FrmBrowse over SOrder, shows it, runs the
// filter, paints the first screen, then reads every row into the list as a user
// scrolling to the end would. Prints the process CPU-time ratio per scale with
// PASS or FAIL against at most 2 times the query (FAIL too when the list and
// the query count their rows apart), and the time to the first screen beside
// the whole query.
//
// The data are generated once and kept beside the build (BenchData.h);
// RUROZI_BENCH_SCALES (default "1,10") names the scales.
#include "BenchData.h"
#include "RatioReporter.h"
#include "lookup/FrmBrowse.h"
#include "lookup/RequestCodes.h"
#include "platform/Memory.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr double kTarget = 2.0;
// A request with the default list: the dialog as any order window would ask it.
constexpr int kRequest = 114;
const QString kTable = QStringLiteral("SOrder");
const QString kFields = QStringLiteral("OrderID,PO");

std::map<double, std::unique_ptr<db::Database>>& databases() {
    static std::map<double, std::unique_ptr<db::Database>> m;
    return m;
}

db::Database& database(double scale) {
    auto& slot = databases()[scale];
    if (!slot) slot = benchsupport::openGenerated(scale, QStringLiteral("lookup_%1").arg(scale));
    return *slot;
}

// The platform seams of a program run, with the scripted boxes and windows,
// and the program's schema as its start-up sets it.
struct Program {
    explicit Program(db::Database& d)
        : connections(settings, dir.path()), ctx{d,           ui,       windows,
                                                 clock,       settings, platform::ProgramFolder(dir.path()),
                                                 connections, reports,  {},
                                                 {},          {}} {
        app::registerAllSchemas(schema);
        db::SchemaRegistry::setCatalogue(&schema);
    }
    ~Program() { db::SchemaRegistry::setCatalogue(nullptr); }
    db::SchemaRegistry schema;
    QTemporaryDir dir;
    platform::ScriptedUi ui;
    platform::ScriptedWindows windows{ui};
    platform::ScriptedClock clock;
    platform::MemorySettings settings;
    db::Connections connections;
    report::RecordingReportService reports;
    core::AppContext ctx;
};

void pressEnter(QWidget* w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// Opens the dialog, lists every order and paints the first screen; with
// `toTheEnd` the list then reads every row, as scrolling to the end does.
void BM_LookupAllOrders(benchmark::State& st, double scale, bool toTheEnd) {
    Program p(database(scale));
    QWidget asker;
    qint64 rows = 0;
    for (auto _ : st) {
        auto f = std::make_unique<lookup::FrmBrowse>(p.ctx);
        f->presetVariable("StrTabel", kTable);
        f->presetVariable("StrField", kFields);
        f->presetVariable("FormRequest", kRequest);
        f->setAsker(&asker);
        f->ensureLoaded();
        f->show();
        pressEnter(f->findChild<QLineEdit*>(QStringLiteral("Text1")));
        QApplication::processEvents(); // the first screen
        QAbstractItemModel* m = f->findChild<QTableView*>(QStringLiteral("List1"))->model();
        while (toTheEnd && m->canFetchMore({}))
            m->fetchMore({});
        rows = m->rowCount();
        f->forceUnload();
    }
    st.counters["rows"] = double(rows);
}

void BM_BareQuery(benchmark::State& st, double scale) {
    db::Database& d = database(scale);
    const QStringList columns = d.query(QStringLiteral("SELECT * FROM SOrder WHERE 1 = 0")).columns;
    const auto q =
        lookup::listQuery(lookup::findRequest(kRequest), kTable, kFields, lookup::Filter::Code, {}, columns);
    qint64 rows = 0;
    for (auto _ : st) {
        rows = 0;
        db::Cursor c = d.cursor(q.sql, q.params);
        while (c.next()) {
            benchmark::DoNotOptimize(c.text(0));
            benchmark::DoNotOptimize(c.text(1));
            ++rows;
        }
    }
    st.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char** argv) {
    platform::keepFreedMemory(); // as the program starts
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    for (double s : scales) {
        database(s); // before any timing
        const std::string tag = QString::number(s).toStdString();
        benchmark::RegisterBenchmark(("LookupAllOrders/scale:" + tag).c_str(), BM_LookupAllOrders, s, true)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("LookupFirstScreen/scale:" + tag).c_str(), BM_LookupAllOrders, s, false)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("BareQuery/scale:" + tag).c_str(), BM_BareQuery, s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    std::printf("engine: %s\n", benchsupport::engineLabel());
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (double s : scales) {
        const std::string tag = QString::number(s).toStdString();
        const double a = rep.time("LookupAllOrders/scale:" + tag), b = rep.time("BareQuery/scale:" + tag);
        rep.check("scale " + tag + ": look-up listing all orders / bare query, " + rep.measure(),
                  b > 0 ? a / b : 0, kTarget);
        // A list that is quick because it left rows out is no list.
        const double listed = rep.counter("LookupAllOrders/scale:" + tag, "rows"),
                     queried = rep.counter("BareQuery/scale:" + tag, "rows");
        if (listed != queried)
            rep.fail("scale " + tag + ": the look-up listed " + std::to_string(qint64(listed)) +
                     " orders, the query " + std::to_string(qint64(queried)));
        std::printf(
            "scale %s: the first screen of that list shows after %.1f ms CPU (the whole query %.1f ms)\n",
            tag.c_str(), rep.time("LookupFirstScreen/scale:" + tag), b);
    }
    std::fflush(stdout);
    databases().clear(); // before the application object goes
    return rep.allPassed() ? 0 : 1;
}
