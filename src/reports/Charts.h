#pragma once
// The figures behind the two chart windows, read from the database: the
// sales-order (and invoiced) quantities of a period, and the year's work-effort
// achievement per month.
#include "db/Database.h"

#include <QColor>
#include <QDate>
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
