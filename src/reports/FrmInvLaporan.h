#pragma once
// "Invoice": the USD invoice reports of a period in four panes, for all
// customers, one customer or one sales area. The opener's `Proses` decides
// whether the period and customer commands are offered.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace controls {
class ButtonEx;
}

namespace reports {

struct PaneReport {
    int pane = 0;
    QString templateName;
    QString formula;
};

// The panes each command fills, in order. The customer and area codes go into
// the formulas through report::FormulaText.
std::vector<PaneReport> invoicePeriodReports(const QDate& from, const QDate& to);
std::vector<PaneReport> invoiceCustomerReports(const QDate& from, const QDate& to, const QString& customer);
std::vector<PaneReport> invoiceAreaReports(const QDate& from, const QDate& to, const QString& areaItem);

class FrmInvLaporan : public platform::Form {
    Q_OBJECT
public:
    explicit FrmInvLaporan(core::AppContext& ctx);
    QWidget* pane(int n) const;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool usd() const;
    void show(const std::vector<PaneReport>& reports);
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLineEdit* TxtCustID = nullptr;
    QComboBox* CmbWilayah = nullptr;
    QLabel* LblPrinter = nullptr;
    controls::ButtonEx* Command1 = nullptr;
    controls::ButtonEx* Command4 = nullptr;
    QWidget* panes_[4] = {};
};

} // namespace reports
