// Values as a template's formats write them: numbers, dates, and the dates the
// database hands over as text.
#include "reports/ReportLayout.h"

#include "db/Money.h"
#include "db/RowAsRead.h"
#include "reports/private/ValueFormat_p.h"
#include "util/DateTexts.h"
#include "util/Numbers.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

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

// A moment as its parts, as the database stores it: no time zone, no conversion.
struct Civil {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
    bool valid() const { return QDate::isValid(y, mo, d) && QTime::isValid(h, mi, sec, ms); }
    QDateTime toDateTime() const { return QDateTime(QDate(y, mo, d), QTime(h, mi, sec, ms)); }
};

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" (or with a T): the way the
// database writes dates as text, read without Qt's general parser.
bool isoParts(const QString& s, Civil* out) {
    auto num = [&s](int at, int len, int* v) {
        int n = 0;
        for (int i = at; i < at + len; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9') return false;
            n = n * 10 + (c - u'0');
        }
        *v = n;
        return true;
    };
    const int n = int(s.size());
    Civil c;
    if (n < 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || !num(0, 4, &c.y) ||
        !num(5, 2, &c.mo) || !num(8, 2, &c.d))
        return false;
    if (n > 10) {
        if ((s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) || n < 16 || s[13] != QLatin1Char(':') ||
            !num(11, 2, &c.h) || !num(14, 2, &c.mi))
            return false;
        if (n > 16 && (n < 19 || s[16] != QLatin1Char(':') || !num(17, 2, &c.sec))) return false;
        if (n > 19) {
            if (s[19] != QLatin1Char('.') || n < 21) return false;
            const int len = std::min(n - 20, 3);
            if (!num(20, len, &c.ms)) return false;
            for (int i = len; i < 3; ++i)
                c.ms *= 10;
            for (int i = 23; i < n; ++i) // finer than milliseconds, or a zone: leave it to Qt
                if (!s[i].isDigit()) return false;
        }
    }
    if (!c.valid()) return false;
    *out = c;
    return true;
}

QDateTime isoDateTime(const QString& s) {
    Civil c;
    return isoParts(s, &c) ? c.toDateTime() : QDateTime();
}

QDateTime asDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return v.toDate().startOfDay();
    const QString s = v.toString();
    if (QDateTime fast = isoDateTime(s); fast.isValid()) return fast;
    // Every form Qt reads below has a mark after the year and after the month: a code,
    // a name or a number is no date, found without Qt's parsers (a date format on a
    // cell that also shows them asks this of every row).
    if (s.size() < 10 || !s[4].isPunct() || !s[7].isPunct()) return {};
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

// A date format made of days, months, four- or two-digit years, hours, minutes and
// seconds as numbers, and marks between them ("dd/MM/yyyy HH:mm"), written straight
// from a moment's parts as Qt writes them. Any other format (names of days or
// months, AM/PM, zones, quoted text) is left to Qt.
class DatePattern {
public:
    explicit DatePattern(const QString& f) {
        for (qsizetype i = 0; i < f.size();) {
            const char16_t c = f[i].unicode();
            qsizetype run = 1;
            while (i + run < f.size() && f[i + run].unicode() == c)
                ++run;
            Part p;
            switch (c) {
            case u'y':
                if (run == 1) {
                    p.literal = QLatin1Char('y'); // a lone y is text
                } else {
                    p.what = 'y';
                    p.width = run >= 4 ? 4 : 2;
                }
                run = p.what ? p.width : 1;
                break;
            case u'd':
            case u'M':
                if (run >= 3) return; // names: Qt's
                p.what = char(c);
                p.width = int(run);
                break;
            case u'h':
            case u'H':
            case u'm':
            case u's':
                p.what = char(c == u'h' ? u'H' : c); // no AM/PM here: the hour of the day
                p.width = int(std::min<qsizetype>(run, 2));
                run = p.width;
                break;
            default:
                if (c == u'\'' || (c < 0x80 && std::isalpha(int(c)))) return;
                p.literal = QString(run, QChar(c));
                break;
            }
            parts_.push_back(std::move(p));
            i += run;
        }
        ok_ = true;
    }
    bool ok() const { return ok_; }
    QString write(const Civil& c) const {
        QString out;
        out.reserve(20);
        for (const Part& p : parts_) {
            if (!p.what) {
                out += p.literal;
                continue;
            }
            int v = 0;
            switch (p.what) {
            case 'y':
                v = p.width == 4 ? c.y : c.y % 100;
                break;
            case 'M':
                v = c.mo;
                break;
            case 'd':
                v = c.d;
                break;
            case 'H':
                v = c.h;
                break;
            case 'm':
                v = c.mi;
                break;
            case 's':
                v = c.sec;
                break;
            }
            char buf[8];
            int n = 0;
            do {
                buf[n++] = char('0' + v % 10);
                v /= 10;
            } while (v > 0 && n < 8);
            while (n < p.width)
                buf[n++] = '0';
            while (n > 0)
                out += QLatin1Char(buf[--n]);
        }
        return out;
    }

private:
    struct Part {
        char what = 0; // 0: literal text
        int width = 0;
        QString literal;
    };
    std::vector<Part> parts_;
    bool ok_ = false;
};

