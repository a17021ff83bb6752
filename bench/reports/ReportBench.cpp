// Every template of the program (report/*.rpt, Inside_Label/*.rpt) to PDF on the
// generated data through the whole service (query, grouping, layout, PDF), each
// beside its floor: its own SQL with the same selection read to the end, one
// plain text line drawn per row on the same kind of PDF page. Process CPU time;
// prints each ratio with PASS or FAIL.
//
//   every template to PDF, with the selection its command uses   report / floor <= 3
//   the one-year sales-order list in the preview: CPU time until its first page
//   is laid out and drawn                                         <= 1 s
//   a shown preview's "Save as PDF" and "Print" (to a PDF printer) beside the
//   engine's own PDF and print of the same request, for the warehouse's list of
//   undelivered order lines and the sales-order list              <= 1.5
//   each year's invoice totals, read and added up by the program, beside the
//   engine's own sum of the year                     equal to the last decimal
//
// Dates: the last month of the data for the monitors and daily lists, the last
// year for the order lists (every scale ends on 2026-12-31), a week after the
// last day for the lateness monitors; where a clerk types a customer or a count,
// the busiest of the last month in the data; the forms one document; the print
// jobs and scratch tables are filled as their windows fill them (one order, one
// D.O, the shipping lists, the checking snapshots, a label sheet). Commands that
// print without a selection run without one.
//
// Each ratio is printed with the rows its floor read. A floor that reads no row
// compares fixed costs and measures nothing: it is a FAIL, but for the templates
// in kReadsNoRows, which select nothing on any generated data (the reason is
// printed); one of those that reads rows is a FAIL too, so the list keeps only
// what is true. A template whose report or floor stops with an error (its file,
// its formula, its data) is a FAIL with its name and the error.
//
// Each template's figure is the one it has alone, with the allocator as the program runs
// with it (glibc's own thresholds, which rise as larger blocks are freed): each side is
// warmed up before it is timed, so that what the first pages of a process or of a side set
// up (fonts, the PDF engines, the allocator's thresholds) is not counted for either side;
// the previews and their buttons (whose printing sets the allocator's slack) run after
// every template, and the jobs are this run's own. A run that measures nothing (a
// --benchmark_filter that matches no template) fails.
//
// RUROZI_BENCH_SCALES (default "1,10"): the scales, N years of data; any scale
// the generator makes is supported. RUROZI_BENCH_ENGINE: "sqlite" (default) or
// "postgres"; for PostgreSQL, RUROZI_BENCH_PG is the connection string of a
// database for the data (the generated SQLite file's rows copied in when it
// has no orders yet) and one scale is run. RUROZI_BENCH_ONLY (a template name) runs that report once to
// a PDF at each scale and exits, for measuring its peak memory with
// /usr/bin/time -v. A run that cannot start says why and exits with 2; a run
// with a FAIL exits with 1.
#include "BenchData.h"
#include "RatioReporter.h"
#include "TemplateSelections.h"
#include "db/ConnectionString.h"
#include "db/Money.h"
#include "delivery/DeliveryLists.h"
#include "delivery/ShippingList.h"
#include "export/ExportShipping.h"
#include "labels/LabelDatabase.h"
#include "reports/FrmInvLaporan.h"
#include "reports/MonitorModes.h"
#include "reports/ReportEngine.h"
#include "reports/ReportQuery.h"
#include "reports/ReportWindows.h"
#include "reports/Snapshots.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr double kTargetRatio = 3.0;
constexpr double kTargetPreviewS = 1.0;
constexpr double kTargetPreviewPath = 1.5;
// The print jobs and scratch rows of this run: a run of its own, so that a second run on
// the same data (or one that stopped half-way) neither empties nor adds to them.
const QString kRunKey = QStringLiteral("bench-reports-%1").arg(QCoreApplication::applicationPid());
const QString kSales = QStringLiteral("report/SalesOrderOS.rpt");
// The two lists whose preview paths are measured: 908 pages and 400 pages a year.
const QStringList kPreviewed = {QStringLiteral("report/GudangOSNotDeliver.rpt"), kSales};
// The month and year of the selections end on the data's last day; the lateness monitors
// are read a week after it, when the stages still open at its end are late (the
// generated ones report within days).
const datagen::SelectionDates kDates = datagen::SelectionDates::endingOn(QDate(2026, 12, 31));

// Templates that select nothing on any generated data, and why: their floors
// read no rows, which fails every other template. One line a template: a
// template that reads rows fails the run until its line is taken out.
const std::map<QString, const char*> kReadsNoRows = {};

