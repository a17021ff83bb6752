// Reports on generated data through the whole service (query, grouping, layout,
// PDF), each beside its floor: the same SQL read to the end, with one plain text
// line drawn per row on the same kind of PDF page. Process CPU time.
//
//   one year's sales-order list (SalesOrderOS.rpt) and the stock-taking list (StockOpname.rpt)
//
// RUROZI_BENCH_SCALES (default "1,10") names the scales: scale N is N years of
// data, generated once into a temporary file before any timing. RUROZI_BENCH_ONLY
// (a template name) runs one report once to a PDF and exits, for measuring its
// peak memory with /usr/bin/time -v.
#include "Generator.h"
#include "Subsystems.h"
#include "reports/ReportEngine.h"
#include "reports/ReportQuery.h"

#include "RatioReporter.h"
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr double kTarget = 3.0;

struct Generated {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    std::unique_ptr<reports::ReportEngine> engine;
    QString yearFormula;
};

std::map<double, std::unique_ptr<Generated>>& generatedSets() {
    static std::map<double, std::unique_ptr<Generated>> m;
    return m;
}

Generated& generated(double scale) {
    auto& slot = generatedSets()[scale];
    if (slot) return *slot;
    slot = std::make_unique<Generated>();
    Generated& g = *slot;
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = g.dir.filePath(QStringLiteral("reports.db"));
    g.db = db::Database::open(spec, {}, QStringLiteral("reports_%1").arg(scale));
    db::SchemaRegistry reg;
    app::registerAllSchemas(reg);
    reg.ensure(*g.db);
    datagen::Options o;
    o.scale = scale;
    o.to = QDate(2026, 12, 31);
    o.from = o.to.addYears(-int(std::max(1.0, scale))).addDays(1);
    std::fprintf(stderr, "scale %g:\n%s\n", scale,
                 qPrintable(datagen::describe(datagen::generate(*g.db, o))));
    const QDate last = o.to, first = last.addYears(-1).addDays(1);
    g.yearFormula = QStringLiteral("{SOrder.OrderDate} in Date(%1) to Date(%2)")
                        .arg(report::FormulaDate(first), report::FormulaDate(last));
    QDir(g.dir.path()).mkpath(QStringLiteral("report"));
    for (const char* name : {"SalesOrderOS.rpt", "StockOpname.rpt"})
        QFile::copy(QStringLiteral(RUROZI_SOURCE_DIR "/report/") + QLatin1String(name),
                    g.dir.filePath(QStringLiteral("report/") + QLatin1String(name)));
    g.engine = std::make_unique<reports::ReportEngine>(*g.db, g.ui, g.settings,
                                                       platform::ProgramFolder(g.dir.path()));
    g.engine->progress = {};
    return g;
}

QString formulaOf(Generated& g, const QString& templ) {
    return templ == QLatin1String("SalesOrderOS") ? g.yearFormula : QString();
}

bool runReport(Generated& g, const QString& templ) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/%1.rpt").arg(templ);
    r.selectionFormula = formulaOf(g, templ);
    r.destination = report::Destination::Pdf;
    r.pdfFile = g.dir.filePath(QStringLiteral("service.pdf"));
    return g.engine->runReport(r);
}

void BM_Report(benchmark::State& st, double scale, QString templ) {
    Generated& g = generated(scale);
    for (auto _ : st)
        if (!runReport(g, templ)) st.SkipWithError(g.engine->lastError().toStdString().c_str());
}

// The floor: the report's own SQL read to the end, one plain line of text a row.
void BM_Floor(benchmark::State& st, double scale, QString templ) {
    Generated& g = generated(scale);
    const reports::Template t = g.engine->loadTemplateFor(QStringLiteral("report/%1.rpt").arg(templ));
    reports::ReportQuery q(t, *g.db);
    const reports::ReportQuery::Statement sql = q.build(formulaOf(g, templ));
    qint64 rows = 0;
    for (auto _ : st) {
        QPdfWriter w(g.dir.filePath(QStringLiteral("floor.pdf")));
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&w);
        const double k = w.resolution() / 25.4 / 100.0;
        p.scale(k, k);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(282);
        p.setFont(font);
        db::Cursor c = g.db->cursor(sql.sql, sql.params);
        double y = 1000;
        rows = 0;
        while (c.next()) {
            if (y + 500 > 28100) {
                w.newPage();
                y = 1000;
            }
            p.drawText(QPointF(1000, y + 400), c.text(0));
            y += 500;
            ++rows;
        }
    }
    st.counters["rows"] = double(rows);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    const QStringList templates{QStringLiteral("SalesOrderOS"), QStringLiteral("StockOpname")};
    if (const QString only = qEnvironmentVariable("RUROZI_BENCH_ONLY"); !only.isEmpty()) {
        for (double s : scales) {
            Generated& g = generated(s);
            if (!runReport(g, only)) std::fprintf(stderr, "%s\n", qPrintable(g.engine->lastError()));
        }
        generatedSets().clear();
        return 0;
    }
    for (double s : scales) {
        generated(s); // before any timing
        const std::string tag = QString::number(s).toStdString();
        for (const QString& t : templates) {
            const std::string name = t.toStdString();
            benchmark::RegisterBenchmark(("Report/" + name + "/scale:" + tag).c_str(), BM_Report, s, t)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Iterations(1);
            benchmark::RegisterBenchmark(("Floor/" + name + "/scale:" + tag).c_str(), BM_Floor, s, t)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime()
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (double s : scales) {
        const std::string tag = QString::number(s).toStdString();
        for (const QString& t : templates) {
            const std::string name = t.toStdString();
            const double a = rep.time("Report/" + name + "/scale:" + tag),
                         b = rep.time("Floor/" + name + "/scale:" + tag);
            if (b > 0)
                std::printf("scale %s %s: report / floor = %.2f (target %.1f) %s\n", tag.c_str(),
                            name.c_str(), a / b, kTarget, a / b <= kTarget ? "PASS" : "FAIL");
        }
    }
    std::fflush(stdout);
    generatedSets().clear();
    return 0;
}