// The pattern of a format, made once: a report applies a few formats to every row.
const DatePattern& patternOf(const QString& format) {
    thread_local QHash<QString, std::shared_ptr<const DatePattern>> patterns;
    auto& slot = patterns[format];
    if (!slot) slot = std::make_shared<const DatePattern>(format);
    return *slot;
}

// The moment a value holds, as its parts; false when it holds none.
bool partsOf(const QVariant& v, Civil* c) {
    if (v.typeId() == QMetaType::QString) {
        if (isoParts(v.toString(), c)) return true;
    } else if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        if (!d.isValid()) return false;
        *c = Civil{d.year(), d.month(), d.day()};
        return true;
    }
    const QDateTime dt = asDateTime(v);
    if (!dt.isValid()) return false;
    const QDate d = dt.date();
    const QTime t = dt.time();
    *c = Civil{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
    return true;
}

// v in a date format; an empty optional when v holds no moment.
std::optional<QString> formatDate(const QVariant& v, const QString& format) {
    const DatePattern& p = patternOf(format);
    Civil c;
    if (p.ok() && partsOf(v, &c) && c.y >= 1000 && c.y <= 9999) return p.write(c);
    const QDateTime dt = asDateTime(v);
    if (!dt.isValid()) return std::nullopt;
    return util::shownDate(dt, format); // names of months and days in the desktop's language
}

} // namespace