using Selection = datagen::TemplateSelection;

struct Data {
    QTemporaryDir dir; // the program folder: the templates, the side databases, the PDFs
    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Database> scratch;
    std::unique_ptr<labels::LabelDatabase> label;
    platform::ScriptedUi ui;
    platform::MemorySettings settings;
    std::unique_ptr<reports::ReportEngine> engine;
    std::function<reports::ProgressFn(const QString&)> progressBar; // the program's own
    std::vector<Selection> selections;
    std::map<QString, reports::ReportPreview*> previews;
    std::unique_ptr<datagen::PrintJobs> jobs; // the print jobs and scratch rows the templates read
};

bool onPostgres() {
    return qEnvironmentVariable("RUROZI_BENCH_ENGINE")
        .startsWith(QLatin1String("postgres"), Qt::CaseInsensitive);
}

[[noreturn]] void cannotRun(const QString& why) {
    std::fprintf(stderr, "bench_reports cannot run: %s\n", qPrintable(why));
    std::exit(2);
}

std::unique_ptr<db::Database> openData(double scale) {
    if (!onPostgres())
        return benchsupport::openGenerated(scale, QStringLiteral("bench_reports_%1").arg(scale));
    const QString text = qEnvironmentVariable("RUROZI_BENCH_PG");
    if (text.isEmpty())
        cannotRun(
            QStringLiteral("RUROZI_BENCH_ENGINE=postgres needs RUROZI_BENCH_PG, the connection string of "
                           "the database to hold the generated data"));
    std::unique_ptr<db::Database> d;
    try {
        d = db::Database::open(db::parseConnectionString(text), {}, QStringLiteral("bench_reports_pg"));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*d);
        if (d->value(QStringLiteral("SELECT COUNT(*) FROM SOrder")).toLongLong() == 0) {
            // The same data as the other benchmarks': the kept SQLite file's rows copied over.
            std::fprintf(stderr, "Copying the scale-%g data to PostgreSQL (once)...\n", scale);
            benchsupport::copySqliteInto(benchsupport::generatedFile(scale), *d);
            // The server plans from its statistics: without them a template's query over rows
            // copied in a moment ago can take minutes on the server (both sides alike).
            d->execScript(QStringLiteral("ANALYZE"));
        }
    } catch (const db::Error& e) {
        cannotRun(QStringLiteral("the PostgreSQL data: ") + e.message());
    }
    return d;
}

// ---------------------------------------------------------------- data

std::map<double, std::unique_ptr<Data>>& dataSets() {
    static std::map<double, std::unique_ptr<Data>> m;
    return m;
}

Data& data(double scale) {
    auto& slot = dataSets()[scale];
    if (slot) return *slot;
    slot = std::make_unique<Data>();
    Data& g = *slot;
    g.db = openData(scale);
    const QString src = QStringLiteral(RUROZI_SOURCE_DIR);
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")}) {
        QDir(g.dir.path()).mkpath(folder);
        for (const QString& f : QDir(src + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src + QLatin1Char('/') + folder + QLatin1Char('/') + f,
                        g.dir.filePath(folder + QLatin1Char('/') + f));
    }
    const platform::ProgramFolder folder(g.dir.path());
    g.scratch = sales::openTmpDb(folder);
    g.label = labels::LabelDatabase::open(folder, QStringLiteral("bench_label_%1").arg(scale));
    g.engine = std::make_unique<reports::ReportEngine>(*g.db, g.ui, g.settings, folder, kRunKey);
    g.progressBar = g.engine->progress;
    g.engine->progress = {};
    try {
        g.selections = datagen::everyTemplate(*g.db, QStringLiteral(RUROZI_SOURCE_DIR), kDates);
        g.jobs =
            std::make_unique<datagen::PrintJobs>(datagen::PrintJobs{*g.db, *g.scratch, *g.label, kRunKey});
        datagen::fillJobs(*g.jobs, kDates, g.selections);
    } catch (const db::Error& e) {
        cannotRun(QStringLiteral("the selections and print jobs on the generated data: ") + e.message());
    }
    return g;
}

const Selection& selectionOf(Data& g, const QString& templ) {
    for (const Selection& s : g.selections)
        if (s.templ == templ) return s;
    static const Selection none;
    return none;
}

report::ReportRequest request(Data& g, const QString& templ, report::Destination to) {
    report::ReportRequest r;
    r.templatePath = templ;
    r.selectionFormula = selectionOf(g, templ).formula;
    r.destination = to;
    r.pdfFile = g.dir.filePath(QStringLiteral("report.pdf"));
    return r;
}

