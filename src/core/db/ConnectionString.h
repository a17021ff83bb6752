#pragma once
// Connection strings as path.txt and rurozi.ini write them:
//   Provider=SQLite;Data Source=data/factory.db         (relative to the program folder)
//   Provider=PostgreSQL;Host=h;Port=5432;Database=d;User ID=u;Password=p
//   Provider=MySQL;Host=...;Port=...;Database=...;User ID=...;Password=...
//   Provider=ODBC;DSN=...   (everything after the provider goes to the ODBC driver)
// Keys are matched without regard to case; a value may be quoted with " or '.
#include <QMap>
#include <QString>

namespace db {

enum class Engine { SQLite, PostgreSQL, MySQL, ODBC };

struct ConnectionSpec {
    Engine engine = Engine::SQLite;
    QString dataSource; // SQLite: file (or ":memory:"); ODBC: the driver's own string
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password;
    QString options; // further driver options (PostgreSQL: "sslmode=..." and the like)
};

// Throws db::Error (Kind::Connection) naming what is wrong.
ConnectionSpec parseConnectionString(const QString& text);
// The connection string that reads back as `spec`; values are quoted where they need it.
QString writeConnectionString(const ConnectionSpec& spec);
QString engineName(Engine e);
// The text with the value of every password pair in it ("Password=…", "PWD=…",
// "PASSWD=…", whatever the case or quoting) and a URL's password
// ("postgresql://user:…@host") replaced by "***": for any message, log line or
// title that names a connection string or repeats a driver's words about one.
QString withoutPasswords(const QString& text);
// The database a message names: its name, or for ODBC the entries of the
// driver's string that say where it is (DSN, FILEDSN, Driver, and the host's
// and the database's keys in any spelling: Server, Servername, Host, Database,
// ...), never the rest, which may be a password holding a ";".
QString sourceName(const ConnectionSpec& spec);
// A driver's words about connecting to `spec` as a message may show them:
// without passwords (withoutPasswords), and without any value the string gave
// a further option (for ODBC, any entry that says neither where nor who).
// Such a value may be the rest of a password holding a ";", and a driver
// repeats the one it cannot take ("invalid sslmode value: ..."): a text the
// words quote that is all or part of one, and a word of theirs that is a word
// of one, show as "***". The option stays named; the places (host, port,
// database, user) stay as they are.
QString driverWords(const QString& words, const ConnectionSpec& spec);
// PostgreSQL's further options ("key=value" joined by ";") as Qt's driver
// hands them to libpq: each value between single quotes, a quote and a
// backslash in it escaped, so a value holding a blank is read whole.
QString libpqOptions(const QString& options);

} // namespace db
