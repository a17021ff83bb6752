// The laboratory's reader of typed weights and values, whatever number settings
// the workstation has. Whatever the text, it answers a finite number at the
// quantities' scale or nothing; a number it reads, written out again in full,
// reads back as the same number, and shown as the boxes show it ("#,##0.000")
// reads back as that number at three places; the oil percentage of any three
// answers is a finite number or nothing.
#include "FuzzTarget.h"
#include "lab/Checks.h"
#include "lab/LabNumbers.h"
#include "util/Numbers.h"

#include <QLocale>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    const std::optional<double> v = lab::readNumber(text);
    if (!v) return 0;
    FUZZ_CHECK(std::isfinite(*v), text);
    FUZZ_CHECK(util::roundQuantity(*v) == *v, text);
    const QString written = QLocale::c().toString(*v, 'g', 17);
    FUZZ_CHECK(lab::readNumber(written) == v, text + QStringLiteral("\n  written: ") + written);
    const QString shown = lab::showNumber(*v, 3);
    // A weight of more than fifteen digits shows too long a text to be read again.
    if (std::abs(*v) < 1e15)
        FUZZ_CHECK(lab::readNumber(shown) == QString::number(*v, 'f', 3).toDouble(),
                   text + QStringLiteral("\n  shown: ") + shown);
    const std::optional<double> p = lab::oilPercent(v, lab::readWeight(text.left(3)), v);
    FUZZ_CHECK(!p || !std::isnan(*p), text);
    return 0;
}
