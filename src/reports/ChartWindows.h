#pragma once
// The two chart windows, drawn with Qt Charts from the database and printable.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "reports/Charts.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPagedPaintDevice;
class QTableWidget;

QT_BEGIN_NAMESPACE
class QChartView;
QT_END_NAMESPACE

namespace reports {

// Fills a chart view with bars for the data (one set per series), its value
// axis in the round steps of axisSteps up to axisMax, or where none is given
// up to the data's highest value. Each category is labelled under its bar in
// a form the chart's room lets be read whole (across, in lines, turned, or
// only every few bars), chosen again as the view is sized.
void drawChart(QChartView* view, const ChartData& data, double axisMax = -1);
// The widget on a page of its own (scaled to fit, keeping its shape).
bool printWidget(QWidget* w, QPagedPaintDevice& device);

// The charts of the sales orders ("Grafik Sales Order") and of the invoiced
// quantities ("Grafik Penjualan") of a period, for all areas or one.
class FrmGrafik : public platform::Form {
    Q_OBJECT
public:
    explicit FrmGrafik(core::AppContext& ctx);
    // The chart as shown, on a page of the device (the print button's work).
    bool printTo(QPagedPaintDevice& device);
    const ChartData& shown() const { return shown_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void view();
    void print();
    core::AppContext& ctx_;
    QComboBox* CmbWilayah = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QChartView* CRView = nullptr;
    QWidget* viewButton_ = nullptr;
    ChartData shown_;
};

// "GRAFIK PENCAPAIAN WE": the year's work-effort achievement per month, with its
// legend and month table.
class Frm_Grafik : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_Grafik(core::AppContext& ctx);
    bool printTo(QPagedPaintDevice& device);
    const ChartData& shown() const { return shown_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void select();
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLabel* Label16 = nullptr;
    QChartView* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QWidget* page_ = nullptr;
    ChartData shown_;
};

} // namespace reports
