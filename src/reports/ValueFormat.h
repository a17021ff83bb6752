#pragma once
// Inside the report engine: the number formats formatValue applies, which the
// page stream also applies itself to its sums and bar labels.
#include <QString>

namespace reports::detail {

// A number format: "#,##0.00", "0", "#,##0.##" (only '#', '0', ',' and '.').
bool isNumberFormat(const QString& f);
// v in a number format: the places after the dot as the format has them, the
// trailing ones of '#' dropped when 0, thousands grouped when it has a ','.
QString formatNumber(double v, const QString& f);

} // namespace reports::detail
