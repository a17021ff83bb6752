#pragma once
// The report service of the program: finds the template beside the program,
// reads its rows as the selection formula narrows them, lays them out and sends
// them where the request says (a preview window, a window's own pane, the chosen
// default printer, a PDF file). A request that cannot be carried out tells the
// user why, prints nothing and returns false.
#include "db/Database.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "report/ReportService.h"
#include "reports/ReportLayout.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportViewer.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

class QPrinter;

namespace reports {

// Why a request failed, in the words the user is shown.
class ReportFailure : public MessageError {
public:
    using MessageError::MessageError;
};

// The title of the boxes that report a failed request.
inline const QString kReportBoxTitle = QStringLiteral("Report");
// The settings entry of the chosen default printer: "device,driver,port".
inline const QString kPrinterSetting = QStringLiteral("Printer/Device");

class ReportEngine : public report::ReportService {
public:
    // runKey: the key of this program run, bound where a template's SQL says :RunKey.
    ReportEngine(db::Database& main, platform::Ui& ui, platform::Settings& settings,
                 platform::ProgramFolder folder, QString runKey = {});
    ~ReportEngine() override;

    [[nodiscard]] bool runReport(const report::ReportRequest& request) override;
    [[nodiscard]] bool showReportInPane(const report::ReportRequest& request, QWidget* pane) override;

    // The steps of a request; each throws ReportFailure.
    // command: the caption of the command that asked, named when the template is missing.
    QString templateFile(const QString& templatePath, const QString& command = {}) const;
    Template loadTemplateFor(const QString& templatePath, const QString& command = {}) const;
    db::Result selectRows(const Template& t, const QString& formula);
    // The rows of a request as a stream, opened afresh for every pass over them.
    OpenRows rowsOf(const Template& t, const QString& formula);
    // Whether a template reads a print job or a scratch table (another database than
    // the main one, or the rows of this program run): the window that filled it may
    // empty it while the report is still on the screen.
    static bool readsAJob(const Template& t);
    // The report of a request for the preview: its first page laid out. A report
    // that reads a job holds its rows.
    std::shared_ptr<PagedReport> render(const report::ReportRequest& request);
    // The chosen default printer (kPrinterSetting), or the system's default.
    std::unique_ptr<QPrinter> defaultPrinter() const;

    const QString& lastError() const { return lastError_; }
    QList<ReportPreview*> openPreviews() const;

    // Seams of the preview's buttons and of printing, replaced in tests.
    std::function<QString(QWidget* parent)> askPdfFile;
    std::function<std::unique_ptr<QPrinter>()> choosePrinter;
    std::function<QDateTime()> now;
    // A progress bar for long work, that can cancel it (answers false); an empty
    // function where nothing can be shown (no widgets, tests).
    std::function<ProgressFn(const QString& title)> progress;

private:
    bool fail(const QString& message);
    db::Database& database(Template::Database which);
    // Each returns false when the user cancelled; failures throw ReportFailure.
    // asked: the template's path as the request named it, for the messages.
    // known: the page count of the preview the request comes from, if it has one;
    // learned: the page count found when it had none.
    bool print(const Template& t, const QString& asked, const OpenRows& rows, const QString& title,
               int copies, const QDateTime& printedAt, const Counted* known = nullptr,
               Counted* learned = nullptr);
    bool savePdf(const Template& t, const QString& asked, const OpenRows& rows, const QString& title,
                 const QString& file, const QDateTime& printedAt, const Counted* known = nullptr,
                 Counted* learned = nullptr);
    // Prints or saves what a preview shows.
    void sendPreview(ReportViewer& viewer, const QString& file);
    QString titleOf(const Template& t, const report::ReportRequest& request) const;
    template <class F> auto guarded(const QString& templatePath, F&& f);
    void wire(ReportViewer& v);

    db::Database& main_;
    platform::Ui& ui_;
    platform::Settings& settings_;
    platform::ProgramFolder folder_;
    QString runKey_;
    QString lastError_;
    std::map<Template::Database, std::unique_ptr<db::Database>> side_;
    QList<QPointer<ReportPreview>> previews_;
};

} // namespace reports
