#pragma once
// Private to the reports library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_REPORTS
#error "reports/private/ValueFormat_p.h is private to its library"
#endif
// Inside the report engine: the number formats formatValue applies, which the
// page stream also applies itself to its sums and bar labels.
#include <QString>
#include <QVariant>
#include <vector>

namespace reports::detail {

// A number format: "#,##0.00", "0", "#,##0.##" (only '#', '0', ',' and '.').
bool isNumberFormat(const QString& f);
// v written in a number format: rounded once, half away from zero, on its exact
// decimal digits to as many places after the dot as the format has, trailing zeros
// dropped where it has '#' rather than '0', thousands grouped when it has a
// ',', and no minus sign on a value that shows as zero. Empty for no number.
QString formatNumber(double v, const QString& f);
// The same from a number's text (the server's digits of a NUMERIC).
QString formatNumber(const QString& number, const QString& f);
// The exact product of numbers (values of the rows, or numbers' texts) in a
// number format, rounded once to its places; empty when a factor is NULL.
QString formatProduct(const std::vector<QVariant>& factors, const QString& f);
// A date or a date and time as the database writes it as text ("2026-12-31",
// "2026-12-31 08:05:00", ...), which formatValue writes as it writes the date.
bool isIsoDateText(const QString& s);

} // namespace reports::detail
