// Connection strings from path.txt and rurozi.ini. A string that reads must
// read the same after it is written back.
#include "FuzzTarget.h"
#include "db/ConnectionString.h"
#include "db/Error.h"

namespace {

// Used only in the failure message, so a broken round trip shows both readings field by field.
QString show(const db::ConnectionSpec& s) {
    // The port has a call of its own because the many-string arg() takes only strings. The calls
    // must keep the markers' order, as each fills the lowest-numbered ones left.
    return QStringLiteral("[%1|%2|%3|%4|%5|%6|%7|%8]")
        .arg(db::engineName(s.engine), s.dataSource, s.host)
        .arg(s.port)
        .arg(s.database, s.user, s.password, s.options);
}

// The same connection: what the engine's driver is given.
bool same(const db::ConnectionSpec& a, const db::ConnectionSpec& b) {
    if (a.engine != b.engine) return false;
    // Only the fields listed for the engine count: two SQLite specs with the same dataSource are
    // equal even if their hosts differ.
    switch (a.engine) {
    case db::Engine::SQLite:
    case db::Engine::ODBC:
        return a.dataSource == b.dataSource;
    case db::Engine::PostgreSQL:
    case db::Engine::MySQL:
        return a.host == b.host && a.port == b.port && a.database == b.database && a.user == b.user &&
               a.password == b.password && a.options == b.options;
    }
    // An engine without a case above never equals itself, so its round trip fails until one is
    // added.
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    db::ConnectionSpec spec;
    try {
        spec = db::parseConnectionString(text);
    } catch (const db::Error& e) {
        FUZZ_CHECK(e.kind() == db::Error::Kind::Connection, text);
        return 0;
    }
    const QString written = db::writeConnectionString(spec);
    // Refusing the original text ends the input quietly, but refusing the program's own output is
    // a fault, hence the second try block.
    try {
        const db::ConnectionSpec again = db::parseConnectionString(written);
        FUZZ_CHECK(same(spec, again), text + QStringLiteral("\n  written: ") + written +
                                          QStringLiteral("\n  read:    ") + show(spec) +
                                          QStringLiteral("\n  again:   ") + show(again));
    } catch (const db::Error& e) {
        FUZZ_CHECK(false,
                   text + QStringLiteral("\n  written: ") + written + QStringLiteral("\n  ") + e.message());
    }
    return 0;
}
