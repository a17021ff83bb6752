#pragma once
// The figures behind the two chart windows, read from the database: the
// sales-order (and invoiced) quantities of a period, and the year's work-effort
// achievement per month.
#include "db/Database.h"

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QStringList>
#include <vector>

namespace reports {

struct ChartSeries {
    QString name;
    QColor color;
    std::vector<double> values; // one per category
};

struct ChartData {
    QString title;
    QStringList categories;
    std::vector<ChartSeries> series;
    double maxValue() const;
};

// A chart's value axis: from 0 to the first step at or above the highest
// value, in at most eight round steps (1, 2 or 5 times a power of ten), each
// labelled in axisLocale() with as many decimals as the step has ("20,000",
// "0.5").
struct AxisSteps {
    double top = 1;
    double step = 1;
    int decimals = 0;
    QStringList labels; // from 0 up, one a step
};
AxisSteps axisSteps(double highest);
// Thousands grouped by ",", "." before the decimals.
QLocale axisLocale();

// The selection formula of the sales-order chart: the order dates, and the area
// unless it is "00" (all areas). The area is the first two characters of the
// chosen item, blanks removed.
QString salesOrderChartFormula(const QDate& from, const QDate& to, const QString& areaItem);
// The same for the invoiced quantities ("Grafik Penjualan").
QString salesChartFormula(const QDate& from, const QDate& to, const QString& areaItem);

// Cones ordered (or invoiced) per day for a period of up to 31 days, else per
// month, over the rows the formula selects. Throws reports::FormulaError or db::Error.
ChartData salesOrderChart(db::Database& db, const QDate& from, const QDate& to, const QString& formula);
ChartData salesChart(db::Database& db, const QDate& from, const QDate& to, const QString& formula);

// The year's achievement: for each month, of the parent work efforts entered
// that month, the target (100 where there are any), the share finished by
// their scheduled completion day by count, and the same share by weight
// (cones times the product's grams per cone).
ChartData achievementChart(db::Database& db, int year);

} // namespace reports
