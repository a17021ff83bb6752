/*
 * Formats dates with fixed patterns into keys and formula texts, and gives the two bounds of a day
 * range; an invalid date makes an empty key.
 */
#include "util/DateKeys.h"

namespace util {

QString yymmdd(const QDate& d) {
    return d.toString(QStringLiteral("yyMMdd"));
}
QString ddmmyy(const QDate& d) {
    return d.toString(QStringLiteral("ddMMyy"));
}
QString mmyy(const QDate& d) {
    return d.toString(QStringLiteral("MMyy"));
}
QString yyDashMm(const QDate& d) {
    return d.toString(QStringLiteral("yy-MM"));
}
QString yymm(const QDate& d) {
    return d.toString(QStringLiteral("yyMM"));
}
QString formulaDateBare(const QDate& d) {
    return d.toString(QStringLiteral("yyyy,MM,dd"));
}
QString formulaDate(const QDate& d) {
    return QStringLiteral("Date(") + formulaDateBare(d) + QLatin1Char(')');
}
QDateTime dayStart(const QDate& d) {
    return d.startOfDay();
}
// Adds a calendar day, not 24 hours, so days of a clock change end correctly.
QDateTime dayAfter(const QDate& d) {
    return d.addDays(1).startOfDay();
}

} // namespace util
