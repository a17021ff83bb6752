// The label master data imported from CSV files other programs wrote. Records
// that read must read the same once written back with every field quoted.
#include "FuzzTarget.h"
#include "labels/CsvReader.h"

namespace {

QString write(const std::vector<labels::CsvRecord>& records) {
    QString out;
    for (const labels::CsvRecord& r : records) {
        QStringList fields;
        // Taken by value because replace() edits the string in place; the record must stay intact
        // for the later comparison. A field a"b is written as "a""b".
        for (QString f : r.fields)
            fields << QLatin1Char('"') + f.replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                          QLatin1Char('"');
        out += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    std::vector<labels::CsvRecord> records;
    try {
        records = labels::parseCsv(text);
    } catch (const labels::CsvError& e) {
        FUZZ_CHECK(e.line() >= 1 &&
                       e.line() <= text.count(QLatin1Char('\n')) + text.count(QLatin1Char('\r')) + 1,
                   text);
        return 0;
    }
    int line = 0;
    for (const labels::CsvRecord& r : records) {
        // Starting from 0 makes the first record's line at least 1, and each later record must
        // start on a higher line than the one before.
        FUZZ_CHECK(r.line > line && !r.fields.isEmpty(), text);
        line = r.line;
    }
    const QString written = write(records);
    std::vector<labels::CsvRecord> again;
    try {
        again = labels::parseCsv(written);
    } catch (const labels::CsvError& e) {
        FUZZ_CHECK(false, written + QStringLiteral("\n  ") + e.message());
    }
    // Must come before the loop, which indexes both lists by the same i. Only fields are compared
    // there, not line numbers.
    FUZZ_CHECK(again.size() == records.size(), written);
    for (size_t i = 0; i < records.size(); ++i)
        FUZZ_CHECK(again[i].fields == records[i].fields, written);
    return 0;
}
