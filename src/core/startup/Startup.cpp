#include "startup/Startup.h"

#include <QDir>
#include <QFileInfo>

namespace core {

namespace {

// The embedded database that script/run names in a fresh path.txt: the first start
// makes it. Any other database must be there already: a mistyped or unmounted path
// would otherwise start the program on an empty database as if nothing were wrong.
const QString kFirstStartDatabase = QStringLiteral("data/factory.db");

void requireMainDatabase(const db::ConnectionSpec& spec, const platform::ProgramFolder& folder) {
    if (spec.engine != db::Engine::SQLite) return;
    const QString file = db::Database::sqliteFile(spec, folder.path());
    if (file.isEmpty() || QFileInfo::exists(file)) return;
    const QString named =
        QDir::cleanPath(QString(spec.dataSource).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (named == kFirstStartDatabase) return;
    // A ";" forgotten after the Data Source makes what follows part of the file's name.
    // The password goes from the text as written: made a path, a URL's "//" is one "/".
    throw StartupError(
        QStringLiteral("The main database %1 does not exist.\nCheck the Data Source in %2.")
            .arg(QDir::toNativeSeparators(QFileInfo(db::withoutPasswords(file)).absoluteFilePath()),
                 QDir::toNativeSeparators(folder.file(QStringLiteral("path.txt")))));
}

} // namespace

MainConnection openMainConnection(const platform::ProgramFolder& folder, const db::SchemaRegistry& schema) {
    MainConnection mc;
    try {
        mc.path = db::readPathFile(folder.file(QStringLiteral("path.txt")));
    } catch (const db::PathFileError& e) {
        throw StartupError(e.message());
    }
    try {
        const db::ConnectionSpec spec = db::parseConnectionString(mc.path.value1);
        requireMainDatabase(spec, folder);
        mc.db = db::Database::open(spec, folder.path());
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