db::Database& databaseOf(Data& g, const reports::Template& t) {
    switch (t.database) {
    case reports::Template::Database::Scratch:
        return *g.scratch;
    case reports::Template::Database::Label:
        return g.label->db();
    default:
        return *g.db;
    }
}

// ---------------------------------------------------------------- benchmarks

void BM_Report(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    g.engine->progress = {};
    for (auto _ : st)
        if (!g.engine->runReport(request(g, templ, report::Destination::Pdf))) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            break;
        }
}

// The floor's timed loop: the query read to the end, one plain line of text a row.
void floorPass(Data& g, db::Database& db, const reports::ReportQuery::Statement& sql, qint64& rows,
               benchmark::State& st) {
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
        db::Cursor c = db.cursor(sql.sql, sql.params);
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
}

// The floor: the report's own SQL with its selection read to the end, one plain
// line of text a row.
void BM_Floor(benchmark::State& st, double scale, QString templ) {
    Data& g = data(scale);
    const report::ReportRequest req = request(g, templ, report::Destination::Pdf);
    reports::ReportQuery::Statement sql;
    db::Database* db = nullptr;
    try {
        const reports::Template t = g.engine->loadTemplateFor(req.templatePath);
        db = &databaseOf(g, t);
        sql = reports::ReportQuery(t, *db, kRunKey).build(req.selectionFormula);
    } catch (const std::exception& e) {
        st.SkipWithError(e.what());
        return;
    }
    qint64 rows = 0;
    try {
        floorPass(g, *db, sql, rows, st);
    } catch (const std::exception& e) {
        st.SkipWithError(e.what());
        return;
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

std::function<std::unique_ptr<QPrinter>()> pdfPrinter(const QString& file) {
    return [file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    };
}

// A shown preview of the request, as a clerk has it on the screen; opened once.
reports::ReportPreview* shownPreview(Data& g, const QString& templ) {
    auto& w = g.previews[templ];
    if (w) return w;
    if (!g.engine->runReport(request(g, templ, report::Destination::Preview))) return nullptr;
    w = g.engine->openPreviews().constLast();
    QCoreApplication::processEvents();
    return w;
}

// The preview's buttons, with the progress bar the program shows (its events let
// the preview go on laying out pages, as they do for a clerk), beside the engine's
// own PDF and print of the same request with the same progress bar.
enum class Path { PreviewPdf, EnginePdf, PreviewPrint, EnginePrint };

void BM_Path(benchmark::State& st, double scale, QString templ, Path path) {
    Data& g = data(scale);
    g.engine->progress = g.progressBar;
    const QString file = g.dir.filePath(QStringLiteral("path.pdf"));
    g.engine->askPdfFile = [file](QWidget*) { return file; };
    g.engine->choosePrinter = pdfPrinter(file);
    reports::ReportPreview* w = nullptr;
    if (path == Path::PreviewPdf || path == Path::PreviewPrint) {
        w = shownPreview(g, templ);
        if (!w) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            g.engine->progress = {};
            return;
        }
    }
    for (auto _ : st) {
        switch (path) {
        case Path::PreviewPdf:
            w->findChild<QPushButton*>(QStringLiteral("CmdExportPdf"))->click();
            break;
        case Path::PreviewPrint:
            w->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
            break;
        case Path::EnginePdf:
            (void)g.engine->runReport(request(g, templ, report::Destination::Pdf));
            break;
        case Path::EnginePrint:
            (void)g.engine->runReport(request(g, templ, report::Destination::Printer));
            break;
        }
        if (!g.engine->lastError().isEmpty()) {
            st.SkipWithError(g.engine->lastError().toStdString().c_str());
            break;
        }
    }
    g.engine->progress = {};
}

// Each year's invoice totals (Total and TotalDue) read one by one and added up by the
// program beside the engine's own sum of that year: amounts are read as they are stored,
// to the last of their four decimals. A year whose figures differ fails the run. On
// SQLite an amount column holds REALs, which SUM adds as doubles, so that its last
// decimal drifts over a year of invoices: there the engine's exact sum is that of the
// amounts in ten-thousandths, and its SUM is printed beside it with the drift.
void checkYearsInvoiceSums(benchsupport::RatioReporter& rep, db::Database& d, double scale) {
    const bool reals = d.isSQLite();
    const QString where = QStringLiteral(" FROM SalesInvoice WHERE TglFaktur >= ? AND TglFaktur < ?");
    const QString sums = QStringLiteral("SELECT COUNT(*), SUM(Total), SUM(TotalDue)") +
                         (reals ? QStringLiteral(", SUM(CAST(ROUND(Total * 10000) AS INTEGER)), "
                                                 "SUM(CAST(ROUND(TotalDue * 10000) AS INTEGER))")
                                : QString());
    const int last = kDates.last.year();
    for (int year = last - std::max(1, int(std::lround(scale))) + 1; year <= last; ++year) {
        const db::Params range{QDate(year, 1, 1), QDate(year + 1, 1, 1)};
        db::Money read[2];
        int invoices = 0;
        db::Cursor c = d.cursor(QStringLiteral("SELECT Total, TotalDue") + where, range);
        while (c.next()) {
            read[0] += db::Money::fromVariant(c.value(0));
            read[1] += db::Money::fromVariant(c.value(1));
            ++invoices;
        }
        const db::Result r = d.query(sums + where, range);
        bool same = invoices > 0 && invoices == r.at(0, 0).toInt();
        QString what = QStringLiteral("invoices of %1 at scale %2 (%3):")
                           .arg(year)
                           .arg(scale)
                           .arg(QLocale(QLocale::English).toString(invoices));
        for (int k = 0; k < 2; ++k) {
            const db::Money sum = db::Money::fromVariant(r.at(0, 1 + k));
            const db::Money exact = reals ? db::Money::fromRaw(r.at(0, 3 + k).toLongLong()) : sum;
            same = same && read[k] == exact;
            what += QStringLiteral("%1 %2, the engine's %3 %4")
                        .arg(k ? QStringLiteral("; TotalDue") : QStringLiteral(" Total"), read[k].toString(),
                             reals ? QStringLiteral("exact sum") : QStringLiteral("SUM"), exact.toString());
            if (reals)
                what += QStringLiteral(" (its SUM of doubles %1, off by %2)")
                            .arg(sum.toString(), (sum - exact).toString());
        }
        if (same)
            std::printf("%s  PASS\n", qPrintable(what));
        else
            rep.fail(what.toStdString());
    }
}

std::string tagOf(double scale) {
    return "/scale:" + QString::number(scale).toStdString();
}

// An error as one line: the engine's messages put the file and the reason on lines of their own.
std::string oneLine(const std::string& error) {
    return QString::fromStdString(error).simplified().toStdString();
}

std::string nameOf(const QString& templ) {
    return templ.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toStdString();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString engine = qEnvironmentVariable("RUROZI_BENCH_ENGINE", QStringLiteral("sqlite"));
    if (engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) != 0 && !onPostgres())
        cannotRun(
            QStringLiteral("RUROZI_BENCH_ENGINE is \"%1\"; it takes \"sqlite\" or \"postgres\"").arg(engine));
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    if (scales.isEmpty()) cannotRun(QStringLiteral("RUROZI_BENCH_SCALES names no scale above 0"));
    if (onPostgres() && scales.size() > 1) {
        std::fprintf(stderr, "bench_reports: one database holds one scale on PostgreSQL; running scale %g\n",
                     scales.first());
        scales = {scales.first()};
    }
    std::printf("bench_reports on %s, scales", onPostgres() ? "PostgreSQL" : "SQLite");
    for (double s : scales)
        std::printf(" %g", s);
    std::printf("\n");
    if (const QString only = qEnvironmentVariable("RUROZI_BENCH_ONLY"); !only.isEmpty()) {
        int failed = 0;
        for (double s : scales) {
            Data& g = data(s);
            QString templ = QStringLiteral("report/%1.rpt").arg(only);
            if (!QFile::exists(g.dir.filePath(templ)))
                templ = QStringLiteral("Inside_Label/%1.rpt").arg(only);
            if (!g.engine->runReport(request(g, templ, report::Destination::Pdf))) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(templ), qPrintable(g.engine->lastError()));
                ++failed;
            }
            datagen::emptyJobs(*g.jobs);
        }
        dataSets().clear();
        return failed ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    for (double s : scales) {
        Data& g = data(s); // the data, its schema and the jobs, before any timing
        const std::string tag = tagOf(s);
        for (const Selection& sel : g.selections) {
            const std::string name = nameOf(sel.templ);
            // Each side warmed up first: what the first report or floor of a process pays
            // once (its fonts, the PDF engines) is not counted for whichever comes first.
            benchmark::RegisterBenchmark(("Report/" + name + tag).c_str(), BM_Report, s, sel.templ)
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(0.05)
                ->MinTime(0.1)
                ->MeasureProcessCPUTime();
            benchmark::RegisterBenchmark(("Floor/" + name + tag).c_str(), BM_Floor, s, sel.templ)
                ->Unit(benchmark::kMillisecond)
                ->MinWarmUpTime(0.05)
                ->MinTime(0.1)
                ->MeasureProcessCPUTime();
        }
    }
    // The previews and their buttons after every template: printing sets the allocator's
    // slack for itself (ReportPasses.cpp), which the templates after it would keep.
    for (double s : scales) {
        const std::string tag = tagOf(s);
        benchmark::RegisterBenchmark(("Preview/" + nameOf(kSales) + tag).c_str(), BM_Preview, s, kSales)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        for (const QString& t : kPreviewed)
            for (auto [label, path] : {std::pair{"PreviewPdf/", Path::PreviewPdf},
                                       {"EnginePdf/", Path::EnginePdf},
                                       {"PreviewPrint/", Path::PreviewPrint},
                                       {"EnginePrint/", Path::EnginePrint}})
                benchmark::RegisterBenchmark((label + nameOf(t) + tag).c_str(), BM_Path, s, t, path)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2)
                    ->MeasureProcessCPUTime();
    }
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\n");
    int measured = 0; // templates and previews whose figures were checked
    for (double s : scales) {
        const std::string tag = tagOf(s);
        for (const Selection& sel : data(s).selections) {
            const std::string name = nameOf(sel.templ);
            // A template that cannot run (its file, its formula, its data) fails the run by name.
            if (const std::string e = rep.error("Report/" + name + tag); !e.empty()) {
                rep.fail(name + tag + ": the report stops with an error: " + oneLine(e));
                continue;
            }
            if (const std::string e = rep.error("Floor/" + name + tag); !e.empty()) {
                rep.fail(name + tag + ": its floor stops with an error: " + oneLine(e));
                continue;
            }
            const double report = rep.time("Report/" + name + tag), floor = rep.time("Floor/" + name + tag);
            if (report <= 0 && floor <= 0) continue; // left out by --benchmark_filter
            ++measured;
            // A floor over no rows compares fixed costs: the template is not measured.
            const double rows = rep.counter("Floor/" + name + tag, "rows");
            const std::string read =
                rows < 0 ? std::string(" (no floor)")
                         : " (" + QLocale(QLocale::English).toString(qint64(rows)).toStdString() +
                               (rows == 1 ? " row)" : " rows)");
            rep.check(name + tag + read + ", report / floor (CPU time)", floor > 0 ? report / floor : 0,
                      kTargetRatio);
            const auto exempt = kReadsNoRows.find(sel.templ);
            if (rows > 0 && exempt != kReadsNoRows.end())
                rep.fail(name + tag +
                         " is exempt as reading no rows (kReadsNoRows) but read them: take it "
                         "off the list");
            if (rows > 0) continue;
            if (exempt != kReadsNoRows.end())
                std::printf("%s reads no rows, exempt: %s\n", (name + tag).c_str(), exempt->second);
            else
                rep.fail(name + tag + ": its floor reads no rows, so the template is not measured");
        }
        const std::string preview = "Preview/" + nameOf(kSales) + tag;
        if (rep.time(preview) > 0 && ++measured)
            rep.check(preview + ", CPU time until page 1 shows", rep.seconds(preview), kTargetPreviewS, " s");
        for (const QString& t : kPreviewed) {
            const std::string name = nameOf(t) + tag;
            for (auto [shown, own, what] : {std::tuple{"PreviewPdf/", "EnginePdf/", "Save as PDF"},
                                            {"PreviewPrint/", "EnginePrint/", "Print"}}) {
                const double a = rep.time(shown + name), b = rep.time(own + name);
                if ((a > 0 || b > 0) && ++measured)
                    rep.check(name + ", the preview's " + what + " / the engine's own (CPU time)",
                              b > 0 ? a / b : 0, kTargetPreviewPath);
            }
        }
    }
    for (double s : scales)
        checkYearsInvoiceSums(rep, *data(s).db, s);
    // The previews and their buttons: an error is a failure too.
    for (const auto& [bench, e] : rep.errors())
        if (bench.rfind("Report/", 0) != 0 && bench.rfind("Floor/", 0) != 0)
            rep.fail(bench + ": stops with an error: " + oneLine(e));
    // Nothing measured is no target met: a filter that matches no template says so.
    if (measured == 0) rep.fail("no template was measured: the --benchmark_filter matches none of them");
    for (double s : scales)
        datagen::emptyJobs(*data(s).jobs);
    dataSets().clear();
    std::printf("bench_reports: %s\n",
                rep.allPassed() ? "every target met" : "a target was missed (FAIL above)");
    return rep.allPassed() ? 0 : 1;
}
