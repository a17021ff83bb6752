// Report templates: JSON files a site edits by hand. A template either reads
// or is refused with a message; one that reads refers only to fonts it holds.
#include "FuzzTarget.h"
#include "reports/ReportTemplate.h"

namespace {

void checkSection(const reports::Template& t, const reports::Section& s, const QByteArray& json) {
    for (const reports::Element& e : s.elements)
        FUZZ_CHECK(e.font >= 0 && size_t(e.font) < t.fonts.size(), QString::fromUtf8(json));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json = fuzz::bytes(data, size);
    try {
        const reports::Template t = reports::parseTemplate(json, QStringLiteral("fuzz.rpt"));
        FUZZ_CHECK(!t.fonts.empty(), QString::fromUtf8(json));
        for (const reports::Section* s :
             {&t.reportHeader, &t.pageHeader, &t.detail, &t.reportFooter, &t.pageFooter})
            checkSection(t, *s, json);
        for (const reports::Group& g : t.groups) {
            checkSection(t, g.header, json);
            checkSection(t, g.footer, json);
        }
        t.pageSizeMm();
    } catch (const reports::TemplateError&) {
    }
    return 0;
}
