// A lost server connection: the codes that say so, the sentences the clerk
// reads, and the bounds on what a lost server or network leaves waiting.
#include "db/ConnectionLoss.h"

#include "db/private/Backend_p.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <dlfcn.h>

namespace db {

// ---------------------------------------------------------------------------
// What the clerk reads. Every window shows these words for a lost connection
// (db::clerkMessage), so they are written here alone.

QString lost::serverWords(const QString& detail) {
    const QString d = detail.section(QLatin1Char('\n'), 0, 0).simplified();
    return d.isEmpty() ? QStringLiteral("The connection to the database server was lost.")
                       : QStringLiteral("The connection to the database server was lost (%1).").arg(d);
}

QString lost::notMadeAgain(const QString& detail) {
    // Made again before the step's first statement: none of it reached the server.
    return QStringLiteral("The connection to the database server was lost and could not be made again: %1\n"
                          "Nothing of this step was saved. ")
               .arg(detail.simplified()) +
           nextStep();
}

QString lost::notSaved() {
    return QStringLiteral("The posting was not saved: nothing of it was kept. ") + nextStep();
}

QString lost::mayBeSaved() {
    return QStringLiteral(
               "The posting may or may not have been saved: look it up before entering it again. ") +
           nextStep();
}

QString lost::nextStep() {
    return QStringLiteral("The program connects again at the next step.");
}

// ---------------------------------------------------------------------------
// Codes.

Error::Kind kindOfCode(Engine e, const QString& code) {
    using K = Error::Kind;
    switch (e) {
    case Engine::PostgreSQL:
        if (code == QLatin1String("23505")) return K::UniqueViolation;
        if (code.startsWith(QLatin1String("23"))) return K::Constraint;
        if (code == QLatin1String("40P01") || code == QLatin1String("40001")) return K::Busy;
        if (code == QLatin1String("55P03")) return K::LockTimeout; // lock_not_available
        // Class 08, and the server ending the session: an administrator's
        // command, a crash of another backend, a shutdown, an idle session's
        // timeout (57P05).
        if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
            return K::Connection;
        return K::Other;
    case Engine::MySQL: {
        bool ok = false;
        const int n = code.toInt(&ok);
        if (!ok) return K::Other;
        switch (n) {
        case 1062: // duplicate entry
            return K::UniqueViolation;
        case 1205: // lock wait timeout
            return K::LockTimeout;
        case 1213: // deadlock
            return K::Busy;
        case 1053: // the server is shutting down
        case 1927: // MariaDB: the connection was killed
        case 2006: // the server has gone away
        case 2013: // lost during the statement
        case 2055: // lost, with the system's reason
        case 4031: // MySQL 8: disconnected for being idle too long
            return K::Connection;
        default:
            return K::Other;
        }
    }
    case Engine::ODBC:
        // SQLSTATE class 08: connection exceptions (08S01 link failure, 08003
        // not open, 08007 lost during a transaction); HYT01 a timeout waiting
        // for the server.
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("HYT01")) return K::Connection;
        if (code == QLatin1String("23000")) return K::Constraint;
        if (code == QLatin1String("40001")) return K::Busy;
        return K::Other;
    case Engine::SQLite:
        return K::Other;
    }
    return K::Other;
}

// ---------------------------------------------------------------------------
// Bounds on waits.

namespace {

// The keys a service's entry sets, from the first file that holds the service,
// searched as libpq searches: the user's file, then the system's.
QSet<QString> serviceKeys(const QString& service) {
    if (service.isEmpty()) return {};
    QStringList files;
    const QString user = qEnvironmentVariable("PGSERVICEFILE");
    files << (user.isEmpty() ? QDir::home().filePath(QStringLiteral(".pg_service.conf")) : user);
    const QString sys = qEnvironmentVariable("PGSYSCONFDIR");
    // Debian's libpq keeps the system's file with the server's common settings.
    files << QDir(sys.isEmpty() ? QStringLiteral("/etc/postgresql-common") : sys)
                 .filePath(QStringLiteral("pg_service.conf"));
    for (const QString& name : files) {
        QFile f(name);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        QTextStream in(&f);
        bool inside = false, found = false;
        QSet<QString> keys;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
            if (line.startsWith(QLatin1Char('['))) {
                inside = line == QLatin1Char('[') + service + QLatin1Char(']');
                found = found || inside;
                continue;
            }
            if (inside && line.contains(QLatin1Char('=')))
                keys << line.section(QLatin1Char('='), 0, 0).trimmed().toLower();
        }
        if (found) return keys;
    }
    return {};
}

