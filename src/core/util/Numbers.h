#pragma once
// How the program reads numbers out of boxes and turns fractions into whole numbers.
#include <QString>
#include <cstdint>

namespace util {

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

// A quantity as a box shows it: the shortest text that reads back as exactly the
// stored value, never in exponent form (12345.67, 1234567). Empty for no number.
QString quantityText(double v);

// Nearest whole number, a tie to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t roundHalfEven(double v);
// The same to a number of decimals (a tie judged on the decimal digits as written).
double roundHalfEven(double v, int decimals);

// Conversions to the program's integer types: rounded half to even, and an
// overflow error (std::overflow_error) outside their range.
int16_t toInt16(double v); // CInt
int32_t toInt32(double v); // CLng

} // namespace util
