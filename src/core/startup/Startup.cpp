#include "startup/Startup.h"

namespace core {

MainConnection openMainConnection(const platform::ProgramFolder& folder, const db::SchemaRegistry& schema) {
    MainConnection mc;
    try {
        mc.path = db::readPathFile(folder.file(QStringLiteral("path.txt")));
    } catch (const db::PathFileError& e) {
        throw StartupError(e.message());
    }
    try {
        mc.db = db::Database::open(db::parseConnectionString(mc.path.value1), folder.path());
    } catch (const db::Error& e) {
        throw StartupError(QStringLiteral("The main database cannot be opened.\n%1").arg(e.message()));
    }
    try {
        schema.ensure(*mc.db);
    } catch (const db::Error& e) {
        throw StartupError(
            QStringLiteral("The main database cannot be prepared.\n%1\n%2").arg(e.message(), e.sql()));
    }
    return mc;
}

} // namespace core
