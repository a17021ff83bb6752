/*
 * Turns database rows into the categories and series a chart draws, and works out the round steps
 * of its value axis. For the quantity charts, a formula text is built from period and area,
 * translated by formulaToSql and applied to a subselect, whose rows are then summed per day or
 * month in C++. The achievement chart takes no formula: it tallies one year of work efforts in
 * twelve months and turns them into percentages. The functions share no state, but a formula may
 * name just the tables its chart lists, or translation throws a FormulaError.
 */
#include "reports/Charts.h"

#include "report/ReportService.h"
#include "reports/Formula.h"
#include "util/DateTexts.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace reports {

namespace {

// The fields a chart's formula may name: "{Table.Column}" for the tables the
// chart reads, each the column of its rows.
class ChartFields : public FieldResolver {
public:
    explicit ChartFields(QStringList tables) : tables_(std::move(tables)) {}
    // The table name is checked and then dropped, because the chart's rows come from one subselect
    // whose columns stand there without a table. The column goes into the SQL unquoted, hence the
    // strict pattern; a name without a dot leaves it empty and is refused.
    std::optional<QString> field(const QString& name) const override {
        static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        const QString table = name.section(QLatin1Char('.'), 0, 0);
        const QString col = name.section(QLatin1Char('.'), 1);
        for (const QString& t : tables_)
            if (t.compare(table, Qt::CaseInsensitive) == 0 && column.match(col).hasMatch()) return col;
        return std::nullopt;
    }
    std::optional<QString> formulaField(const QString&) const override { return std::nullopt; }

private:
    QStringList tables_;
};

QString areaFormula(const char* areaField, const char* dateField, const QDate& from, const QDate& to,
                    const QString& areaItem) {
    // An item starting with "03" puts an area comparison with 03 in front of the date range, while
    // "00" leaves the date range alone. An empty item is not "00", so it still adds a comparison,
    // with an empty text.
    const QString w = areaItem.left(2).trimmed();
    QString f = QLatin1String(dateField) + QStringLiteral(" in Date(") + report::FormulaDate(from) +
                QStringLiteral(") to Date(") + report::FormulaDate(to) + QLatin1Char(')');
    if (w != QLatin1String("00"))
        f = QLatin1String(areaField) + QLatin1Char('=') + report::FormulaText(w) + QStringLiteral(" and ") +
            f;
    return f;
}

// Quantities per day (a period of up to 31 days) or per month, over the rows of
// `source` (columns Tanggal, Quantity) that the formula selects. A month is
// named in the desktop's language, as the date boxes show it.
ChartData quantities(db::Database& db, const QString& title, const QString& seriesName, const QString& source,
                     const QStringList& tables, const QDate& from, const QDate& to, const QString& formula) {
    // Translated before the query is built, so a formula error is thrown without the rows being
    // read.
    const SqlCondition where = formulaToSql(formula, ChartFields(tables), db.engine());
    // daysTo does not count the first day: 1 to 31 January gives 30 and is drawn daily, 1 January
    // to 1 February gives 31 and is drawn monthly.
    const bool daily = from.isValid() && to.isValid() && from <= to && from.daysTo(to) < 31;
    const auto keyOf = [daily](const QDate& d) {
        return daily ? d.toString(QStringLiteral("dd/MM")) : util::shownDate(d, QStringLiteral("MMM yyyy"));
    };
    ChartData c;
    c.title = title;
    std::map<QString, double> sums;
    QStringList keys;
    if (from.isValid() && to.isValid() && from <= to) {
        if (daily)
            for (QDate d = from; d <= to; d = d.addDays(1))
                keys << keyOf(d);
        else
            for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
                keys << keyOf(m);
    }
    // Every key starts at zero, so a day or month without rows still gets its value. The order on
    // the chart comes from keys, since the map sorts by text and would put "01/02" before "31/01".
    for (const QString& k : keys)
        sums[k] = 0;
    db::Cursor rows = db.cursor(QStringLiteral("SELECT s.Tanggal, s.Quantity FROM (") + source +
                                    QStringLiteral(") s WHERE ") + where.sql,
                                where.params);
    while (rows.next()) {
        const QDate d = rows.dateTime(0).date();
        if (!d.isValid()) continue;
        const QString k = keyOf(d);
        // Looked up with count first, because sums[k] would add the missing key. With an invalid
        // or reversed period there are no keys, so the chart comes back without categories.
        if (!sums.count(k)) continue; // outside the period the chart shows
        sums[k] += rows.number(1);
    }
    ChartSeries s{seriesName, QColor(0, 0, 255), {}};
    for (const QString& k : keys)
        s.values.push_back(sums[k]);
    c.categories = keys;
    c.series.push_back(std::move(s));
    return c;
}

} // namespace

double ChartData::maxValue() const {
    // Starts from zero, so a chart without series or with negative values alone gives 0, which
    // axisSteps then draws up to 1.
    double m = 0;
    for (const ChartSeries& s : series)
        for (double v : s.values)
            m = std::max(m, v);
    return m;
}

