#include "util/Numbers.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QtGlobal>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace util {

bool isNumberBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

QString leadingNumberText(const QString& text) {
    // Keep only the characters that matter, the way the old reader skipped blanks inside numbers.
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (!isNumberBlank(c)) s += c;
    const int n = s.size();
    auto digit = [&](int j) { return j < n && s[j].isDigit() && s[j].unicode() < 128; };
    if (n >= 2 && s[0] == QLatin1Char('&')) {
        const QChar k = s[1].toUpper();
        if (k == QLatin1Char('H') || k == QLatin1Char('O')) {
            const bool hex = k == QLatin1Char('H');
            int j = 2;
            while (j < n && (hex ? QStringLiteral("0123456789ABCDEF").contains(s[j].toUpper())
                                 : (s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('7'))))
                ++j;
            return QLatin1Char('&') + k + s.mid(2, j - 2).toUpper();
        }
    }
    int i = 0;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) ++i;
    bool digits = false, dot = false;
    for (; i < n; ++i) {
        if (digit(i))
            digits = true;
        else if (s[i] == QLatin1Char('.') && !dot)
            dot = true;
        else
            break;
    }
    if (!digits) return {};
    QString num = s.left(i);
    if (i < n && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) ++j;
        const int first = j;
        while (digit(j))
            ++j;
        if (j > first) num += QLatin1Char('e') + s.mid(i + 1, j - i - 1);
    }
    return num;
}

double leadingNumber(const QString& text) {
    const QString num = leadingNumberText(text);
    if (num.startsWith(QLatin1Char('&'))) {
        // A double: a long run of digits grows large, it does not wrap around.
        const int base = num[1] == QLatin1Char('H') ? 16 : 8;
        double v = 0;
        for (qsizetype j = 2; j < num.size(); ++j)
            v = v * base + QStringLiteral("0123456789ABCDEF").indexOf(num[j]);
        return v;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0.0;
}

namespace {

// A finite number as decimal digits: its digits without trailing zeros and the
// power of ten of the last one (12.5 is 125 and -1; zero is "0" and 0).
struct Digits {
    bool negative = false;
    QByteArray digits;
    int power = 0;
};

void dropTrailingZeros(Digits& d) {
    while (d.digits.size() > 1 && d.digits.endsWith('0')) {
        d.digits.chop(1);
        ++d.power;
    }
}

// A finite, non-zero double to the 15 significant digits it holds for certain.
Digits digitsOf(double v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, figureDigits - 1);
    Digits d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp);
    d.power = exp - int(d.digits.size()) + 1;
    dropTrailingZeros(d);
    return d;
}

// A double as the digits a figure shows: a whole number a double holds
// exactly (below 2^53) by all its digits, anything else by its 15.
Digits figureOf(double v) {
    if (std::fabs(v) < 9007199254740992.0 && v == std::trunc(v)) {
        Digits d;
        d.negative = v < 0;
        d.digits = QByteArray::number(qlonglong(std::fabs(v)));
        dropTrailingZeros(d);
        return d;
    }
    return digitsOf(v);
}

// The digits of a number's text: an optional sign, digits with at most one
// ".", an optional exponent. False for anything else.
bool parseDigits(QStringView text, Digits* out) {
    Digits d;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'-' || text[i] == u'+')) d.negative = text[i++] == u'-';
    bool dot = false, any = false;
    int decimals = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            any = true;
            if (!(d.digits.isEmpty() && c == u'0')) d.digits += char(c);
            if (dot) ++decimals;
        } else if (c == u'.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (!any) return false;
    int exp = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        bool ok = false;
        exp = text.mid(i + 1).toInt(&ok);
        if (!ok) return false;
        i = n;
    }
    if (i != n) return false;
    if (d.digits.isEmpty()) {
        *out = Digits{false, QByteArrayLiteral("0"), 0};
        return true;
    }
    d.power = exp - decimals;
    dropTrailingZeros(d);
    *out = d;
    return true;
}

// Rounded half away from zero to at most `decimals` places.
void roundDigits(Digits& d, int decimals) {
    const int drop = -decimals - d.power; // digits below the last place kept
    if (drop <= 0 || d.digits == "0") return;
    if (drop > d.digits.size()) {
        d = Digits{false, QByteArrayLiteral("0"), 0};
        return;
    }
    const bool up = d.digits[d.digits.size() - drop] >= '5';
    d.digits.chop(drop);
    d.power += drop;
    if (up) {
        qsizetype j = d.digits.size() - 1;
        for (; j >= 0 && d.digits[j] == '9'; --j)
            d.digits[j] = '0';
        if (j < 0)
            d.digits.prepend('1');
        else
            ++d.digits[j];
    }
    if (d.digits.isEmpty()) d.digits = "0";
    if (d.digits == "0" || d.digits.count('0') == d.digits.size())
        d = Digits{false, QByteArrayLiteral("0"), 0};
    else
        dropTrailingZeros(d);
}

