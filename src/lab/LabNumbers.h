#pragma once
// Reading the laboratory's weight and value boxes. One reader serves both the
// live calculation and the save, so what the window judges is what it stores.
// The boxes show their numbers as "#,##0.000" (the oil percentage "#,##0.00"):
// a point is the decimal mark and commas group thousands, whatever number
// settings the workstation has, so a weight typed as 50.250 is never fifty
// thousand.
#include <QString>
#include <optional>

namespace lab {

// A typed number in the boxes' form: a point as the decimal mark, commas
// grouping thousands (in threes), an optional sign and exponent. Blanks around
// the number are ignored. At the quantities' scale (util::roundQuantity).
// Nothing for an empty box and for a text that is not wholly such a number
// ("12 g", "12,5", "1,2,3", "nan").
std::optional<double> readNumber(const QString& text);

// A box as the calculations take it: empty counts as 0, text that is no
// number gives nothing.
std::optional<double> readWeight(const QString& text);

// Shown as the boxes show it: thousands commas, a point, `decimals` places
// ("#,##0.000" with 3: 1,234.500).
QString showNumber(double v, int decimals);

} // namespace lab
