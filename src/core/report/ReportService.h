#pragma once
// Printing as every subsystem asks for it: a template beside the program, a
// selection formula, a destination and a copy count. The reports subsystem
// provides the real service; tests use the recording one.
#include <QString>
#include <vector>

class QWidget;

namespace report {

enum class Destination {
    Preview, // a preview window (pages, zoom, print, save as PDF)
    Printer, // the chosen default printer, `copies` times
    Pdf,     // a PDF file (pdfFile)
};

struct ReportRequest {
    QString templatePath;     // as the program names it: "report/SuratJalan.rpt"
    QString selectionFormula; // empty: every record of the template's source
    Destination destination = Destination::Preview;
    int copies = 1;
    QString pdfFile;     // Destination::Pdf
    QString windowTitle; // preview window caption, when the caller sets one
};

class ReportService {
public:
    virtual ~ReportService() = default;
    // RunReport: each request stands alone; nothing carries over from an earlier one.
    virtual void runReport(const ReportRequest& request) = 0;
    // ShowReportInPane: the report inside a window's own preview pane.
    virtual void showReportInPane(const ReportRequest& request, QWidget* pane) = 0;
};

// Keeps every request, for tests of the windows that print.
class RecordingReportService : public ReportService {
public:
    void runReport(const ReportRequest& r) override { requests.push_back(r); }
    void showReportInPane(const ReportRequest& r, QWidget*) override { paneRequests.push_back(r); }
    std::vector<ReportRequest> requests;
    std::vector<ReportRequest> paneRequests;
};

} // namespace report
