// The dyeing division's typed ids and defect findings. Input: the work-effort
// id on the first line, the defect kind on the second, the value on the rest.
// A lot is five digits at the id's end or nothing (a shorter pattern would
// take many lots); a finding is accepted only for the twelve kinds, with
// "OK"/"NO" for the two checks and a plain quantity of 0 or more otherwise
// (kept at the quantities' scale),
// and the log then keeps the very quantity its column gets.
#include "FuzzTarget.h"
#include "dyeinginspection/Defects.h"
#include "dyeinginspection/LotIds.h"
#include "util/Numbers.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = fuzz::text(data, size);
    const QString id = input.section(QLatin1Char('\n'), 0, 0);
    const QString kind = input.section(QLatin1Char('\n'), 1, 1);
    const QString value = input.section(QLatin1Char('\n'), 2);

    const QString n = dyeing::lotNumber(id);
    if (!n.isEmpty()) {
        FUZZ_CHECK(n.size() == 5, id);
        for (QChar c : n)
            FUZZ_CHECK(c >= QLatin1Char('0') && c <= QLatin1Char('9'), id);
        FUZZ_CHECK(id.trimmed().endsWith(n), id);
        FUZZ_CHECK(dyeing::lotParent(id) == QStringLiteral("W") + n, id);
    } else {
        FUZZ_CHECK(dyeing::lotParent(id).isEmpty(), id);
    }
    const QString norm = dyeing::normalisedId(id);
    FUZZ_CHECK(dyeing::normalisedId(norm) == norm, id);
    if (dyeing::isDyeingStageId(norm)) FUZZ_CHECK(norm == QStringLiteral("A") + n, id);

    try {
        const dyeing::Finding f = dyeing::checkFinding(kind, value);
        FUZZ_CHECK(f.kind && kind == QLatin1String(f.kind->kind), kind);
        if (f.kind->check) {
            FUZZ_CHECK(f.columnValue == QStringLiteral("OK") || f.columnValue == QStringLiteral("NO"), value);
            FUZZ_CHECK(f.loggedQty == 0, value);
        } else {
            const double q = f.columnValue.toDouble();
            FUZZ_CHECK(std::isfinite(q) && q >= 0, value);
            FUZZ_CHECK(f.loggedQty == q, value);
            // The value reads as typed, less the blanks around it (a form
            // feed or a vertical tab as much as a space), at the quantities' scale.
            FUZZ_CHECK(util::roundQuantity(util::leadingNumber(value.trimmed())) == q, value);
        }
    } catch (const dyeing::Refused& r) {
        FUZZ_CHECK(!r.refusal().text.isEmpty(), input);
    }
    return 0;
}
