#pragma once
// Keys and numbers built from dates, and the date form of report selection formulas.
#include <QDate>
#include <QString>

namespace util {

QString yymmdd(const QDate& d);   // 260115
QString ddmmyy(const QDate& d);   // 150126
QString mmyy(const QDate& d);     // 0126
QString yyDashMm(const QDate& d); // 26-01
QString yymm(const QDate& d);     // 2601
// Date(2026,01,15): the date literal of selection formulas.
QString formulaDate(const QDate& d);
// 2026,01,15: the bare form some formulas use inside their own Date( ).
QString formulaDateBare(const QDate& d);
// Day ranges are half-open: [from 00:00, to + 1 day 00:00), so the whole last day counts.
QDateTime dayStart(const QDate& d);
QDateTime dayAfter(const QDate& d);

} // namespace util
