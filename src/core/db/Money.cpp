#include "db/Money.h"

#include "util/Numbers.h"

#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>

__extension__ using i128 = __int128;

namespace db {

Money Money::fromDouble(double d) {
    return fromRaw(util::roundHalfEven(d * kScale));
}

namespace {

// Decimal digits as an amount, rounded half to even to four places: an
// optional sign, digits 0 to 9 with at most one point, nothing else (blanks
// around it are taken off by the caller). nullopt on anything else, and on an
// amount out of range, which sets *outOfRange when given.
template <class Char>
std::optional<Money> readDecimal(const Char* p, qsizetype n, bool* outOfRange = nullptr) {
    auto tooLarge = [&]() -> std::optional<Money> {
        if (outOfRange) *outOfRange = true;
        return std::nullopt;
    };
    auto at = [&](qsizetype i) -> char16_t {
        if constexpr (std::is_same_v<Char, QChar>)
            return p[i].unicode();
        else
            return char16_t(static_cast<unsigned char>(p[i]));
    };
    if (n <= 0) return std::nullopt;
    qsizetype i = 0;
    bool neg = false;
    if (at(0) == u'-' || at(0) == u'+') {
        neg = at(0) == u'-';
        ++i;
    }
    i128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool any = false, dot = false, past = false;
    int roundDigit = -1;
    bool sticky = false;
    for (; i < n; ++i) {
        const char16_t c = at(i);
        if (c == u'.' && !dot) {
            dot = true;
            continue;
        }
        // The digits 0 to 9 alone, as every other reader of an amount takes them.
        if (c < u'0' || c > u'9') return std::nullopt;
        any = true;
        const int d = c - u'0';
        if (!dot) {
            // Past the range the rest is still read, so that a text which is no
            // number ("99999999999999999999 kg") is told as such.
            if (!past) whole = whole * 10 + d;
            past = past || whole > (i128(INT64_MAX) / Money::kScale);
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (roundDigit < 0) {
            roundDigit = d;
        } else if (d) {
            sticky = true;
        }
    }
    if (!any) return std::nullopt;
    if (past) return tooLarge();
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 units = whole * Money::kScale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (units & 1)))) ++units;
    // The last whole amount's fraction can still carry it out of range; the
    // lowest amount lies one unit further from 0 than the highest.
    if (units > (neg ? -i128(INT64_MIN) : i128(INT64_MAX))) return tooLarge();
    return Money::fromRaw(int64_t(neg ? -units : units));
}

// p / d rounded half to even (d > 0).
i128 divideHalfEven(i128 p, i128 d) {
    i128 q = p / d;
    i128 r = p % d;
    if (r < 0) r = -r;
    if (r * 2 > d || (r * 2 == d && (q & 1))) q += p < 0 ? -1 : 1;
    return q;
}

Money inRange(i128 units) {
    if (units > INT64_MAX || units < INT64_MIN) Money::pastRange();
    return Money::fromRaw(int64_t(units));
}

} // namespace

namespace {
// An amount read, or 0 for a text that is no number; out of range it throws.
Money inRange(std::optional<Money> m, bool outOfRange) {
    if (outOfRange) throw std::overflow_error("Overflow");
    return m.value_or(Money());
}

// The amount `read` makes; one out of the range is refused with a message that
// names the text it was read from, for the clerk to find the row that holds it.
template <class Text, class Read> auto readOrRefuse(Text&& textOf, Read&& read) {
    try {
        return read();
    } catch (const std::overflow_error&) {
        const QString text = textOf();
        const QString shown = text.size() > 40 ? text.left(40) + QStringLiteral("...") : text;
        throw std::overflow_error(
            Money::outOfRange(QStringLiteral("The amount \"%1\"").arg(shown)).toStdString());
    }
}

// A number's characters with an exponent ("-1.5e20", "1.5E+20", "25e-1") as
// plain decimal digits ("-150000000000000000000", "2.5"): the exponent moves
// the point. Beyond the digits' own length plus the range's it only adds zeros
// that change nothing (the amount is 0 or out of range either way), so it is
// taken no further.
QString withoutExponent(const QString& num) {
    const qsizetype e = num.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e < 0) return num;
    QString digits = num.left(e);
    const qsizetype limit = digits.size() + 24;
    qsizetype shift = 0;
    const bool down = e + 1 < num.size() && num[e + 1] == QLatin1Char('-');
    for (qsizetype i = e + 1; i < num.size(); ++i)
        if (num[i].isDigit()) shift = std::min(limit, shift * 10 + num[i].digitValue());
    if (down) shift = -shift;
    QString sign;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        sign = digits.left(1);
        digits.remove(0, 1);
    }
    qsizetype point = digits.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = digits.size();
    else
        digits.remove(point, 1);
    point += shift;
    if (point <= 0)
        digits = QStringLiteral("0.") + QString(-point, QLatin1Char('0')) + digits;
    else if (point >= digits.size())
        digits += QString(point - digits.size(), QLatin1Char('0'));
    else
        digits.insert(point, QLatin1Char('.'));
    return sign + digits;
}

