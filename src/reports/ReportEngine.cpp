/*
 * Turns a report request into a preview window, a filled pane, a printout or a PDF. The template
 * is found and loaded, the selection formula applied, and the rows are made available as a
 * function that opens a fresh pass; then pages are laid out and delivered. Errors of the lower
 * layers are rethrown as ReportFailure on the way, and the public entry points turn that into one
 * message box and a false result. Previews and panes call back into the engine through the
 * functions set by wire, reusing the rows, print time and page count of what they show.
 */
#include "reports/ReportEngine.h"

#include "reports/ReportQuery.h"
#include "reports/SelectionText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace reports {

namespace {

// A progress bar that shows itself once the work has taken a while, and whose
// Cancel stops it. Without widgets (a command-line run) there is none.
ProgressFn progressDialog(const QString& title) {
    // Widgets need a QApplication; under another application type, or with no application object,
    // the result is an empty function that must be tested before it is called.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return {};
    auto dialog = std::make_shared<QProgressDialog>();
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setMinimumDuration(800);
    // With both switched off, reaching the maximum neither resets nor hides the dialog: it stays
    // until the last copy of the returned function, which shares it, is destroyed.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    auto shown = std::make_shared<QElapsedTimer>();
    shown->start();
    return [dialog, shown](int done, int total) {
        // Not more often than a few times a second: the dialog costs more than a page.
        if (shown->elapsed() < 100 && done != total) return !dialog->wasCanceled();
        shown->restart();
        if (total > 0) {
            dialog->setLabelText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
            dialog->setRange(0, total);
            // The value stays below the maximum even on the last page: 5 of 5 sets 4, so the bar
            // does not show as finished before the caller is.
            dialog->setValue(std::min(done, total - 1));
        } else {
            dialog->setLabelText(QStringLiteral("Laying out page %1").arg(done));
            dialog->setRange(0, 0);
            dialog->setValue(0);
        }
        // A click on Cancel is handled while events run here, so wasCanceled is asked again
        // afterwards. Without this the caller's long loop would leave the window frozen.
        QCoreApplication::processEvents();
        return !dialog->wasCanceled();
    };
}

} // namespace

ReportEngine::ReportEngine(db::Database& main, platform::Ui& ui, platform::Settings& settings,
                           platform::ProgramFolder folder, QString runKey)
    : main_(main), ui_(ui), settings_(settings), folder_(std::move(folder)), runKey_(std::move(runKey)) {
    askPdfFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), {},
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    choosePrinter = [this] { return defaultPrinter(); };
    now = [] { return QDateTime::currentDateTime(); };
    progress = [](const QString& title) { return progressDialog(title); };
}

// Windows destroyed earlier have left a null QPointer and are skipped. The rest are closed here
// because their buttons call into this engine.
ReportEngine::~ReportEngine() {
    for (const auto& p : previews_)
        if (p) p->close();
}

bool ReportEngine::fail(const QString& message) {
    lastError_ = message;
    ui_.message(message, kReportBoxTitle, platform::Icon::Stop);
    return false;
}

QString ReportEngine::templateFile(const QString& templatePath, const QString& command) const {
    // "\report\lot.rpt", "report/SuratJalan.rpt", "\CaseLabel.rpt": always below the
    // program folder, each part found without regard to case.
    QString rel = templatePath.trimmed();
    // \report\lot.rpt becomes report/lot.rpt. The leading slashes have to go, or the path would
    // read as absolute instead of relative to the program folder.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    const QString file = rel.isEmpty() ? QString() : folder_.findFile(rel);
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        QString message = QStringLiteral("Report template not found:\n%1").arg(templatePath);
        if (!command.isEmpty()) message += QStringLiteral("\nCommand: %1").arg(command);
        throw ReportFailure(message);
    }
    return file;
}

Template ReportEngine::loadTemplateFor(const QString& templatePath, const QString& command) const {
    const QString file = templateFile(templatePath, command);
    try {
        return loadTemplate(file);
    } catch (const TemplateError& e) {
        throw ReportFailure(
            QStringLiteral("Report template cannot be read:\n%1\n%2").arg(templatePath, e.message()));
    }
}

