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

class QLabel;
class QLineEdit;
class QPushButton;

namespace labels {

// The four inside-label print-job windows differ by their template variable
// and the suffix of the template file.
class InsideLabelPrintJob : public platform::Form {
    Q_OBJECT
public:
    InsideLabelPrintJob(core::AppContext& ctx, PrintWindow kind);
    ~InsideLabelPrintJob() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;

private:
    void cleanUp();
    core::AppContext& ctx_;
    PrintWindow kind_;
    bool started_ = false;
    std::unique_ptr<LabelDatabase> labels_;
    std::unique_ptr<JobPrinter> job_;
    std::unique_ptr<platform::Timer> Timer1;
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
class Frm_PrintingLabel_Case : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_PrintingLabel_Case(core::AppContext& ctx);
    ~Frm_PrintingLabel_Case() override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;

private:
    void showStock(const PendingJob& job);
    void cleanUp();
    void cancel();
    core::AppContext& ctx_;
    bool started_ = false;
    std::unique_ptr<LabelDatabase> labels_;
    std::unique_ptr<JobPrinter> job_;
    std::unique_ptr<platform::Timer> Timer1;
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
