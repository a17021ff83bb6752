/*
 * Reads a month's budget by its date code and sums the month's invoice lines row by row, then
 * offers the ratio of two such figures and the bar width for a ratio. A ratio that can't be formed
 * travels on as nullopt and ends as a bar of width 0.
 */
#include "invoicing/TargetControl.h"


#include <algorithm>
#include <cmath>

namespace invoicing {

// March 2024 gives "240301"; the century is dropped and both parts are padded to two digits.
QString budgetDateCode(int year, int month) {
    return QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("01");
}

std::optional<MonthBudget> monthBudget(db::Database& db, int year, int month) {
    const db::Result r =
        db.query(QStringLiteral("SELECT HariKerja, Amount, kg FROM Budget WHERE DateCode = ?"),
                 {budgetDateCode(year, month)});
    if (r.empty()) return std::nullopt;
    MonthBudget b;
    b.hariKerja = r.at(0, 0).toDouble();
    b.amount = db::Money::fromVariant(r.at(0, 1));
    b.kg = r.at(0, 2).toDouble();
    return b;
}

MonthActuals monthActuals(db::Database& db, int year, int month) {
    const QDate first(year, month, 1);
    // The upper bound is exclusive, so times on the last day count and December runs up to 1
    // January.
    db::Cursor c = db.cursor(QStringLiteral("SELECT BeratAmountDet, Quantity, Unitprice FROM xvr_InvUSD "
                                            "WHERE TglFaktur >= ? AND TglFaktur < ?"),
                             {QDateTime(first, QTime(0, 0)), QDateTime(first.addMonths(1), QTime(0, 0))});
    MonthActuals a;
    while (c.next()) {
        ++a.lines;
        a.kg += c.number(0);
        a.amount += db::Money::fromLeadingNumber(c.text(2)).times(c.number(1));
    }
    return a;
}

std::optional<double> ratio(double actual, double budget) {
    if (budget == 0 || !std::isfinite(budget) || !std::isfinite(actual)) return std::nullopt;
    return actual / budget;
}

// A ratio of 0.8 gives 2000 twips; from 1.542 on the width stays at 3855.
int barWidthTwips(std::optional<double> r) {
    if (!r || *r <= 0) return 0;
    // The bar starts 120 twips inside a frame 3975 twips wide.
    return int(std::lround(std::min(*r * 2500.0, 3855.0)));
}

} // namespace invoicing
