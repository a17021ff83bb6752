#include "reports/ReportEngine.h"

#include "reports/ReportQuery.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace reports {

ReportEngine::ReportEngine(db::Database& main, platform::Ui& ui, platform::Settings& settings,
                           platform::ProgramFolder folder, QString runKey)
    : main_(main), ui_(ui), settings_(settings), folder_(std::move(folder)), runKey_(std::move(runKey)) {
    askPdfFile = [](QWidget* parent) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as PDF"), {},
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    choosePrinter = [this] { return defaultPrinter(); };
    now = [] { return QDateTime::currentDateTime(); };
}

ReportEngine::~ReportEngine() {
    for (const auto& p : previews_)
        if (p) p->close();
}

bool ReportEngine::fail(const QString& message) {
    lastError_ = message;
    ui_.message(message, kReportBoxTitle, platform::Icon::Stop);
    return false;
}

QString ReportEngine::templateFile(const QString& templatePath) const {
    // "\report\lot.rpt", "report/SuratJalan.rpt", "\CaseLabel.rpt": always below the
    // program folder, each part found without regard to case.
    QString rel = templatePath.trimmed();
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    const QString file = rel.isEmpty() ? QString() : folder_.findFile(rel);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        throw ReportFailure(QStringLiteral("Report template not found:\n%1").arg(templatePath));
    return file;
}

Template ReportEngine::loadTemplateFor(const QString& templatePath) const {
    const QString file = templateFile(templatePath);
    try {
        return loadTemplate(file);
    } catch (const TemplateError& e) {
        throw ReportFailure(
            QStringLiteral("Report template cannot be read:\n%1\n%2").arg(templatePath, e.message()));
    }
}

db::Database& ReportEngine::database(Template::Database which) {
    if (which == Template::Database::Main) return main_;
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
        ReportQuery q(t, db, runKey_);
        return q.run(formula);
    } catch (const FormulaError& e) {
        throw ReportFailure(
            QStringLiteral("The selection formula cannot be used, %1:\n%2").arg(e.text(), formula));
    } catch (const db::Error& e) {
        throw ReportFailure(QStringLiteral("The report data cannot be read:\n%1").arg(e.message()));
    }
}

std::shared_ptr<RenderedReport> ReportEngine::render(const report::ReportRequest& request) {
    const Template t = loadTemplateFor(request.templatePath);
    const db::Result rows = selectRows(t, request.selectionFormula);
    try {
        auto r = std::make_shared<RenderedReport>(layoutReport(t, rows, now()));
        if (!request.windowTitle.isEmpty())
            r->title = request.windowTitle;
        else if (r->title.isEmpty())
            r->title = QFileInfo(t.file).completeBaseName();
        return r;
    } catch (const TemplateError& e) {
        throw ReportFailure(
            QStringLiteral("Report template cannot be read:\n%1\n%2").arg(request.templatePath, e.message()));
    }
}

std::unique_ptr<QPrinter> ReportEngine::defaultPrinter() const {
    // The entry of the default-printer chooser: device name, driver and port.
    const QString entry = settings_.value(kPrinterSetting).toString();
    const QString device = entry.section(QLatin1Char(','), 0, 0).trimmed();
    QPrinterInfo info = device.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(device);
    if (info.isNull()) {
        if (device.isEmpty()) throw ReportFailure(QStringLiteral("No printer is available."));
        throw ReportFailure(QStringLiteral("The printer \"%1\" is not available.").arg(device));
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void ReportEngine::print(const RenderedReport& r, int copies) {
    std::unique_ptr<QPrinter> printer = choosePrinter();
    if (!printer) throw ReportFailure(QStringLiteral("No printer is available."));
    QString error;
    if (!printReport(*printer, r, copies, &error)) throw ReportFailure(error);
}

void ReportEngine::wire(ReportViewer& v) {
    v.onPrint = [this](ReportViewer& viewer) {
        try {
            print(*viewer.report(), 1);
        } catch (const ReportFailure& f) {
            fail(f.message());
        }
    };
    v.onSavePdf = [this](ReportViewer& viewer) {
        const QString file = askPdfFile(&viewer);
        if (file.isEmpty()) return;
        QString error;
        if (!writePdf(*viewer.report(), file, &error)) fail(error);
    };
}

bool ReportEngine::runReport(const report::ReportRequest& request) {
    lastError_.clear();
    try {
        const auto r = render(request);
        switch (request.destination) {
        case report::Destination::Preview: {
            auto* w = new ReportPreview(r->title);
            wire(*w->viewer());
            w->viewer()->setReport(r);
            previews_.removeAll(nullptr);
            previews_ << QPointer<ReportPreview>(w);
            w->show();
            break;
        }
        case report::Destination::Printer:
            print(*r, request.copies);
            break;
        case report::Destination::Pdf: {
            QString error;
            if (!writePdf(*r, request.pdfFile, &error)) throw ReportFailure(error);
            break;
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
        if (!pane) throw ReportFailure(QStringLiteral("There is no pane to show the report in."));
        const auto r = render(request);
        // The pane's one viewer shows the latest request; the pane before it is replaced.
        auto* v = pane->findChild<ReportViewer*>(QString(), Qt::FindDirectChildrenOnly);
        if (!v) {
            v = new ReportViewer(pane);
            wire(*v);
            if (!pane->layout()) {
                auto* l = new QVBoxLayout(pane);
                l->setContentsMargins(0, 0, 0, 0);
            }
            pane->layout()->addWidget(v);
        }
        v->setReport(r);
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
