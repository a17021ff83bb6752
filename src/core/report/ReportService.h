#pragma once
// Printing as every subsystem asks for it: a template beside the program, a
// selection formula, a destination and a copy count. The reports subsystem
// provides the real service; tests use the recording one.
//
// A request either runs to its end or fails; a failed request has already told
// the user why, prints nothing, and returns false so that the command that made
// it ends there (nothing it would write afterwards gets written).
#include "util/DateKeys.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace report {

enum class Destination {
    Preview, // a preview window (pages, zoom, print, save as PDF)
    Printer, // the chosen default printer, `copies` times
    Pdf,     // a PDF file (pdfFile)
};

struct ReportRequest {
    QString templatePath;     // as the program names it: "report/SuratJalan.rpt", "\Report\lot.rpt"
    QString selectionFormula; // empty: every record of the template's source; kept byte for byte
    Destination destination = Destination::Preview;
    int copies = 1;
    QString pdfFile;     // Destination::Pdf
    QString windowTitle; // preview window caption, when the caller sets one
    QString control;     // the window's report control that printed it ("CrystalReport2"), for the record
    QString command; // the caption of the command that asked for it ("Print (Dye)"), named when its template
                     // is missing
};

// A text of a selection formula, quotes and all: 'C01', 'O''Brien-12'. Every value
// a formula takes from a box or a stored row goes in through here, so that it
// stays one value whatever it holds.
inline QString FormulaText(const QString& value) {
    QString quoted = value;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The date of a selection formula: 2013,03,05. Callers write it between "Date(" and ")".
inline QString FormulaDate(const QDate& d) {
    return util::formulaDateBare(d);
}

class ReportService {
public:
    virtual ~ReportService() = default;
    // RunReport: each request stands alone; nothing carries over from an earlier one.
    // False when it failed (the user has been told): a command that goes on after
    // printing (marks rows printed, counts, says it is done) must stop there.
    [[nodiscard]] virtual bool runReport(const ReportRequest& request) = 0;
    // ShowReportInPane: the report inside a window's own preview pane (a
    // report viewer the window made with its other controls); a later
    // request for the same pane replaces it. False when it failed (the pane keeps
    // what it showed).
    [[nodiscard]] virtual bool showReportInPane(const ReportRequest& request, QWidget* pane) = 0;
};

// Keeps every request, for tests of the windows that print. A request for which
// failWhen answers true is recorded in `failed` and fails, as a missing template
// or an unreachable printer would.
class RecordingReportService : public ReportService {
public:
    [[nodiscard]] bool runReport(const ReportRequest& r) override {
        if (failWhen && failWhen(r)) {
            failed.push_back(r);
            return false;
        }
        requests.push_back(r);
        return true;
    }
    [[nodiscard]] bool showReportInPane(const ReportRequest& r, QWidget* pane) override {
        if (failWhen && failWhen(r)) {
            failed.push_back(r);
            return false;
        }
        paneRequests.push_back(r);
        panes.push_back(pane);
        return true;
    }
    std::vector<ReportRequest> requests;
    std::vector<ReportRequest> paneRequests;
    std::vector<QWidget*> panes; // the pane of each paneRequests entry
    std::vector<ReportRequest> failed;
    std::function<bool(const ReportRequest&)> failWhen;
};

} // namespace report
