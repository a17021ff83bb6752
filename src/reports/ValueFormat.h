#pragma once
// Inside the report engine: the number formats formatValue applies, which the
// page stream also applies itself to its sums and bar labels.
#include <QString>

namespace reports::detail {

// A number format: "#,##0.00", "0", "#,##0.##" (only '#', '0', ',' and '.').
bool isNumberFormat(const QString& f);
// v written in a number format: as many places after the dot as the format has,
// trailing zeros dropped where it has '#' rather than '0', thousands grouped when
// it has a ',', and no minus sign on a value that shows as zero.
QString formatNumber(double v, const QString& f);

} // namespace reports::detail
