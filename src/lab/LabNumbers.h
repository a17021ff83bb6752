#pragma once
// Reading the laboratory's weight and value boxes. One reader serves both the
// live calculation and the save, so what the window judges is what it stores.
#include <QLocale>
#include <QString>
#include <optional>

namespace lab {

// A typed number: the user's own form first (decimal mark and thousands
// separators of `locale`), then the plain form with a point and no separators.
// Blanks around the number are ignored. Nothing for an empty box and for a text
// that is not wholly a number ("12 g", "1,2,3" where the comma groups, "nan").
std::optional<double> readNumber(const QString& text, const QLocale& locale = QLocale());

// A box as the calculations take it: empty counts as 0, text that is no
// number gives nothing.
std::optional<double> readWeight(const QString& text, const QLocale& locale = QLocale());

// Shown as the masked boxes show them: thousands separators, `decimals` places.
QString showNumber(double v, int decimals, const QLocale& locale = QLocale());

} // namespace lab
