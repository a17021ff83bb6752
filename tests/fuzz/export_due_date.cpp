// The due date typed into the export shipping list's F3 box. Whatever the text,
// it is a valid day or none; a day written back as the box proposes it reads
// back as the same day.
#include "FuzzTarget.h"
#include "export/ExportShipping.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    const auto day = exporting::parseDueDate(text);
    if (!day) return 0;
    FUZZ_CHECK(day->isValid(), text);
    const QString written = day->toString(QStringLiteral("dd/MM/yyyy"));
    const auto again = exporting::parseDueDate(written);
    FUZZ_CHECK(again && *again == *day, text + QStringLiteral(" -> ") + written);
    return 0;
}
