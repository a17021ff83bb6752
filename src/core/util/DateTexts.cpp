/*
 * Writes dates in a locale's language, measures the longest such text, and reads a month name back
 * to its number.
 */
#include "util/DateTexts.h"

#include <algorithm>

namespace util {

QString shownDate(const QDateTime& when, const QString& format, const QLocale& locale) {
    return locale.toString(when, format);
}

QString shownDate(const QDate& day, const QString& format, const QLocale& locale) {
    return locale.toString(day, format);
}

int shownDateLength(const QString& format, const QLocale& locale) {
    // The 28th of each month at 23:59:59: two-digit parts at their widest; the
    // names of the weekdays come round within the year too.
    qsizetype longest = 0;
    // Seven days in a row pair each month with each weekday name; "dd MMM yyyy" measures 11 in the
    // C locale.
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            longest = std::max(
                longest,
                shownDate(QDateTime(QDate(2026, month, day), QTime(23, 59, 59)), format, locale).size());
    return int(longest);
}

namespace {

// Drops one closing dot: "Dez." and "Dez" compare equal, as monthIn strips the known names too.
QString bare(QString name) {
    name = name.trimmed();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    return name;
}

// Standalone names are tried as well, since some languages inflect a month beside a day.
std::optional<int> monthIn(const QString& name, const QLocale& locale) {
    for (int month = 1; month <= 12; ++month)
        for (const QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat})
            for (const QString& known :
                 {locale.monthName(month, form), locale.standaloneMonthName(month, form)})
                if (!known.isEmpty() && name.compare(bare(known), Qt::CaseInsensitive) == 0) return month;
    return std::nullopt;
}

} // namespace

std::optional<int> namedMonth(const QString& name, const QLocale& locale) {
    const QString n = bare(name);
    if (n.isEmpty()) return std::nullopt;
    if (const std::optional<int> m = monthIn(n, locale)) return m;
    // The C locale has the English names; coming second, it cannot override a local match.
    return monthIn(n, QLocale::c());
}

} // namespace util
