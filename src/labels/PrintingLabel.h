#pragma once
// The print-job windows. An entry window saves one job under its own key, sets
// KodePrt, the template variable and JobKey, and shows one of these modally.
// The window prints that job's rows only; two seconds after a print that went
// out it deletes the job and closes. A print that failed offers Retry or
// Cancel, and only Cancel drops the job.
#include "core/AppContext.h"
#include "labels/LabelDatabase.h"
#include "labels/LabelJobs.h"
#include "labels/LabelRules.h"
#include "platform/Clock.h"
#include "platform/Form.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace labels {

// What both kinds of print-job window do alike: open the label database, take
// their own job at the first activation, print it (Retry or Cancel when it does
// not go out), and finish it two seconds after it went out, or when the window
// is closed first.
class LabelJobWindow : public platform::Form {
    Q_OBJECT
public:
    ~LabelJobWindow() override;

protected:
    explicit LabelJobWindow(core::AppContext& ctx) : ctx_(ctx) {}
    bool onUnload() override;
    void openLabels(); // closes the window when the label database cannot be opened
    // This window's job of `table`; nothing once started or without a database,
    // and nothing (the window then says so and closes) when there is no job.
    std::optional<PendingJob> startJob(JobTable table);
    // A job that did not go out closes the window; one that did is finished later.
    void printAndFinish(const QString& templateFile);

    core::AppContext& ctx_;
    std::unique_ptr<JobPrinter> job_;
    std::unique_ptr<platform::Timer> Timer1;

private:
    void finishJob();
    bool started_ = false;
    std::unique_ptr<LabelDatabase> labels_;
};

// The four inside-label print-job windows differ by their template variable
// and the suffix of the template file.
class InsideLabelPrintJob : public LabelJobWindow {
    Q_OBJECT
public:
    InsideLabelPrintJob(core::AppContext& ctx, PrintWindow kind);
    ~InsideLabelPrintJob() override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    PrintWindow kind_;
    QLabel* Label2 = nullptr;
    QLineEdit* Txt_Id = nullptr;
};

class Frm_PrintingLabel2 : public InsideLabelPrintJob {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel2(core::AppContext& ctx) : InsideLabelPrintJob(ctx, PrintWindow::General) {}
};
class Frm_PrintingLabel_W : public InsideLabelPrintJob {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel_W(core::AppContext& ctx) : InsideLabelPrintJob(ctx, PrintWindow::White) {}
};
class Frm_PrintingLabel_R : public InsideLabelPrintJob {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel_R(core::AppContext& ctx) : InsideLabelPrintJob(ctx, PrintWindow::RsWhite) {}
};
class Frm_PrintingLabel_B : public InsideLabelPrintJob {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel_B(core::AppContext& ctx) : InsideLabelPrintJob(ctx, PrintWindow::Black) {}
};

// The case-label print job: a preview of the case-label stock the job needs,
// a confirmation that the stock is loaded, the print, and the clean-up.
class Frm_PrintingLabel_Case : public LabelJobWindow {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel_Case(core::AppContext& ctx);
    ~Frm_PrintingLabel_Case() override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void showStock(const PendingJob& job);
    void cancel();
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* LblInchi = nullptr;
    QLabel* LblCode = nullptr;
    QLabel* LblPanjang = nullptr;
    QLabel* LblColor = nullptr;
    QLabel* LblBox = nullptr;
    QLabel* LblLot = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
};

// The stock picture of a case-label job and what it hides, by the job's size code and thread code.
struct CaseStock {
    QString picture; // below Inside_Label/Case/; empty: the plain stock stays
    bool redTop = false;
    bool palma = false; // no top lines, colour, size code, length or origin line
    bool sixtyN = false;
    QString inch; // "4" or "5" when the length shows the cone-size mark
};
CaseStock caseStockOf(const QString& code, const QString& id, const QString& panjang);

} // namespace labels
