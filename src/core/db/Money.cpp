#include "db/Money.h"

#include "util/Numbers.h"

#include <cmath>

__extension__ using i128 = __int128;

namespace db {

Money Money::fromDouble(double d) {
    return fromRaw(util::roundHalfEven(d * kScale));
}

std::optional<Money> Money::parse(const QString& textIn) {
    const QString text = textIn.trimmed();
    if (text.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        neg = text[0] == QLatin1Char('-');
        ++i;
    }
    i128 whole = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool any = false, dot = false;
    int roundDigit = -1;
    bool sticky = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('.') && !dot) {
            dot = true;
            continue;
        }
        // The digits 0 to 9 alone, as every other reader of an amount takes them.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        any = true;
        const int d = c.unicode() - '0';
        if (!dot) {
            whole = whole * 10 + d;
            if (whole > (i128(INT64_MAX) / kScale)) return std::nullopt;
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
    int64_t units = int64_t(whole) * kScale + frac;
    if (roundDigit > 5 || (roundDigit == 5 && (sticky || (units & 1)))) ++units;
    return fromRaw(neg ? -units : units);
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
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default: {
        auto m = parse(v.toString());
        return m ? *m : Money();
    }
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
