// path.txt beside the program, as any editor may have saved it: read from a
// file (UTF-8 or the old ANSI code page, with or without a BOM), split into
// its values, the first read as the main connection string.
#include "FuzzTarget.h"
#include "db/ConnectionString.h"
#include "db/Error.h"
#include "db/PathFile.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("path.txt"));

    const QString text = fuzz::text(data, size);
    for (const QString& v : db::splitPathValues(text))
        FUZZ_CHECK(!v.contains(QLatin1Char('\n')) && !v.contains(QLatin1Char('\r')), text);

    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(fuzz::bytes(data, size));
    f.close();
    try {
        const db::PathValues v = db::readPathFile(file);
        db::parseConnectionString(v.value1);
    } catch (const db::PathFileError&) {
    } catch (const db::Error&) {
    }
    return 0;
}