// The version of the libpq the PostgreSQL driver loaded (0 when none is found).
int libpqVersion() {
    void* h = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
    if (!h) h = dlopen("libpq.so.5", RTLD_LAZY);
    if (!h) return 0;
    int v = 0;
    if (auto f = reinterpret_cast<int (*)()>(dlsym(h, "PQlibVersion"))) v = f();
    dlclose(h);
    return v;
}

QString optionValue(const QString& options, const QString& key) {
    for (const QString& o : options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (o.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return o.section(QLatin1Char('='), 1).trimmed();
    return {};
}

} // namespace

ClientSettings clientSettings(const QString& options) {
    ClientSettings s;
    s.connectTimeoutFromEnvironment = !qEnvironmentVariable("PGCONNECT_TIMEOUT").trimmed().isEmpty();
    QString service = optionValue(options, QStringLiteral("service"));
    if (service.isEmpty()) service = qEnvironmentVariable("PGSERVICE");
    s.fromService = serviceKeys(service);
    s.tcpUserTimeout = libpqVersion() >= 120000;
    return s;
}

// Connecting gives up after 10 s; keep-alive probes after 30 s of silence, and
// data left unacknowledged for 60 s, end the connection, where the system's
// defaults would leave a clerk's window waiting for hours.
QString withWaitBounds(const QString& options, const ClientSettings& site) {
    static const char* const bounds[][2] = {{"connect_timeout", "10"}, {"keepalives", "1"},
                                            {"keepalives_idle", "30"}, {"keepalives_interval", "10"},
                                            {"keepalives_count", "3"}, {"tcp_user_timeout", "60000"}};
    QStringList out = options.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QSet<QString> given = site.fromService;
    for (const QString& o : out)
        given << o.section(QLatin1Char('='), 0, 0).trimmed().toLower();
    if (site.connectTimeoutFromEnvironment) given << QStringLiteral("connect_timeout");
    if (!site.tcpUserTimeout) given << QStringLiteral("tcp_user_timeout"); // an older libpq refuses it
    for (const auto& b : bounds)
        if (!given.contains(QLatin1String(b[0])))
            out << QLatin1String(b[0]) + QLatin1Char('=') + QLatin1String(b[1]);
    return out.join(QLatin1Char(';'));
}

QString withoutReconnect(const QString& options) {
    QStringList out;
    for (const QString& o : options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (o.section(QLatin1Char('='), 0, 0)
                .trimmed()
                .compare(QLatin1String("MYSQL_OPT_RECONNECT"), Qt::CaseInsensitive) != 0)
            out << o;
    return out.join(QLatin1Char(';'));
}

// The server probes a silent client as the client probes the server, so the
// backend of a program that vanished mid-posting ends within a minute or two
// and releases the rows and numbers it held, which other clerks' postings wait
// for. A statement waits for a lock another session holds lockWaitMs at most,
// so a clerk whose posting meets a row held by another posting (or by a session
// left open in a transaction) is told so within seconds. Each is set only where
// the site left it at the server's default (not in postgresql.conf, a role's or
// database's settings, or the connection's own options) or where this program
// set it in the session before, and settings an older server lacks are left out.
QString detail::sessionSettingsSql(int lockWaitMs) {
    return QStringLiteral(
               "SELECT set_config(s.name, s.setting, false) FROM (VALUES ('client_min_messages', 'warning'), "
               "('tcp_keepalives_idle', '30'), ('tcp_keepalives_interval', '10'), ('tcp_keepalives_count', "
               "'3'), ('tcp_user_timeout', '60000'), ('lock_timeout', '%1')) AS s(name, setting) JOIN "
               "pg_settings p ON p.name = s.name WHERE p.source IN ('default', 'session')")
        .arg(lockWaitMs);
}

} // namespace db