db::Database& ReportEngine::database(Template::Database which) {
    if (which == Template::Database::Main) return main_;
    // The reference into the map stays valid, and the slot is filled only by a successful open, so
    // a side database that failed to open is tried afresh by the next request.
    auto& slot = side_[which];
    if (slot) return *slot;
    const bool label = which == Template::Database::Label;
    const QString rel = label ? QStringLiteral("Inside_Label/Label.db") : QStringLiteral("Report/TmpDB.db");
    const QString file = folder_.findFile(rel);
    // Never made here: a missing side database is a failure, not an empty new file.
    if (!QFileInfo(file).isFile())
        throw ReportFailure(
            QStringLiteral("The %1 database cannot be opened:\n%2")
                .arg(label ? QStringLiteral("label") : QStringLiteral("report scratch"), rel));
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = file;
    // Shared by all engines and raised for each attempt, so two connections made here do not get
    // the same name.
    static int serial = 0;
    try {
        slot = db::Database::open(spec, folder_.path(), QStringLiteral("reports_side_%1").arg(++serial));
    } catch (const db::Error& e) {
        throw ReportFailure(
            QStringLiteral("The %1 database cannot be opened:\n%2\n%3")
                .arg(label ? QStringLiteral("label") : QStringLiteral("report scratch"), rel, e.message()));
    }
    return *slot;
}

db::Result ReportEngine::selectRows(const Template& t, const QString& formula) {
    db::Database& db = database(t.database);
    try {
        ReportQuery q(t, db, runKey_, now().date());
        return q.run(formula);
    } catch (const FormulaError& e) {
        throw ReportFailure(
            QStringLiteral("The selection formula cannot be used, %1:\n%2").arg(e.text(), formula));
    } catch (const db::Error& e) {
        throw ReportFailure(
            db::clerkMessage(e, QStringLiteral("The report data cannot be read:\n%1").arg(e.message())));
    } catch (const FigureError& e) {
        throw ReportFailure(e.message());
    }
}

OpenRows ReportEngine::rowsOf(const Template& t, const QString& formula) {
    db::Database& db = database(t.database);
    try {
        // The statement is made once; every pass over the rows runs it again.
        ReportQuery q(t, db, runKey_, now().date());
        const ReportQuery::Statement st = q.build(formula);
        // The statement is copied into the function but the database is held by reference, so an
        // OpenRows must not be called after the engine or the main database is gone. A failure
        // while it runs is outside this try; callers run it under guarded.
        return [&db, st] { return RowStream(db.cursor(st.sql, st.params)); };
    } catch (const FormulaError& e) {
        throw ReportFailure(
            QStringLiteral("The selection formula cannot be used, %1:\n%2").arg(e.text(), formula));
    } catch (const db::Error& e) {
        throw ReportFailure(
            db::clerkMessage(e, QStringLiteral("The report data cannot be read:\n%1").arg(e.message())));
    } catch (const FigureError& e) {
        throw ReportFailure(e.message());
    }
}

// The first non-empty one wins: the request's title, the template's, then the file name without
// its last extension, lot.rpt giving lot.
QString ReportEngine::titleOf(const Template& t, const report::ReportRequest& request) const {
    if (!request.windowTitle.isEmpty()) return request.windowTitle;
    if (!t.title.isEmpty()) return t.title;
    return QFileInfo(t.file).completeBaseName();
}

// Runs a step that reads rows and lays them out; its failures become the user's messages.
template <class F> auto ReportEngine::guarded(const QString& templatePath, F&& f) {
    // A ReportFailure thrown inside the step is not caught here and passes through unchanged. The
    // deduced return type lets the same wrapper serve steps that return a value and steps that
    // return none.
    try {
        return f();
    } catch (const TemplateError& e) {
        throw ReportFailure(
            QStringLiteral("Report template cannot be read:\n%1\n%2").arg(templatePath, e.message()));
    } catch (const db::Error& e) {
        throw ReportFailure(
            db::clerkMessage(e, QStringLiteral("The report data cannot be read:\n%1").arg(e.message())));
    } catch (const FigureError& e) {
        throw ReportFailure(e.message());
    }
}

