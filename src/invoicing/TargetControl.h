#pragma once
// A month's invoiced sales against its budget: kilograms and amount, each
// with the budget, the actual figure and the ratio.
#include "db/Database.h"
#include "db/Money.h"

#include <QDate>
#include <optional>

namespace invoicing {

// "yymm01" of the month.
QString budgetDateCode(int year, int month);

struct MonthBudget {
    double hariKerja = 0;
    db::Money amount; // per working day
    double kg = 0;    // per working day
    db::Money totalAmount() const { return amount.times(hariKerja); }
    double totalKg() const { return kg * hariKerja; }
};
std::optional<MonthBudget> monthBudget(db::Database& db, int year, int month);

struct MonthActuals {
    int lines = 0;
    double kg = 0;
    db::Money amount;
};
// The invoice lines of the month: TglFaktur in [first day, first day of the next month).
MonthActuals monthActuals(db::Database& db, int year, int month);

// actual / budget; none when the budget is zero (no ratio can be formed).
std::optional<double> ratio(double actual, double budget);

// The bar's width in twips: 2500 is the 100 % mark, cut at the frame's edge.
int barWidthTwips(std::optional<double> ratio);

} // namespace invoicing
