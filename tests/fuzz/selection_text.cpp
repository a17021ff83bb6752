// What a report was run for, shown in its header: any selection formula a
// window or user writes becomes one line that can never be read as a column of
// the template (no braces left), and a template's {Selection} is replaced
// wherever it stands.
#include "FuzzTarget.h"
#include "reports/SelectionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString formula = fuzz::text(data, size);
    const QString shown = reports::readableSelection(formula);
    const QString where = formula.left(200);
    FUZZ_CHECK(!shown.contains(QLatin1Char('{')) && !shown.contains(QLatin1Char('}')), where);
    FUZZ_CHECK(!shown.isEmpty(), where);
    FUZZ_CHECK(!shown.contains(QLatin1Char('\n')), where);
    reports::Template t;
    reports::Element e;
    e.text = QStringLiteral("Selection: {Selection} / { selection }");
    t.pageHeader.elements.push_back(e);
    t.groups.push_back({});
    t.groups.back().header.elements.push_back(e);
    const reports::Template done = reports::withSelection(t, formula);
    for (const reports::Element* x : {&done.pageHeader.elements[0], &done.groups[0].header.elements[0]})
        FUZZ_CHECK(x->text == QStringLiteral("Selection: ") + shown + QStringLiteral(" / ") + shown, where);
    return 0;
}