namespace detail {

bool isIsoDateText(const QString& s) {
    Civil c;
    return s.size() <= 30 && isoParts(s, &c);
}

bool isNumberFormat(const QString& f) {
    for (const QChar c : f)
        if (c != QLatin1Char('#') && c != QLatin1Char('0') && c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    return !f.isEmpty();
}

namespace {

// A number already rounded to the format's places (decimalText) as the format
// writes it: thousands grouped, the places the format requires filled with zeros.
QString laidOut(const QString& rounded, const QString& f) {
    if (rounded.isEmpty()) return rounded;
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    const int required = dot < 0 ? 0 : int(f.mid(dot + 1).count(QLatin1Char('0')));
    const bool negative = rounded.startsWith(QLatin1Char('-'));
    const QString digits = negative ? rounded.mid(1) : rounded;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString intPart = point < 0 ? digits : digits.left(point);
    QString fracPart = point < 0 ? QString() : digits.mid(point + 1);
    if (fracPart.size() < required) fracPart += QString(required - fracPart.size(), QLatin1Char('0'));
    if (f.contains(QLatin1Char(','))) intPart = groupThousands(intPart);
    QString out;
    out.reserve(intPart.size() + fracPart.size() + 2);
    if (negative) out += QLatin1Char('-'); // decimalText writes no "-0"
    out += intPart;
    if (!fracPart.isEmpty()) out += QLatin1Char('.') + fracPart;
    return out;
}

int placesOf(const QString& f) {
    const qsizetype dot = f.indexOf(QLatin1Char('.'));
    return dot < 0 ? 0 : int(f.size() - dot - 1);
}

// The exact decimal a value holds, as text: a NUMERIC's digits as the server
// writes them, a whole number by all of its digits. A REAL that stands for a
// figure of four decimals (a stored amount, or a sum or difference SQLite works
// out on REALs: 9505.595 - 8641.45 is 864.1449999999986, PostgreSQL's 864.1450)
// is read as that figure, only the double's noise lying between them; any other
// REAL (a figure of more decimals) by the digits it holds for certain. A number
// outside the amounts' range (NUMERIC(19,4)), which no stored amount or quantity
// rightly is, is refused, never printed.
QString exactText(const QVariant& v) {
    try {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            // The server's digits; an exponent form or a number out of range
            // goes through the reader of typed numbers, which names it.
            if (db::Money::parse(s)) return s;
            const db::Money m = db::Money::fromLeadingNumber(s);
            const QString lead = util::leadingNumberText(s);
            return lead.isEmpty() || lead.startsWith(QLatin1Char('&')) ? m.toString() : lead;
        }
        const db::Money m = db::Money::fromVariant(v);
        if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float) return v.toString();
        const double d = v.toDouble();
        const double units = d * double(db::Money::kScale);
        if (!(std::abs(units) < 9e15) || std::abs(units - std::nearbyint(units)) < 1e-3) return m.toString(4);
        return util::decimalText(d, 32);
    } catch (const std::overflow_error& e) {
        throw FigureError(QStringLiteral("The report cannot print one of its figures.\n%1")
                              .arg(QString::fromUtf8(e.what())));
    }
}

// A figure's exact text rounded once, half away from zero, to the format's
// places and laid out: never first to the amounts' four places, which would
// print 1,649,269.49995 as 1,649,270.
QString figureText(const QString& exact, const QString& f) {
    return laidOut(util::decimalText(exact, placesOf(f)), f);
}

} // namespace

QString formatNumber(double v, const QString& f) {
    return figureText(exactText(QVariant(v)), f);
}

QString formatNumber(const QString& number, const QString& f) {
    if (util::decimalText(number, 0).isEmpty()) return {}; // no number
    return figureText(exactText(QVariant(number.trimmed())), f);
}

QString formatProduct(const std::vector<QVariant>& factors, const QString& f) {
    QStringList texts;
    for (const QVariant& v : factors) {
        if (!v.isValid() || v.isNull()) return {};
        texts.push_back(exactText(v));
    }
    const QString product = util::productText(texts, placesOf(f));
    // A product past the digits it can be worked out to, or past the amounts'
    // range, is refused as a figure past the range is.
    (void)exactText(QVariant(product.isEmpty() ? QStringLiteral("1e40") : product));
    return laidOut(product, f);
}

} // namespace detail

QString formatValue(const QVariant& v, const QString& format) {
    if (!v.isValid() || v.isNull()) return {};
    if (detail::isNumberFormat(format)) {
        if (db::isNumberType(v.typeId())) return detail::figureText(detail::exactText(v), format);
        // A NUMERIC comes from the server as its digits: written from those. A
        // text that is no number is written as it stands.
        const QString s = detail::formatNumber(v.toString(), format);
        return s.isEmpty() ? v.toString() : s;
    }
    if (!format.isEmpty()) {
        if (std::optional<QString> s = formatDate(v, format)) return *s;
        return v.toString();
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
        Civil c;
        if (s.size() > 30 || !isoParts(s, &c)) return s;
        return *formatDate(v, s.size() == 10 || (c.h == 0 && c.mi == 0 && c.sec == 0 && c.ms == 0)
                                  ? QStringLiteral("dd/MM/yyyy")
                                  : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Quantities at their scale; a number out of the figures' range is refused.
        if (!(std::abs(d) < 922337203685477.0)) (void)detail::exactText(v);
        return util::quantityText(d);
    }
    default:
        return v.toString();
    }
}

} // namespace reports
