#pragma once
// The engine a benchmark runs on and, for PostgreSQL, its server; the scale a
// benchmark runs at; and how a benchmark that cannot run says why.
//
//   RUROZI_BENCH_ENGINE=sqlite (the default) or postgres
//   RUROZI_BENCH_PG: the PostgreSQL server (a connection string whose user may
//     create databases); without it a private server kept in
//     <build>/bench-data/pg, started for the run on a free port and stopped at
//     its end
//   RUROZI_BENCH_DATA: the folder of kept data (default <build>/bench-data)
#include "db/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace benchsupport {

inline QString benchDataDir() {
    const QString dir = qEnvironmentVariable(
        "RUROZI_BENCH_DATA", QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../bench-data"));
    QDir().mkpath(dir);
    return dir;
}

// The engine the benchmarks run on (RUROZI_BENCH_ENGINE).
inline db::Engine engine() {
    const QString e = qEnvironmentVariable("RUROZI_BENCH_ENGINE", QStringLiteral("sqlite")).toLower();
    if (e == QLatin1String("postgres") || e == QLatin1String("postgresql") || e == QLatin1String("pg"))
        return db::Engine::PostgreSQL;
    if (e != QLatin1String("sqlite")) {
        std::fprintf(stderr, "RUROZI_BENCH_ENGINE=%s: say sqlite or postgres\n", qPrintable(e));
        std::exit(2);
    }
    return db::Engine::SQLite;
}
inline bool onPostgres() {
    return engine() == db::Engine::PostgreSQL;
}
inline const char* engineLabel() {
    return onPostgres() ? "PostgreSQL" : "SQLite";
}

// The scale a benchmark runs at: RUROZI_BENCH_SCALE, else its default. A
// benchmark names the scales it supports; any other ends the run with the reason.
inline double scaleFromEnvironment(double fallback, std::initializer_list<double> supported) {
    const double s = qEnvironmentVariableIsSet("RUROZI_BENCH_SCALE")
                         ? qEnvironmentVariable("RUROZI_BENCH_SCALE").toDouble()
                         : fallback;
    for (double x : supported)
        if (x == s) return s;
    QString list;
    for (double x : supported)
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + QString::number(x);
    std::fprintf(stderr, "RUROZI_BENCH_SCALE=%g: this benchmark runs at scale %s only\n", s,
                 qPrintable(list));
    std::exit(2);
}

inline void stopPrivateServer();

// Ends the run with the reason when a benchmark cannot run on its data (or its server).
[[noreturn]] inline void cannotRun(const QString& why) {
    std::fprintf(stderr, "This benchmark cannot run on its data: %s\n", qPrintable(why));
    std::fflush(stderr);
    stopPrivateServer();
    std::_Exit(3);
}

// The PostgreSQL server of the run.
class PgServer {
public:
    static PgServer& instance() {
        static PgServer s;
        return s;
    }
    // Whether this run started a private server (which is then stopped at its end).
    static bool& startedOnce() {
        static bool started = false;
        return started;
    }
    // A connection spec to `database` on the server.
    db::ConnectionSpec spec(const QString& database) const {
        db::ConnectionSpec c = base_;
        c.database = database;
        return c;
    }
    // Statements that must run outside a transaction (CREATE/DROP DATABASE).
    void admin(const QString& sql) {
        auto d = db::Database::open(spec(QStringLiteral("postgres")), {}, QStringLiteral("bench_pg_admin"));
        d->execScript(sql);
    }
    bool exists(const QString& database) {
        auto d = db::Database::open(spec(QStringLiteral("postgres")), {}, QStringLiteral("bench_pg_admin"));
        return d->value(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {database}).isValid();
    }

private:
    PgServer() {
        if (qEnvironmentVariableIsSet("RUROZI_BENCH_PG")) {
            base_ = db::parseConnectionString(qEnvironmentVariable("RUROZI_BENCH_PG"));
            return;
        }
        const QString bin = binDir();
        dir_ = QDir(benchDataDir()).absoluteFilePath(QStringLiteral("pg"));
        int port = 55900;
        while (portInUse(port))
            ++port;
        if (!QFileInfo::exists(dir_ + QStringLiteral("/data/PG_VERSION"))) {
            QDir(dir_).removeRecursively();
            QDir().mkpath(dir_);
            own(dir_);
            run(bin + QStringLiteral("/initdb"),
                {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-U"),
                 QStringLiteral("postgres"), QStringLiteral("--auth=trust"), QStringLiteral("-E"),
                 QStringLiteral("UTF8")});
        }
        run(bin + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), dir_ + QStringLiteral("/data"), QStringLiteral("-l"),
             dir_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-o"),
             QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200")
                 .arg(port)
                 .arg(dir_),
             QStringLiteral("start")});
        started_ = true;
        startedOnce() = true;
        base_.engine = db::Engine::PostgreSQL;
        base_.host = QStringLiteral("127.0.0.1");
        base_.port = port;
        base_.user = QStringLiteral("postgres");
    }

public:
    ~PgServer() { stop(); }
    // Also at the program's end, after the application object: no Qt process there.
    void stop() {
        if (!started_) return;
        started_ = false;
        const QString cmd = QStringLiteral("%1%2/pg_ctl -D '%3/data' -m fast stop >/dev/null")
                                .arg(::geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString(),
                                     binDir(), dir_);
        if (std::system(cmd.toLocal8Bit().constData()) != 0)
            std::fprintf(stderr, "The benchmarks' PostgreSQL server in %s did not stop\n", qPrintable(dir_));
    }

private:
    static QString binDir() {
        QStringList dirs =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(dirs.begin(), dirs.end(),
                  [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
        if (dirs.isEmpty())
            cannotRun(QStringLiteral("no PostgreSQL server is installed (script/bootstrap test)"));
        return QStringLiteral("/usr/lib/postgresql/%1/bin").arg(dirs.last());
    }
    static bool portInUse(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool used = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(fd);
        return used;
    }
    // The server refuses to run as root: as root it runs as postgres.
    static void own(const QString& dir) {
        if (::geteuid() == 0) QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), dir});
    }
    static void run(const QString& program, const QStringList& args) {
        QProcess p;
        if (::geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                           QStringLiteral("--"), program} +
                                                   args);
        else
            p.start(program, args);
        p.waitForFinished(120000);
        if (p.exitCode() != 0)
            cannotRun(QStringLiteral("%1 failed: %2")
                          .arg(program, QString::fromLocal8Bit(p.readAllStandardError())));
    }
    db::ConnectionSpec base_;
    QString dir_;
    bool started_ = false;
};

inline void stopPrivateServer() {
    if (PgServer::startedOnce()) PgServer::instance().stop();
}

} // namespace benchsupport
