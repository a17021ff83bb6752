#pragma once
// Money and rates: fixed point with four decimals, stored as NUMERIC(19,4).
// Every rounding to four decimals goes half to even, as the program has always
// rounded its currency values.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace db {

class Money {
public:
    static constexpr int64_t kScale = 10000;
    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t units) {
        Money m;
        m.v_ = units;
        return m;
    }
    // std::overflow_error outside the range (pastRange), as every other way to an amount.
    static constexpr Money fromInt(int64_t whole) {
        int64_t units = 0;
        if (__builtin_mul_overflow(whole, kScale, &units)) pastRange();
        return fromRaw(units);
    }
    static Money fromDouble(double d);
    // An amount typed: "1234.5", "-0.0001", "1.5E3" (by its digits, 1500);
    // "1,234.50" is not accepted (no group separator). nullopt on bad text
    // ("NaN" among it); one outside the range ("1.5E+20", "1e400") is refused, never
    // taken for bad text: std::overflow_error, its message naming the text.
    static std::optional<Money> parse(const QString& text);
    // From a database value, digit for digit: an integer, the text of a NUMERIC
    // (PostgreSQL's longer ones), or a double (SQLite's REAL, a shorter NUMERIC)
    // read by its shortest digits, the ones the engine writes for it; a text in
    // exponent form ("1.5E+20") by its digits as well. Never through arithmetic
    // on a double. A value that is no number reads as 0; one
    // outside the range throws std::overflow_error, never reads as 0 or wrapped;
    // its message names the value. The ends of the range read back on every
    // engine: SQLite's REAL holds each as the double nearest it.
    static Money fromVariant(const QVariant& v);
    // The leading number of a text as util::leadingNumber reads it ("12.5 kg" is
    // 12.5, "1.5E3" 1500, a text without a number 0), digit for digit.
    // std::overflow_error outside the range, its message naming the text.
    static Money fromLeadingNumber(const QString& text);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return double(v_) / kScale; }
    // Plain decimal text with `decimals` places (0..4), rounded half to even.
    QString toString(int decimals = 4) const;
    // For binding: exact decimal text.
    QVariant toVariant() const { return QVariant(toString(4)); }
    // The message refusing a figure past the range: `what` (`The amount "1.5E+20"`)
    // "is out of range: an amount runs from ... to ...".
    static QString outOfRange(const QString& what);
    // An amount worked out (a sum, a product, a rounding) past the range:
    // std::overflow_error with that message.
    [[noreturn]] static void pastRange();

    // Sums and differences: std::overflow_error outside the range, never wrapped.
    Money operator+(Money o) const {
        int64_t units = 0;
        if (__builtin_add_overflow(v_, o.v_, &units)) pastRange();
        return fromRaw(units);
    }
    Money operator-(Money o) const {
        int64_t units = 0;
        if (__builtin_sub_overflow(v_, o.v_, &units)) pastRange();
        return fromRaw(units);
    }
    Money operator-() const { return Money() - *this; }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    // Price times a quantity or rate, rounded half to even to four decimals. The
    // factor counts by its shortest digits (0.1 is a tenth), the product is exact
    // before the rounding; std::overflow_error outside the range.
    Money times(double factor) const;
    Money operator*(Money o) const;    // rate * amount, exact then rounded
    Money roundTo(int decimals) const; // half to even
    auto operator<=>(const Money&) const = default;

private:
    static Money fromStored(const QVariant& v);
    static Money leadingNumberOf(const QString& text);
    int64_t v_ = 0;
};

// A stored amount as a box or a label shows it: its digits to four places, the
// trailing zeros of the fraction dropped ("12.5", "1500"); empty for NULL. One
// past the range throws as Money::fromVariant does, never shown as a figure.
QString amountText(const QVariant& stored);

} // namespace db
