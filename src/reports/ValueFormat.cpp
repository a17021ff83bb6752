// Values as a template's formats write them: numbers, dates, and the dates the
// database hands over as text.
#include "reports/ReportLayout.h"

#include "reports/private/ValueFormat_p.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

QString groupThousands(const QString& digits) {
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += QLatin1Char(',');
        out += digits[i];
    }
    return out;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" (or with a T): the way the
// database writes dates as text, read without Qt's general parser.
QDateTime isoDateTime(const QString& s) {
    auto num = [&s](int at, int len, int* out) {
        int v = 0;
        for (int i = at; i < at + len; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        *out = v;
        return true;
    };
    const int n = int(s.size());
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (n < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || !num(0, 4, &y) || !num(5, 2, &mo) ||
        !num(8, 2, &d))
        return {};
    if (n > 10) {
        if ((s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) || n < 16 || s[13] != QLatin1Char(':') ||
            !num(11, 2, &h) || !num(14, 2, &mi))
            return {};
        if (n > 16 && (n < 19 || s[16] != QLatin1Char(':') || !num(17, 2, &sec))) return {};
        if (n > 19) {
            if (s[19] != QLatin1Char('.') || n < 21) return {};
            const int len = std::min(n - 20, 3);
            if (!num(20, len, &ms)) return {};
            for (int i = len; i < 3; ++i)
                ms *= 10;
            for (int i = 23; i < n; ++i) // finer than milliseconds, or a zone: leave it to Qt
                if (!s[i].isDigit()) return {};
        }
    }
    const QDate date(y, mo, d);
    const QTime time(h, mi, sec, ms);
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time);
}

bool looksLikeIsoDate(const QString& s) {
    return s.size() >= 10 && s.size() <= 30 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') &&
           isoDateTime(s).isValid();
}

QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString();
    if (QDateTime fast = isoDateTime(s); fast.isValid()) return fast;
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid()) dt = d.startOfDay();
    }
    return dt;
}

} // namespace

namespace detail {

bool isNumberFormat(const QString& f) {
    for (const QChar c : f)
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return !f.isEmpty();
}

QString formatNumber(double v, const QString& f) {
    const int dot = int(f.indexOf(QLatin1Char('.')));
    const QString frac = dot < 0 ? QString() : f.mid(dot + 1);
    const int places = int(frac.size());
    const int required = int(frac.count(QLatin1Char('0')));
    QString s = QString::number(std::fabs(v), 'f', places);
    QString intPart = places > 0 ? s.left(s.size() - places - 1) : s;
    QString fracPart = places > 0 ? s.right(places) : QString();
    while (fracPart.size() > required && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (f.contains(QLatin1Char(','))) intPart = groupThousands(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
    const bool zero =
        out.count(QLatin1Char('0')) + out.count(QLatin1Char(',')) + out.count(QLatin1Char('.')) == out.size();
    if (v < 0 && !zero) out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace detail

QString formatValue(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return {};
    if (detail::isNumberFormat(format)) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? detail::formatNumber(d, format) : v.toString();
    }
    if (!format.isEmpty()) {
        const QDateTime dt = asDateTime(v);
        return dt.isValid() ? dt.toString(format) : v.toString();
    }
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                        : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QString: {
        // A date kept as text (a computed column) is written like every other date.
        const QString s = v.toString();
        if (!looksLikeIsoDate(s)) return s;
        const QDateTime dt = isoDateTime(s);
        return s.size() == 10 || dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd/MM/yyyy"))
                                                          : dt.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

} // namespace reports
