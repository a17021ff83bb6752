#pragma once
// How the program reads numbers out of boxes and turns fractions into whole numbers.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace util {

// Quantities (kilograms, cones, metres) are held at this many decimals, the four
// places amounts keep: a clerk's figures have one or two, and a quantity times a
// price stays exact at the amounts' own scale.
inline constexpr int quantityDecimals = 4;

// The numeric value of a box as the program has always read it: blanks, tabs and
// line ends are skipped, then an optional sign, digits with "." as the decimal
// point and an optional exponent (E or D); reading stops at the first other
// character. "&H" and "&O" introduce hexadecimal and octal numbers. 0 when the
// text starts with no number.
double leadingNumber(const QString& text);
// The blanks that reading passes over: blank, tab and line ends.
bool isNumberBlank(QChar c);
// The characters of that number, blanks left out: an optional sign, digits with
// at most one ".", then "e", its sign and digits when there is an exponent
// ("-1.5e3" for " - 1.5D3 kg"); "&H" or "&O" and the digits in capitals for the
// other bases. Empty when the text starts with no number.
QString leadingNumberText(const QString& text);

// The most significant digits a figure keeps: those a double holds for
// certain. A figure of more (99999999999999.99 reads back as 100000000000000)
// is one the program cannot hold.
inline constexpr int figureDigits = 15;

// A number in plain decimal digits, rounded half away from zero to at most
// `decimals` places from its decimal digits (123.455 to two places is 123.46,
// as a clerk rounds it), trailing zeros of the fraction dropped, never in
// exponent form and never "-0". A double counts by the figureDigits significant
// digits it holds for certain, so that no binary tail shows (12.499999999999998
// is 12.5); a whole double below 2^53 by all of its digits. Empty for no number.
QString decimalText(double v, int decimals);
// The same from a number's text, digit for digit: a NUMERIC as the server
// writes it ("123.4550"), an optional sign and exponent. Empty for no number.
QString decimalText(const QString& number, int decimals);
// The exact product of numbers given as their texts (as decimalText takes them:
// "1000.9996", "15001", "0.1"), rounded once, half away from zero, to at most
// `decimals` places and written as decimalText writes it: a total times a rate
// is never rounded on the way. Empty for a factor that is no number and for a
// product of more than 38 significant digits.
QString productText(const QStringList& factors, int decimals);

// A quantity as a box, a grid, a report or an exchange file shows it: its
// decimalText at the quantity scale (150.7 - 150 is 0.7, 500000 is 500000,
// 0.0001 is 0.0001). Empty for no number (NaN, infinity).
QString quantityText(double v);
// Whether a typed number (as leadingNumberText writes it) is held at the
// quantity scale: rounded to quantityDecimals places it has at most
// figureDigits digits before the decimal point, the exponent applied, and at
// most figureDigits significant digits in all ("1.5E+20" has 21 digits before
// the point, "922337203685477.5808" 19 significant ones). A reading refuses one
// that is not, rather than keep a figure other than the one typed.
bool quantityHeld(const QString& number);
// A database value as a grid or a box shows it: a floating number as
// quantityText shows it, a day as dd/MM/yyyy (with HH:mm:ss when it has a time),
// anything else as its own text; empty for NULL.
QString valueText(const QVariant& v);

// Quantities added and taken away in decimals: each counts by the digits
// quantityText shows for it, so that 12.1 + 0.2 + 0.2 makes 12.5, a thousand lines
// of 0.1 make 100 and 1000000.1 - 1000000 leaves 0.1. Figures too large or too
// fine for 128 bits are added as doubles instead.
class QuantitySum {
public:
    QuantitySum& add(double v);
    QuantitySum& subtract(double v) { return add(-v); }
    // The exact decimal sum as the nearest double: its quantityText is those digits.
    double value() const;

private:
    __extension__ typedef __int128 Units;
    Units units_ = 0; // the sum in units of 10^-decimals_
    int decimals_ = 0;
    bool asDouble_ = false; // a term did not fit: value() is the plain double sum
    double plain_ = 0;
};

// Nearest whole number, a tie to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t roundHalfEven(double v);
// The same to a number of decimals (a tie judged on the decimal digits as written).
double roundHalfEven(double v, int decimals);

// Quantities at their scale. A quantity is rounded to quantityDecimals, a tie
// (judged on the decimal digits as written) away from zero, as SQL's ROUND does
// on both engines, so a figure a rule rounds and the same figure a statement
// rounds (db::Database::roundedQuantity) agree: 0.4 + 99.9 is the double nearest
// 100.3. Comparisons are made on the rounded difference, so a remainder below
// the scale is zero.
double roundQuantity(double v);
// A quantity typed in a box, read whole: the one reader of a typed quantity,
// weight or count. Blanks around it, an optional sign, digits with "." as the
// decimal point whatever the desktop's settings, an optional exponent (E or D);
// at the scale, so 1.23456 is 1.2346 and 0.00004 is 0. Nothing for an empty
// box, a text that is not wholly a number ("12 kg", "1,5", "1,500": a comma is
// neither a decimal point nor a group separator here), and a number the scale
// cannot hold (quantityHeld: "1.5E+20", "1e400") or no figure at all ("NaN",
// "Infinity"), which is refused rather than kept as another figure than the
// one typed; quantityRefusal words that refusal.
std::optional<double> readQuantity(const QString& text);
// Why readQuantity refuses a text that reads as a number: the message naming
// the figure, `The quantity "1.5E+20" is out of range: ...`, for a number past
// the quantity's range or digits, NaN or infinity. `otherwise` for any other
// text (no number at all, or a quantity it holds), which the window words as
// its own rule says.
QString quantityRefusal(const QString& text, const QString& otherwise);
// Why a typed text is no number, for a refusal: a comma in it ("12,5",
// "1,500": the decimal point is "." and no group separator is read), text
// after the number ("12 kg"), or no digits at all ("abc", "NaN"). Empty for a
// text that is wholly a number, whatever its range.
QString notANumberReason(const QString& text);
// The refusal of a figure typed into the box `field` that reads as no number:
// `Discount: "12,5" is not a number: the decimal point is ...`.
QString notANumber(const QString& field, const QString& text);
// The refusal of a quantity readQuantity does not take, naming the box: past
// its range as quantityRefusal words it, else as notANumber does.
QString typedQuantityRefusal(const QString& field, const QString& text);
// A count typed in a box (a number of items, of times): read as a quantity is,
// and a whole number of at most nine digits ("12", " 3 ", "1.5E1"). Nothing
// for a fraction ("2.5") or any text readQuantity refuses.
std::optional<int64_t> readCount(const QString& text);
// Why readCount refuses the text, naming the box.
QString countRefusal(const QString& field, const QString& text);
// -1, 0 or 1 as a is below, equal to or above b at the scale.
int compareQuantities(double a, double b);
inline bool quantityIsZero(double v) {
    return roundQuantity(v) == 0;
}
inline bool quantityAboveZero(double v) {
    return roundQuantity(v) > 0;
}

// Conversions to the program's integer types: rounded half to even, and an
// overflow error (std::overflow_error) outside their range.
int16_t toInt16(double v); // CInt
int32_t toInt32(double v); // CLng

} // namespace util
