// The number at the start of a box's text and the roundings the program puts
// it through. Whatever the text, each either answers or reports an overflow;
// a whole number is within a half of the value, and the reader reads its own
// number written out again as the same number.
#include "util/Numbers.h"
#include "FuzzTarget.h"

#include <cmath>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    const double v = util::leadingNumber(text);
    const QString where = text + QStringLiteral("\n  read: ") + QString::number(v, 'g', 17);
    FUZZ_CHECK(!std::isnan(v), where);
    if (std::isfinite(v)) FUZZ_CHECK(util::leadingNumber(QString::number(v, 'g', 17)) == v, where);
    try {
        const int64_t r = util::roundHalfEven(v);
        FUZZ_CHECK(std::fabs(double(r) - v) <= 0.5 + std::fabs(v) * 1e-15, where);
    } catch (const std::overflow_error&) {
    }
    const int decimals = int(size % 7) - 1;
    const double d = util::roundHalfEven(v, decimals);
    // Within half a unit of the last decimal kept, and a value within 1e-9 of a
    // unit past the half counts as a tie (the rounding's own rule for sums that
    // carry binary noise), so that much more may be given away.
    const double unit = std::pow(10.0, -decimals);
    if (std::isfinite(v) && std::fabs(v) < 1e15)
        FUZZ_CHECK(std::fabs(d - v) <= (0.5 + 1e-9) * unit * (1 + 1e-12) + 1e-15 * std::fabs(v), where);
    try {
        const int32_t r = util::toInt32(v);
        FUZZ_CHECK(std::fabs(double(r) - v) <= 0.5, where);
    } catch (const std::overflow_error&) {
    }
    try {
        const int16_t r = util::toInt16(v);
        FUZZ_CHECK(std::fabs(double(r) - v) <= 0.5, where);
    } catch (const std::overflow_error&) {
    }
    return 0;
}
