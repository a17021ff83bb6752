#pragma once
// Dates as a clerk reads them in a window, a message or a print: day and month
// names in the desktop's language, as the date boxes show them ("16 Des 2026"
// under Indonesian settings, "16 Dec 2026" under English ones). No text with a
// month name is stored: columns and files hold dates, or digits alone.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace util {

// `when` in `format` (Qt's date format, "dd MMM yyyy") as `locale` writes it.
QString shownDate(const QDateTime& when, const QString& format, const QLocale& locale = QLocale());
QString shownDate(const QDate& day, const QString& format, const QLocale& locale = QLocale());

// The most characters `format` writes for any day under `locale` (its longest
// month name): what a label that shows such dates holds.
int shownDateLength(const QString& format, const QLocale& locale = QLocale());

// The month a name names, short or long, in any case, a closing dot or none:
// in `locale`'s language first, else in English, so a text written under
// other settings reads back ("Des", "desember", "Dec", "Dez." under German).
std::optional<int> namedMonth(const QString& name, const QLocale& locale = QLocale());

} // namespace util