QString plainText(const Digits& d) {
    QByteArray s = d.digits;
    if (d.power >= 0) {
        if (s != "0") s += QByteArray(d.power, '0');
    } else {
        const int decimals = -d.power;
        if (s.size() <= decimals) s.prepend(QByteArray(decimals - s.size() + 1, '0'));
        s.insert(s.size() - decimals, '.');
    }
    if (d.negative && s != "0") s.prepend('-');
    return QString::fromLatin1(s);
}

} // namespace

QString decimalText(double v, int decimals) {
    if (!std::isfinite(v)) return {};
    if (v == 0) return QStringLiteral("0"); // also -0
    Digits d = figureOf(v);
    roundDigits(d, decimals);
    return plainText(d);
}

QString decimalText(const QString& number, int decimals) {
    Digits d;
    if (!parseDigits(QStringView(number).trimmed(), &d)) return {};
    roundDigits(d, decimals);
    return plainText(d);
}

QString productText(const QStringList& factors, int decimals) {
    __extension__ typedef __int128 Units;
    Units units = 1;
    Digits p;
    for (const QString& f : factors) {
        Digits d;
        if (!parseDigits(QStringView(f).trimmed(), &d)) return {};
        Units m = 0;
        for (const char c : d.digits)
            if (__builtin_mul_overflow(m, Units(10), &m) || __builtin_add_overflow(m, Units(c - '0'), &m))
                return {};
        if (__builtin_mul_overflow(units, m, &units)) return {};
        p.power += d.power;
        p.negative = p.negative != d.negative;
    }
    if (units == 0) return QStringLiteral("0");
    while (units > 0) {
        p.digits.prepend(char('0' + int(units % 10)));
        units /= 10;
    }
    dropTrailingZeros(p);
    roundDigits(p, decimals);
    return plainText(p);
}

QString quantityText(double v) {
    return decimalText(v, quantityDecimals);
}

bool quantityHeld(const QString& number) {
    Digits d;
    if (!parseDigits(number, &d)) return true; // no number: nothing to lose
    roundDigits(d, quantityDecimals);
    // The magnitude counts, not only the digits written: 1.5E+20 is two
    // significant digits but twenty-one before the point.
    return d.digits.size() <= figureDigits && d.digits.size() + d.power <= figureDigits;
}

QString valueText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return quantityText(v.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime t = v.toDateTime();
        return t.time() == QTime(0, 0) ? t.toString(QStringLiteral("dd/MM/yyyy"))
                                       : t.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString();
    }
}

QuantitySum& QuantitySum::add(double v) {
    plain_ += v;
    if (asDouble_ || v == 0) return *this;
    if (!std::isfinite(v)) {
        asDouble_ = true;
        return *this;
    }
    const Digits d = digitsOf(v);
    // Quantities have a few decimals and at most 15 digits; beyond 10^-20 or
    // 10^20 the decimal sum would not fit, and the doubles' own sum serves.
    if (d.power < -20 || d.power > 20) {
        asDouble_ = true;
        return *this;
    }
    constexpr Units kLimit = Units(1e36);
    Units term = 0;
    for (const char c : d.digits)
        term = term * 10 + (c - '0');
    if (d.negative) term = -term;
    const int decimals = -d.power;
    for (; decimals_ < decimals; ++decimals_) {
        if (units_ > kLimit / 10 || units_ < -kLimit / 10) {
            asDouble_ = true;
            return *this;
        }
        units_ *= 10;
    }
    for (int i = decimals; i < decimals_; ++i) {
        if (term > kLimit / 10 || term < -kLimit / 10) {
            asDouble_ = true;
            return *this;
        }
        term *= 10;
    }
    units_ += term;
    if (units_ > kLimit || units_ < -kLimit) asDouble_ = true;
    return *this;
}

double QuantitySum::value() const {
    if (asDouble_) return plain_;
    if (units_ == 0) return 0;
    // The decimal text, read back as the double nearest to it.
    Units a = units_ < 0 ? -units_ : units_;
    std::string s;
    for (; a > 0; a /= 10)
        s.insert(s.begin(), char('0' + int(a % 10)));
    s += 'e';
    s += std::to_string(-decimals_);
    if (units_ < 0) s.insert(s.begin(), '-');
    return std::strtod(s.c_str(), nullptr);
}

int64_t roundHalfEven(double v) {
    if (!std::isfinite(v)) throw std::overflow_error("Overflow");
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(old);
    if (r >= 9.2233720368547758e18 || r < -9.2233720368547758e18) throw std::overflow_error("Overflow");
    return int64_t(r);
}

namespace {

// v to a number of decimals, a tie judged on the decimal digits as written and
// broken to the even neighbour or away from zero.
double roundDecimals(double v, int decimals, bool tieToEven) {
    // Work on the decimal text so that 2.675 rounds as written, not as its binary neighbour.
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    // Past 2^52 the scaled value has no fraction left to round: the figure stays as it is.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0) return v;
    const double nearest = std::nearbyint(scaled);
    // A value within a hair of .5 counts as a tie: the hair is what the binary
    // form of the decimal digits can be off by, a few units in the last place of
    // the scaled value (never so wide that a whole number would count as a tie),
    // so that a large amount's other fractions are no ties.
    const double frac = std::fabs(scaled - std::trunc(scaled));
    const double hair =
        std::min(0.25, std::max(1e-9, 4 * std::numeric_limits<double>::epsilon() * std::fabs(scaled)));
    if (std::fabs(frac - 0.5) < hair) {
        const double lo = std::trunc(scaled);
        const double hi = lo + (scaled < 0 ? -1.0 : 1.0);
        return (tieToEven && std::fmod(lo, 2.0) == 0.0 ? lo : hi) / scale;
    }
    return nearest / scale;
}

} // namespace

