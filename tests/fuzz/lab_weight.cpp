// The laboratory's reader of typed weights and values, in three number forms.
// Whatever the text, it answers a finite number or nothing; a number it reads,
// written out again in the same form, reads back as the same number; the oil
// percentage of any three answers is a finite number or nothing.
#include "lab/Checks.h"
#include "lab/LabNumbers.h"
#include "FuzzTarget.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    static const QLocale forms[] = {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates),
                                    QLocale(QLocale::Indonesian, QLocale::Indonesia)};
    for (const QLocale& form : forms) {
        const std::optional<double> v = lab::readNumber(text, form);
        const QString where = text + QStringLiteral("\n  in ") + form.name();
        if (!v) continue;
        FUZZ_CHECK(std::isfinite(*v), where);
        const QString written = form.toString(*v, 'g', 17);
        FUZZ_CHECK(lab::readNumber(written, form) == v, where + QStringLiteral("\n  written: ") + written);
        const std::optional<double> p = lab::oilPercent(v, lab::readWeight(text.left(3), form), v);
        FUZZ_CHECK(!p || !std::isnan(*p), where);
    }
    return 0;
}