AxisSteps axisSteps(double highest) {
    constexpr int kMostSteps = 8;
    // An empty chart (or one of nothing but zeros) is drawn up to 1.
    if (!(highest > 0) || !std::isfinite(highest)) highest = 1;
    // For a highest value of 17000 the least step is 2125. The search passes 1000 and 2000, takes
    // 5000, and needs 4 steps, so the axis ends at 20000.
    const double least = highest / kMostSteps;
    AxisSteps a;
    // The least round step that reaches the highest value in kMostSteps,
    // searched from a power of ten below the least step (log10 may round).
    for (int e = int(std::floor(std::log10(least))) - 1; a.labels.isEmpty(); ++e) {
        for (const int m : {1, 2, 5}) {
            // Dividing by a whole power of ten rounds once, where multiplying by an already
            // rounded 0.1 or 0.01 could drift from the decimal meant.
            const double step = e >= 0 ? m * std::pow(10.0, e) : m / std::pow(10.0, -e);
            // The small tolerances here and in the step count keep rounding from rejecting a step
            // that fits exactly, or from adding a ninth one.
            if (step < least * (1 - 1e-9)) continue;
            const int steps = std::max(1, int(std::ceil(highest / step - 1e-9)));
            a.step = step;
            a.top = steps * step;
            a.decimals = std::max(0, -e);
            for (int i = 0; i <= steps; ++i)
                a.labels << axisLocale().toString(i * step, 'f', a.decimals);
            break;
        }
    }
    return a;
}

QLocale axisLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString salesOrderChartFormula(const QDate& from, const QDate& to, const QString& areaItem) {
    return areaFormula("{xvr_SalesOrder.kd_wil}", "{xvr_SalesOrder.OrderDate}", from, to, areaItem);
}

QString salesChartFormula(const QDate& from, const QDate& to, const QString& areaItem) {
    return areaFormula("{SPartyDetail.kd_wil}", "{SalesInvoice.TglFaktur}", from, to, areaItem);
}

ChartData salesOrderChart(db::Database& db, const QDate& from, const QDate& to, const QString& formula) {
    return quantities(
        db, QStringLiteral("Grafik Sales Order"), QStringLiteral("Order (Cones)"),
        QStringLiteral("SELECT OrderDate AS Tanggal, Quantity, OrderDate, kd_wil FROM xvr_SalesOrder"),
        {QStringLiteral("xvr_SalesOrder")}, from, to, formula);
}

ChartData salesChart(db::Database& db, const QDate& from, const QDate& to, const QString& formula) {
    return quantities(db, QStringLiteral("Grafik Penjualan"), QStringLiteral("Invoiced (Cones)"),
                      QStringLiteral("SELECT I.TglFaktur AS Tanggal, I.Qty AS Quantity, I.TglFaktur, "
                                     "P.Kd_wil AS kd_wil FROM SalesInvoice I "
                                     "LEFT JOIN SPartyDetail P ON P.KD_Cust = I.CustID"),
                      {QStringLiteral("SalesInvoice"), QStringLiteral("SPartyDetail")}, from, to, formula);
}

ChartData achievementChart(db::Database& db, int year) {
    struct Month {
        int items = 0, onTime = 0;
        double weight = 0, weightOnTime = 0;
    };
    Month months[12];
    db::Cursor rows = db.cursor(
        QStringLiteral("SELECT w.InputDate, w.SchedCompDate, w.Finish, w.FinishDate, w.QtyToProduce, s.Berat "
                       "FROM SWorkEffort w "
                       "LEFT JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.WorkEffortID "
                       "LEFT JOIN SProduct s ON s.ProductID = ip.ProductID "
                       "WHERE w.WorkEffortID LIKE 'W%' AND w.UserCancel IS NULL "
                       "AND w.InputDate >= ? AND w.InputDate < ?"),
        {QDate(year, 1, 1), QDate(year + 1, 1, 1)});
    while (rows.next()) {
        const QDate input = rows.dateTime(0).date();
        if (!input.isValid()) continue;
        Month& m = months[input.month() - 1];
        const QDate due = rows.dateTime(1).date();
        const QDate done = rows.dateTime(3).date();
        // A finished effort without a due date is on time. With a due date it also needs a finish
        // date on or before that day.
        const bool onTime = rows.integer(2) == 1 && (!due.isValid() || (done.isValid() && done <= due));
        // A missing, zero or negative product weight counts as 1, so the effort still weighs in
        // with its quantity.
        const double grams = rows.isNull(5) || rows.number(5) <= 0 ? 1 : rows.number(5);
        const double weight = rows.number(4) * grams;
        ++m.items;
        m.weight += weight;
        if (onTime) {
            ++m.onTime;
            m.weightOnTime += weight;
        }
    }
    ChartData c;
    c.title = QStringLiteral("Grafik Pencapaian WorkEffort Lokal Dan Export Sesuai Schedule");
    ChartSeries target{QStringLiteral("Target"), QColor(0, 0, 255), {}};
    ChartSeries items{QStringLiteral("Actual WE item (%)"), QColor(255, 0, 0), {}};
    ChartSeries kg{QStringLiteral("Actual WE Kg (%)"), QColor(255, 255, 0), {}};
    for (int i = 0; i < 12; ++i) {
        c.categories << util::shownDate(QDate(year, i + 1, 1), QStringLiteral("MMM"));
        const Month& m = months[i];
        target.values.push_back(m.items ? 100 : 0);
        // With 3 of 4 items on time this gives 75. The guards keep empty months at 0 instead of
        // dividing by zero; the weight has its own, since a month's items may all have quantity 0.
        items.values.push_back(m.items ? 100.0 * m.onTime / m.items : 0);
        kg.values.push_back(m.weight > 0 ? 100.0 * m.weightOnTime / m.weight : 0);
    }
    c.series = {target, items, kg};
    return c;
}

} // namespace reports