bool ReportEngine::readsAJob(const Template& t) {
    return t.database != Template::Database::Main ||
           t.sql.contains(QLatin1String(":RunKey"), Qt::CaseInsensitive);
}

std::shared_ptr<PagedReport> ReportEngine::render(const report::ReportRequest& request) {
    const Template t =
        withSelection(loadTemplateFor(request.templatePath, request.command), request.selectionFormula);
    OpenRows rows = rowsOf(t, request.selectionFormula);
    if (readsAJob(t)) {
        // The window that queued the job empties it as soon as the preview is up; the
        // preview keeps the rows it shows, to page, print and save them later. A job
        // is one document or one list, small; every other report streams its rows.
        auto held = guarded(request.templatePath, [&] { return holdRows(rows()); });
        // From here a pass replays the held rows and no longer touches the database; the shared
        // pointer in the function keeps them as long as the report can open a pass.
        rows = [held] { return RowStream(held); };
    }
    return guarded(request.templatePath, [&] {
        return std::make_shared<PagedReport>(t, std::move(rows), now(), titleOf(t, request));
    });
}

std::unique_ptr<QPrinter> ReportEngine::defaultPrinter() const {
    // The entry of the default-printer chooser: device name, driver and port.
    const QString entry = settings_.value(kPrinterSetting).toString();
    const QString device = entry.section(QLatin1Char(','), 0, 0).trimmed();
    // Office,driver,port gives the device Office. A named printer that is missing is an error
    // rather than a silent switch to the system default, which is taken only when the setting
    // names no device.
    QPrinterInfo info = device.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(device);
    if (info.isNull()) {
        if (device.isEmpty()) throw ReportFailure(QStringLiteral("No printer is available."));
        throw ReportFailure(QStringLiteral("The printer \"%1\" is not available.").arg(device));
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool ReportEngine::print(const Template& t, const QString& asked, const OpenRows& rows, const QString& title,
                         int copies, const QDateTime& printedAt, const Counted* known, Counted* learned) {
    // Asked before this output reads any row, so a missing printer fails at once.
    std::unique_ptr<QPrinter> printer = choosePrinter();
    if (!printer) throw ReportFailure(QStringLiteral("No printer is available."));
    Output out;
    out.title = title;
    out.copies = copies;
    if (progress) out.progress = progress(title);
    QString error;
    const WriteResult r = guarded(
        asked, [&] { return printReport(*printer, t, rows, printedAt, out, &error, known, learned); });
    // Three outcomes leave here: a failure is thrown, a written report gives true and a cancelled
    // run gives false without a message.
    if (r == WriteResult::Failed) throw ReportFailure(error);
    return r == WriteResult::Written;
}

bool ReportEngine::savePdf(const Template& t, const QString& asked, const OpenRows& rows,
                           const QString& title, const QString& file, const QDateTime& printedAt,
                           const Counted* known, Counted* learned) {
    Output out;
    out.title = title;
    if (progress) out.progress = progress(title);
    QString error;
    const WriteResult r =
        guarded(asked, [&] { return writePdf(t, rows, printedAt, file, out, &error, known, learned); });
    if (r == WriteResult::Failed) throw ReportFailure(error);
    return r == WriteResult::Written;
}

void ReportEngine::sendPreview(ReportViewer& viewer, const QString& file) {
    // What the preview shows goes out: its rows, its print time, and its page count
    // once known (the rows are then read only once more, to draw). The preview's
    // own pass lets go of the rows meanwhile, and takes the count the print found.
    const auto r = viewer.report();
    const std::optional<Counted> known = r->counted();
    Counted learned;
    r->release();
    try {
        const bool sent = file.isEmpty() ? print(r->layout(), r->layout().file, r->rows(), r->title(), 1,
                                                 r->printedAt(), known ? &*known : nullptr, &learned)
                                         : savePdf(r->layout(), r->layout().file, r->rows(), r->title(), file,
                                                   r->printedAt(), known ? &*known : nullptr, &learned);
        // A cancelled run has not gone through to the end, so its count is not handed to the
        // preview.
        if (sent && !known) r->learn(learned);
    } catch (const ReportFailure& f) {
        fail(f.message());
    }
}

void ReportEngine::wire(ReportViewer& v) {
    v.onPrint = [this](ReportViewer& viewer) { sendPreview(viewer, {}); };
    v.onSavePdf = [this](ReportViewer& viewer) {
        const QString file = askPdfFile(&viewer);
        // A dismissed file dialog gives an empty name, and sendPreview takes an empty name as an
        // order to print, so it must stop here.
        if (!file.isEmpty()) sendPreview(viewer, file);
    };
    // Called later, when the viewer may hold no report; the title is then empty. Both callers wire
    // before setReport, so the viewer already has this function while it takes the report in.
    v.makeProgress = [this, &v] {
        return progress ? progress(v.report() ? v.report()->title() : QString()) : ProgressFn();
    };
}

bool ReportEngine::runReport(const report::ReportRequest& request) {
    lastError_.clear();
    try {
        switch (request.destination) {
        case report::Destination::Preview: {
            const auto r = render(request);
            auto* w = new ReportPreview(r->title());
            wire(*w->viewer());
            try {
                // Showing the report may read and lay out rows, so it needs the same translation
                // of errors. The window is not in previews_ yet, so a failure has to delete it
                // here.
                guarded(request.templatePath, [&] { w->viewer()->setReport(r); });
            } catch (const ReportFailure&) {
                delete w;
                throw;
            }
            // Null entries are windows that have been destroyed; dropping them at each new preview
            // keeps the list from growing.
            previews_.removeAll(nullptr);
            previews_ << QPointer<ReportPreview>(w);
            w->open();
            return true;
        }
        case report::Destination::Printer:
        case report::Destination::Pdf: {
            // Unlike a preview, this output is finished before the call returns, so the rows are
            // streamed and not held even when the template reads a job.
            const Template t = withSelection(loadTemplateFor(request.templatePath, request.command),
                                             request.selectionFormula);
            const OpenRows rows = rowsOf(t, request.selectionFormula);
            // A report cancelled by the user did not go out: false, and nothing more to say.
            if (request.destination == report::Destination::Printer)
                return print(t, request.templatePath, rows, titleOf(t, request), request.copies, now());
            return savePdf(t, request.templatePath, rows, titleOf(t, request), request.pdfFile, now());
        }
        }
        return true;
    } catch (const ReportFailure& f) {
        return fail(f.message());
    }
}

bool ReportEngine::showReportInPane(const report::ReportRequest& request, QWidget* pane) {
    lastError_.clear();
    try {
        // A pane is a viewer its window made with its other controls; it shows
        // the latest request, the report before it replaced.
        auto* v = qobject_cast<ReportViewer*>(pane);
        if (!v) throw ReportFailure(QStringLiteral("There is no pane to show the report in."));
        // Rendered before the pane is touched: if this fails, the report shown before stays. Only
        // a failure inside setReport empties the pane.
        const auto r = render(request);
        wire(*v);
        try {
            guarded(request.templatePath, [&] { v->setReport(r); });
        } catch (const ReportFailure&) {
            v->setReport(nullptr); // nothing of a report that cannot be shown
            throw;
        }
        return true;
    } catch (const ReportFailure& f) {
        return fail(f.message());
    }
}

QList<ReportPreview*> ReportEngine::openPreviews() const {
    QList<ReportPreview*> out;
    for (const auto& p : previews_)
        if (p && p->isVisible()) out << p.data();
    return out;
}

} // namespace reports