// A number in exponent form and nothing else, as a stored text may hold one.
bool inExponentForm(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)[eE][+-]?\d+$)"));
    return form.match(text).hasMatch();
}
} // namespace

std::optional<Money> Money::parse(const QString& textIn) {
    const QString text = textIn.trimmed();
    return readOrRefuse([&] { return text; },
                        [&] {
                            bool outOfRange = false;
                            // A figure in exponent form ("1.5E+20") by its digits too:
                            // past the range it is refused as such, never as no number.
                            const QString digits = inExponentForm(text) ? withoutExponent(text) : text;
                            const auto m = readDecimal(digits.constData(), digits.size(), &outOfRange);
                            if (outOfRange) throw std::overflow_error("Overflow");
                            return m;
                        });
}

Money Money::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    return readOrRefuse([&] { return v.toString().trimmed(); }, [&] { return fromStored(v); });
}

Money Money::fromStored(const QVariant& v) {
    bool outOfRange = false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return fromInt(v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() > uint64_t(INT64_MAX)) throw std::overflow_error("Overflow");
        return fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A number the engine holds as a double (SQLite's REAL): its shortest
        // digits, the ones the engine itself writes for it, read as text. An
        // amount of up to 15 significant digits comes back as it was written.
        const double d = v.toDouble();
        if (!std::isfinite(d)) throw std::overflow_error("Overflow");
        // The ends of the range are each held as the double nearest them, a
        // little past the end: that double reads as the end it stands for.
        if (d == -922337203685477.5808) return fromRaw(INT64_MIN);
        if (d == 922337203685477.5807) return fromRaw(INT64_MAX);
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed);
        if (r.ec != std::errc()) throw std::overflow_error("Overflow");
        const auto m = readDecimal(buf, r.ptr - buf, &outOfRange);
        return inRange(m, outOfRange);
    }
    default: {
        QString text = v.toString().trimmed();
        // A text in exponent form ("1.5E+20", as a double's text may be kept) is
        // read by its digits too, never as no number.
        if (inExponentForm(text)) text = withoutExponent(text);
        const auto m = readDecimal(text.constData(), text.size(), &outOfRange);
        return inRange(m, outOfRange);
    }
    }
}

Money Money::fromLeadingNumber(const QString& text) {
    return readOrRefuse([&] { return text.trimmed(); }, [&] { return leadingNumberOf(text); });
}

Money Money::leadingNumberOf(const QString& text) {
    const QString num = util::leadingNumberText(text);
    if (num.isEmpty()) return {};
    // Another base gives a whole number, which a double holds exactly in the range.
    if (num.startsWith(QLatin1Char('&'))) return fromDouble(util::leadingNumber(num));
    const QString digits = withoutExponent(num);
    const std::optional<Money> m = readDecimal(digits.constData(), digits.size());
    if (!m) throw std::overflow_error("Overflow");
    return *m;
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    const Money r = roundTo(decimals);
    const uint64_t a = r.v_ < 0 ? 0 - uint64_t(r.v_) : uint64_t(r.v_); // the lowest amount has no opposite
    QString s = QString::number(a / uint64_t(kScale));
    if (decimals > 0) {
        QString f = QString::number(a % uint64_t(kScale)).rightJustified(4, QLatin1Char('0'));
        s += QLatin1Char('.') + f.left(decimals);
    }
    if (r.v_ < 0) s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::times(double factor) const {
    if (!std::isfinite(factor)) pastRange();
    // The factor's shortest digits as a whole number and a power of ten.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, factor, std::chars_format::scientific);
    i128 mantissa = 0;
    int power = 0;
    const char* p = buf;
    const bool neg = *p == '-';
    if (neg) ++p;
    bool point = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        mantissa = mantissa * 10 + (*p - '0');
        if (point) --power;
    }
    int exp = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, exp);
    power += exp;
    // At most 17 digits times a raw amount: well inside 128 bits.
    i128 product = i128(v_) * (neg ? -mantissa : mantissa);
    if (product == 0) return {};
    for (; power > 0; --power) {
        product *= 10;
        if (product > INT64_MAX || product < INT64_MIN) pastRange();
    }
    // Below 10^-37 the product (under 10^36) rounds to 0.
    if (power < -37) return {};
    i128 divisor = 1;
    for (; power < 0; ++power)
        divisor *= 10;
    return inRange(divideHalfEven(product, divisor));
}

Money Money::operator*(Money o) const {
    return inRange(divideHalfEven(i128(v_) * o.v_, kScale)); // the product at scale 10^8
}

Money Money::roundTo(int decimals) const {
    if (decimals >= 4) return *this;
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return inRange(divideHalfEven(v_, step) * step);
}

QString Money::outOfRange(const QString& what) {
    return what + QStringLiteral(" is out of range: an amount runs from -922337203685477.5808 to "
                                 "922337203685477.5807.");
}

void Money::pastRange() {
    throw std::overflow_error(outOfRange(QStringLiteral("An amount worked out")).toStdString());
}

QString amountText(const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return {};
    return util::decimalText(Money::fromVariant(stored).toString(), 4);
}

} // namespace db
