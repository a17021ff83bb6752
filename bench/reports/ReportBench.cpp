// The report service's whole run (query, selection, grouping, layout, PDF) for a
// 10,000-row list grouped by customer with sums, beside a bare QPainter loop that
// draws the same rows (already in memory) on the same kind of PDF page.
#include "reports/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kRows = 10000;

const char* kTemplate = R"({
  "title": "Bench",
  "source": { "sql": "SELECT id, cust, product, qty, d FROM bench_rows", "orderBy": "cust, id",
              "fields": { "SOrderDeliveryDetail.TglCetak": "d" } },
  "page": { "size": "A4", "margins": [10, 10, 10, 10] },
  "font": { "family": "DejaVu Sans", "size": 8 },
  "pageHeader": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 100, "h": 6, "text": "BENCH LIST", "bold": true } ] },
  "groups": [ { "by": "cust",
    "header": { "height": 5, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 100, "h": 5, "text": "Customer {cust}" } ] },
    "footer": { "height": 5, "elements": [
      { "type": "count", "x": 100, "y": 0, "w": 20, "h": 5, "align": "right" },
      { "type": "sum", "field": "qty", "format": "#,##0.00", "x": 150, "y": 0, "w": 40, "h": 5, "align": "right" } ] } } ],
  "detail": { "height": 5, "elements": [
    { "type": "field", "field": "id", "x": 0, "y": 0, "w": 20, "h": 5 },
    { "type": "field", "field": "cust", "x": 20, "y": 0, "w": 30, "h": 5 },
    { "type": "field", "field": "product", "x": 50, "y": 0, "w": 40, "h": 5 },
    { "type": "field", "field": "d", "format": "dd/MM/yyyy", "x": 90, "y": 0, "w": 30, "h": 5 },
    { "type": "field", "field": "qty", "format": "#,##0.00", "x": 150, "y": 0, "w": 40, "h": 5, "align": "right" } ] },
  "pageFooter": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 190, "h": 6, "text": "Page {PageNumber} of {PageCount}", "align": "center" } ] }
})";

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    std::unique_ptr<reports::ReportEngine> engine;
    db::Result rows;

    Fixture() {
        db::ConnectionSpec spec;
        spec.dataSource = QStringLiteral(":memory:");
        db = db::Database::open(spec, {}, QStringLiteral("bench"));
        db->execScript(
            QStringLiteral("CREATE TABLE bench_rows (id INTEGER, cust TEXT COLLATE NOCASE, product TEXT, "
                           "qty REAL, d DATETIME)"));
        db->transact([&] {
            for (int i = 1; i <= kRows; ++i)
                db->exec(QStringLiteral("INSERT INTO bench_rows VALUES (?, ?, ?, ?, ?)"),
                         {i, QStringLiteral("C%1").arg(i % 50, 3, 10, QLatin1Char('0')),
                          QStringLiteral("P%1").arg(i % 997, 7, 10, QLatin1Char('0')), 10.25 * (i % 113),
                          QDateTime(QDate(2013, 1, 1).addDays(i % 365), QTime(8, 0))});
        });
        QDir().mkpath(dir.path() + QStringLiteral("/report"));
        QFile f(dir.path() + QStringLiteral("/report/Bench.rpt"));
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(kTemplate);
        f.close();
        engine =
            std::make_unique<reports::ReportEngine>(*db, ui, settings, platform::ProgramFolder(dir.path()));
        rows =
            db->query(QStringLiteral("SELECT id, cust, product, qty, d FROM bench_rows ORDER BY cust, id"));
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReportServiceToPdf(benchmark::State& state) {
    Fixture& fx = fixture();
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/Bench.rpt");
    r.destination = report::Destination::Pdf;
    r.pdfFile = fx.dir.path() + QStringLiteral("/service.pdf");
    for (auto _ : state)
        if (!fx.engine->runReport(r)) state.SkipWithError(fx.engine->lastError().toStdString().c_str());
}

void BM_BareQPainterLoop(benchmark::State& state) {
    Fixture& fx = fixture();
    const QString file = fx.dir.path() + QStringLiteral("/bare.pdf");
    for (auto _ : state) {
        QPdfWriter w(file);
        w.setResolution(600);
        w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&w);
        const double k = w.resolution() / 25.4 / 100.0; // hundredths of a millimetre, as the service draws
        p.scale(k, k);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(282); // 8 pt
        p.setFont(font);
        double y = 1000;
        const int flags = Qt::AlignLeft | Qt::AlignVCenter;
        for (int i = 0; i < fx.rows.size(); ++i) {
            if (y + 500 > 28100) {
                w.newPage();
                y = 1000;
            }
            p.drawText(QRectF(1000, y, 2000, 500), flags, fx.rows.at(i, 0).toString());
            p.drawText(QRectF(3000, y, 3000, 500), flags, fx.rows.at(i, 1).toString());
            p.drawText(QRectF(6000, y, 4000, 500), flags, fx.rows.at(i, 2).toString());
            p.drawText(QRectF(10000, y, 3000, 500), flags,
                       fx.rows.at(i, 4).toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
            p.drawText(QRectF(16000, y, 4000, 500), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(fx.rows.at(i, 3).toDouble(), 'f', 2));
            y += 500;
        }
    }
}

BENCHMARK(BM_ReportServiceToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_BareQPainterLoop)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
