#include "db/Money.h"

#include "util/Numbers.h"

#include <charconv>
#include <cmath>
#include <type_traits>

__extension__ using i128 = __int128;

namespace db {

Money Money::fromDouble(double d) {
    return fromRaw(util::roundHalfEven(d * kScale));
}

namespace {

// Decimal digits as an amount, rounded half to even to four places: an
// optional sign, digits 0 to 9 with at most one point, nothing else (blanks
// around it are taken off by the caller). nullopt on anything else or out of range.
template <class Char> std::optional<Money> readDecimal(const Char* p, qsizetype n) {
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
    bool any = false, dot = false;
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
            whole = whole * 10 + d;
            if (whole > (i128(INT64_MAX) / Money::kScale)) return std::nullopt;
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
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    i128 units = whole * Money::kScale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (units & 1)))) ++units;
    // The highest amount's fraction can still carry it out of range.
    if (units > INT64_MAX) return std::nullopt;
    return Money::fromRaw(int64_t(neg ? -units : units));
}

} // namespace

std::optional<Money> Money::parse(const QString& textIn) {
    const QString text = textIn.trimmed();
    return readDecimal(text.constData(), text.size());
}

Money Money::fromVariant(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return fromInt(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // A number the engine holds as a double (SQLite's REAL): its shortest
        // digits, the ones the engine itself writes for it, read as text. An
        // amount of up to 15 significant digits comes back as it was written.
        char buf[400];
        const auto r = std::to_chars(buf, buf + sizeof buf, v.toDouble(), std::chars_format::fixed);
        if (r.ec != std::errc()) return {};
        return readDecimal(buf, r.ptr - buf).value_or(Money());
    }
    default:
        return parse(v.toString()).value_or(Money());
    }
}

QString Money::toString(int decimals) const {
    decimals = std::clamp(decimals, 0, 4);
    const Money r = roundTo(decimals);
    const int64_t a = r.v_ < 0 ? -r.v_ : r.v_;
    QString s = QString::number(a / kScale);
    if (decimals > 0) {
        QString f = QString::number(a % kScale).rightJustified(4, QLatin1Char('0'));
        s += QLatin1Char('.') + f.left(decimals);
    }
    if (r.v_ < 0) s.prepend(QLatin1Char('-'));
    return s;
}

Money Money::times(double factor) const {
    return fromDouble(double(v_) * factor / kScale);
}

Money Money::operator*(Money o) const {
    const i128 p = i128(v_) * o.v_; // scale 10^8
    i128 q = p / kScale;
    i128 r = p % kScale;
    if (r < 0) {
        r = -r;
    }
    const bool neg = p < 0;
    if (r * 2 > kScale || (r * 2 == kScale && (q & 1))) q += neg ? -1 : 1;
    return fromRaw(int64_t(q));
}

Money Money::roundTo(int decimals) const {
    if (decimals >= 4) return *this;
    int64_t step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    int64_t q = v_ / step;
    int64_t r = v_ % step;
    const bool neg = v_ < 0;
    if (r < 0) r = -r;
    if (r * 2 > step || (r * 2 == step && (q & 1))) q += neg ? -1 : 1;
    return fromRaw(q * step);
}

} // namespace db
