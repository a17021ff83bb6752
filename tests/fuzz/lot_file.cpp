// The dyeing-lot file the dyeing-machine system writes. Whatever the bytes,
// the records read back the same once written, and no value holds a line end.
#include "FuzzTarget.h"
#include "exchange/DyeingLotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    const std::vector<exchange::LotRecord> records = exchange::decodeLots(in);
    qsizetype lineEnds = 0;
    for (qsizetype i = 0; i < in.size(); ++i)
        if (in[i] == '\n' || (in[i] == '\r' && (i + 1 >= in.size() || in[i + 1] != '\n'))) ++lineEnds;
    const qsizetype lines = lineEnds + (in.isEmpty() || in.endsWith('\n') || in.endsWith('\r') ? 0 : 1);
    FUZZ_CHECK(qsizetype(records.size()) == (lines + exchange::kLinesPerLot - 1) / exchange::kLinesPerLot,
               QString::fromLatin1(in));
    for (const auto& r : records)
        for (const QString& v : r)
            FUZZ_CHECK(!v.contains(QLatin1Char('\r')) && !v.contains(QLatin1Char('\n')), v);
    const QByteArray written = exchange::encodeLots(records);
    FUZZ_CHECK(exchange::decodeLots(written) == records, QString::fromLatin1(written));
    return 0;
}
