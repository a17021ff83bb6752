// Reports on the generated data through the whole service (query, grouping,
// layout, PDF), each beside its floor: the same SQL read to the end, with one
// plain text line drawn per row on the same kind of PDF page. Process CPU time;
// prints each ratio with PASS or FAIL.
//
//   one year's sales-order list (SalesOrderOS.rpt) to PDF      report / floor <= 3
//   the stock-taking list, every product (StockOpname.rpt)     report / floor <= 3
//   the heaviest monitor: a month of inspection stage reports
//   by day (Inspeksi_Harian2.rpt)                              report / floor <= 3
//   the one-year sales-order list in the preview: CPU time until its first page
//   is laid out and drawn                                      <= 1 s
//
// The data is generated once and kept beside the build (BenchData.h).
// RUROZI_BENCH_SCALES (default "1,10") names the scales: scale N is N years of
// data. RUROZI_BENCH_ONLY (a template name) runs that report once to a PDF at
// each scale and exits, for measuring its peak memory with /usr/bin/time -v.
#include "BenchData.h"
#include "RatioReporter.h"
#include "reports/ReportEngine.h"
#include "reports/ReportQuery.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr double kTargetRatio = 3.0;
constexpr double kTargetPreviewS = 1.0;
const QString kSales = QStringLiteral("SalesOrderOS");
const QString kStock = QStringLiteral("StockOpname");
const QString kMonitor = QStringLiteral("Inspeksi_Harian2");

struct Data {
    QTemporaryDir dir; // the program folder: the templates, the PDFs written
    std::unique_ptr<db::Database> db;
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    std::unique_ptr<reports::ReportEngine> engine;
};

std::map<double, std::unique_ptr<Data>>& dataSets() {
    static std::map<double, std::unique_ptr<Data>> m;
    return m;
}

Data& data(double scale) {
    auto& slot = dataSets()[scale];
    if (slot) return *slot;
    slot = std::make_unique<Data>();
    Data& g = *slot;
    g.db = benchsupport::openGenerated(scale, QStringLiteral("bench_reports_%1").arg(scale));
    QDir(g.dir.path()).mkpath(QStringLiteral("report"));
    for (const QString& name : {kSales, kStock, kMonitor})
        QFile::copy(QStringLiteral(RUROZI_SOURCE_DIR "/report/%1.rpt").arg(name),
                    g.dir.filePath(QStringLiteral("report/%1.rpt").arg(name)));
    g.engine = std::make_unique<reports::ReportEngine>(*g.db, g.ui, g.settings,
                                                       platform::ProgramFolder(g.dir.path()));
    g.engine->progress = {};
    return g;
}

// The last year of the data (every scale ends on 2026-12-31) for the sales
// orders; the stock-taking list's "View All" has no selection.
report::ReportRequest request(Data& g, const QString& templ, report::Destination to) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/%1.rpt").arg(templ);
    if (templ == kSales)
        r.selectionFormula =
            QStringLiteral("{SOrder.OrderDate} in Date(%1) to Date(%2)")
                .arg(report::FormulaDate(QDate(2026, 1, 1)), report::FormulaDate(QDate(2026, 12, 31)));
    else if (templ == kMonitor)
        // The monitor's own formula, for the last month of the data.
        r.selectionFormula =
            QStringLiteral("{WEForReportDiv.TglMasuk} In Date(%1) To Date(%2)")
                .arg(report::FormulaDate(QDate(2026, 12, 1)), report::FormulaDate(QDate(2026, 12, 31)));
    r.destination = to;
    r.pdfFile = g.dir.filePath(QStringLiteral("report.pdf"));
    return r;
}

void BM_Report(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    for (auto _ : st)
        if (!g.engine->runReport(request(g, templ, report::Destination::Pdf)))
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
}

// The floor: the report's own SQL read to the end, one plain line of text a row.
void BM_Floor(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    const report::ReportRequest req = request(g, templ, report::Destination::Pdf);
    const reports::Template t = g.engine->loadTemplateFor(req.templatePath);
    reports::ReportQuery q(t, *g.db);
    const reports::ReportQuery::Statement sql = q.build(req.selectionFormula);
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

// What the preview does before it shows anything: the first page laid out and
// drawn at screen resolution.
void BM_Preview(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    QImage screen;
    for (auto _ : st) {
        try {
            const auto r = g.engine->render(request(g, templ, report::Destination::Preview));
            const reports::PageOps* first = r->page(0);
            if (!first) {
                st.SkipWithError("no first page");
                break;
            }
            const double pxPerMm = 96 / 25.4;
            screen = QImage(int(r->pageMm().width() * pxPerMm) + 1, int(r->pageMm().height() * pxPerMm) + 1,
                            QImage::Format_ARGB32_Premultiplied);
            screen.fill(Qt::white);
            QPainter p(&screen);
            reports::PagePainter painter(r->pageMm(), r->fonts());
            painter.setPageCount(r->pageCount());
            painter.paint(p, *first, pxPerMm);
        } catch (const reports::ReportFailure& f) {
            st.SkipWithError(f.message().toStdString().c_str());
            break;
        }
    }
}

std::string tagOf(double scale) {
    return "/scale:" + QString::number(scale).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    if (const QString only = qEnvironmentVariable("RUROZI_BENCH_ONLY"); !only.isEmpty()) {
        int failed = 0;
        for (double s : scales) {
            Data& g = data(s);
            if (!g.engine->runReport(request(g, only, report::Destination::Pdf))) {
                std::fprintf(stderr, "%s\n", qPrintable(g.engine->lastError()));
                ++failed;
            }
        }
        dataSets().clear();
        return failed ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    for (double s : scales) {
        data(s); // the data and its schema, before any timing
        const std::string tag = tagOf(s);
        for (const QString& t : {kSales, kStock, kMonitor}) {
            const std::string name = t.toStdString();
            benchmark::RegisterBenchmark(("Report/" + name + tag).c_str(), BM_Report, s, t)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("Floor/" + name + tag).c_str(), BM_Floor, s, t)
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
        }
        benchmark::RegisterBenchmark(("Preview/" + kSales.toStdString() + tag).c_str(), BM_Preview, s, kSales)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (double s : scales) {
        const std::string tag = tagOf(s);
        for (const QString& t : {kSales, kStock, kMonitor}) {
            const std::string name = t.toStdString();
            const double report = rep.time("Report/" + name + tag), floor = rep.time("Floor/" + name + tag);
            if (report > 0 || floor > 0)
                rep.check(name + tag + ", report / floor (CPU time)", floor > 0 ? report / floor : 0,
                          kTargetRatio);
        }
        const std::string preview = "Preview/" + kSales.toStdString() + tag;
        if (rep.time(preview) > 0)
            rep.check(preview + ", CPU time until page 1 shows", rep.seconds(preview), kTargetPreviewS, " s");
    }
    dataSets().clear();
    return 0;
}