double roundHalfEven(double v, int decimals) {
    return roundDecimals(v, decimals, true);
}

double roundQuantity(double v) {
    const double r = roundDecimals(v, quantityDecimals, false);
    return r == 0 ? 0.0 : r; // no "-0" from a small negative remainder
}

namespace {

// A typed quantity as the reader takes it: no number, a figure it holds (with
// its value at the scale), or a number it refuses.
struct TypedQuantity {
    enum class Form { NoNumber, Held, Refused } form = Form::NoNumber;
    double value = 0;
};

TypedQuantity typedQuantityOf(const QString& text) {
    using Form = TypedQuantity::Form;
    // Digits 0 to 9 alone ("\d" would take other scripts' digits too).
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eEdD][+-]?[0-9]+)?$)"));
    // The forms of no figure that a double's reader takes as numbers.
    static const QRegularExpression noFigure(QStringLiteral(R"(^[+-]?(nan|inf|infinity)$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString t = text.trimmed();
    if (noFigure.match(t).hasMatch()) return {Form::Refused};
    if (!number.match(t).hasMatch()) return {Form::NoNumber};
    t.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    const double v = t.toDouble(); // "." the decimal point, whatever the workstation's settings
    // An exponent too long to count ("1e99999999999") makes an infinity: past the range too.
    if (!std::isfinite(v) || !quantityHeld(t)) return {Form::Refused};
    return {Form::Held, roundQuantity(v)};
}

} // namespace

std::optional<double> readQuantity(const QString& text) {
    const TypedQuantity q = typedQuantityOf(text);
    if (q.form != TypedQuantity::Form::Held) return std::nullopt;
    return q.value;
}

QString quantityRefusal(const QString& text, const QString& otherwise) {
    if (typedQuantityOf(text).form != TypedQuantity::Form::Refused) return otherwise;
    const QString t = text.trimmed();
    const QString shown = t.size() > 40 ? t.left(40) + QStringLiteral("...") : t;
    return QStringLiteral("The quantity \"%1\" is out of range: a quantity runs from -%2 to %2, with at most "
                          "%3 significant digits to %4 decimals.")
        .arg(shown, QString(figureDigits, QLatin1Char('9')), QString::number(figureDigits),
             QString::number(quantityDecimals));
}

QString notANumberReason(const QString& text) {
    const QString t = text.trimmed();
    if (typedQuantityOf(t).form != TypedQuantity::Form::NoNumber) return {};
    if (t.isEmpty()) return QStringLiteral("the box is empty");
    if (t.contains(QLatin1Char(',')))
        return QStringLiteral(
            "the decimal point is \".\", and a figure has no thousands separator (12.5, 1500)");
    if (!leadingNumberText(t).isEmpty() && !t.startsWith(QLatin1Char('&')))
        return QStringLiteral("a figure is its digits alone, without a unit or other text");
    return QStringLiteral("a figure is written in digits, with \".\" as the decimal point");
}

QString notANumber(const QString& field, const QString& text) {
    const QString t = text.trimmed();
    const QString shown = t.size() > 40 ? t.left(40) + QStringLiteral("...") : t;
    QString why = notANumberReason(t);
    if (why.isEmpty()) why = QStringLiteral("a figure is written in digits, with \".\" as the decimal point");
    return QStringLiteral("%1: \"%2\" is not a number: %3.").arg(field, shown, why);
}

QString typedQuantityRefusal(const QString& field, const QString& text) {
    const QString past = quantityRefusal(text, {});
    if (!past.isEmpty()) return field + QStringLiteral(": ") + past;
    return notANumber(field, text);
}

namespace {
constexpr double kCountLimit = 999999999;
}

std::optional<int64_t> readCount(const QString& text) {
    const std::optional<double> v = readQuantity(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > kCountLimit) return std::nullopt;
    return int64_t(*v);
}

QString countRefusal(const QString& field, const QString& text) {
    if (!notANumberReason(text).isEmpty()) return notANumber(field, text);
    const QString t = text.trimmed();
    return QStringLiteral("%1: \"%2\" is not a count: a count is a whole number of at most nine digits.")
        .arg(field, t.size() > 40 ? t.left(40) + QStringLiteral("...") : t);
}

int compareQuantities(double a, double b) {
    const double d = roundQuantity(a - b);
    return d > 0 ? 1 : d < 0 ? -1 : 0;
}

int16_t toInt16(double v) {
    const int64_t r = roundHalfEven(v);
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        throw std::overflow_error("Overflow");
    return int16_t(r);
}

int32_t toInt32(double v) {
    const int64_t r = roundHalfEven(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("Overflow");
    return int32_t(r);
}

} // namespace util
