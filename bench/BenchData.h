#pragma once
// Generated data for the benchmarks, made once and kept for every benchmark
// that needs it. Made again only when missing or when the generator's version
// changed, so a run of all benchmarks pays for the ten-year data once.
//
// Scale N is N years of work ending 2026-12-31 (at least one year), seed 1:
// scale 1 is a year (20,000 orders), scale 10 ten years (200,000 orders).
// On the engine of the run (BenchEngine.h):
//  - SQLite: <bench-data>/scale<N>.db;
//  - PostgreSQL: the database rurozi_bench_s<N> on the run's server; a copy is
//    a database made from it as a template.
#include "BenchEngine.h"
#include "CopyOver.h"
#include "Generator.h"
#include "Subsystems.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace benchsupport {

inline db::ConnectionSpec sqliteFile(const QString& file) {
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = file;
    return spec;
}

// Fills `d` (a new database with the schema) with the generated data at `scale`.
inline void generateInto(db::Database& d, double scale) {
    datagen::Options o;
    o.scale = scale;
    o.seed = 1;
    o.to = QDate(2026, 12, 31);
    o.from = o.to.addYears(-std::max(1, int(std::lround(scale)))).addDays(1);
    QElapsedTimer t;
    t.start();
    int last = -1;
    QString lastPhase;
    const datagen::Made made = datagen::generate(d, o, [&](const QString& phase, int percent) {
        if (phase == lastPhase && percent / 10 == last / 10 && percent != 100) return;
        last = percent;
        lastPhase = phase;
        std::fprintf(stderr, "  %s %d%%\n", qPrintable(phase), percent);
    });
    std::fprintf(stderr, "%s  in %.0f s on %s\n", qPrintable(datagen::describe(made)), t.elapsed() / 1000.0,
                 d.isPostgreSQL() ? "PostgreSQL" : "SQLite");
}

// Copies the SQLite file `file` (made by the generator) into `pg` (a new
// PostgreSQL database with the schema).
inline void copySqliteInto(const QString& file, db::Database& pg) {
    QElapsedTimer t;
    t.start();
    auto src = db::Database::open(sqliteFile(file), {}, QStringLiteral("bench_copy_from"));
    datagen::copyRows(*src, pg);
    std::fprintf(stderr, "  copied %s in %.0f s\n", qPrintable(file), t.elapsed() / 1000.0);
}

inline QString generatedFile(double scale);

inline QString pgDataName(double scale) {
    return QStringLiteral("rurozi_bench_s%1")
        .arg(QString::number(scale).replace(QLatin1Char('.'), QLatin1Char('_')));
}

// PostgreSQL: the generated database at `scale`, made first when needed; a
// table of its own keeps the generator's version.
inline QString generatedPgDatabase(double scale) {
    datagen::pinLocalTimeZone();
    PgServer& server = PgServer::instance();
    const QString name = pgDataName(scale);
    QLockFile lock(QDir(benchDataDir()).absoluteFilePath(name + QStringLiteral(".lock")));
    lock.setStaleLockTime(0);
    lock.lock();
    if (server.exists(name)) {
        auto d = db::Database::open(server.spec(name), {}, QStringLiteral("bench_pg_check"));
        if (d->tableExists(QStringLiteral("BenchDataVersion")) &&
            d->value(QStringLiteral("SELECT Version FROM BenchDataVersion")).toInt() == datagen::kVersion)
            return name;
    }
    server.admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    server.admin(QStringLiteral("CREATE DATABASE %1").arg(name));
    std::fprintf(stderr, "Generating the scale-%g data into the PostgreSQL database %s (once)...\n", scale,
                 qPrintable(name));
    // As the generator does on a server: the same generated data made on
    // SQLite and copied over (the kept file when there is one). The file is
    // made first, on a connection of its own. RUROZI_BENCH_PG_DATA=direct
    // has the generator post them through the server instead.
    const bool copy = qEnvironmentVariable("RUROZI_BENCH_PG_DATA") != QLatin1String("direct");
    const QString source = copy ? generatedFile(scale) : QString();
    {
        auto d = db::Database::open(server.spec(name), {}, QStringLiteral("bench_gen_%1").arg(scale));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*d);
        if (copy)
            copySqliteInto(source, *d);
        else
            generateInto(*d, scale);
        d->execScript(QStringLiteral("ANALYZE"));
        d->execScript(QStringLiteral("CREATE TABLE BenchDataVersion (Version INTEGER)"));
        d->exec(QStringLiteral("INSERT INTO BenchDataVersion (Version) VALUES (?)"), {datagen::kVersion});
    }
    return name;
}

// The file of the generated data at `scale` (SQLite); made first when needed.
inline QString generatedFile(double scale) {
    datagen::pinLocalTimeZone();
    const QString dir = benchDataDir();
    QDir().mkpath(dir);
    const QString file = QDir(dir).absoluteFilePath(QStringLiteral("scale%1.db").arg(scale));
    const QString stamp = file + QStringLiteral(".version");
    const QByteArray want = QByteArray::number(datagen::kVersion);
    QLockFile lock(file + QStringLiteral(".lock")); // two benchmarks started at once make it once
    lock.setStaleLockTime(0);
    lock.lock();
    QFile s(stamp);
    if (QFileInfo::exists(file) && s.open(QIODevice::ReadOnly) && s.readAll().trimmed() == want) return file;
    s.close();

    const QString part = file + QStringLiteral(".part");
    for (const QString& f : {file, part, stamp})
        for (const char* tail : {"", "-wal", "-shm", "-journal"})
            QFile::remove(f + QLatin1String(tail));
    std::fprintf(stderr, "Generating the scale-%g data into %s (once)...\n", scale, qPrintable(file));
    {
        auto d = db::Database::open(sqliteFile(part), {}, QStringLiteral("bench_gen_%1").arg(scale));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*d);
        generateInto(*d, scale);
    } // closed: the write-ahead log is folded into the file
    QFile::rename(part, file);
    if (s.open(QIODevice::WriteOnly | QIODevice::Truncate)) s.write(want + '\n');
    return file;
}

// A connection to an SQLite file with the current schema's tables and indexes
// (a file made before a schema change gets them here).
inline std::unique_ptr<db::Database> openWithSchema(const QString& file, const QString& connectionName) {
    auto d = db::Database::open(sqliteFile(file), {}, connectionName);
    db::SchemaRegistry reg;
    app::registerAllSchemas(reg);
    reg.ensure(*d);
    return d;
}

// A connection with the current schema's tables and indexes (data made
// before a schema change get them here).
inline std::unique_ptr<db::Database> openSpecWithSchema(const db::ConnectionSpec& spec,
                                                        const QString& connectionName) {
    auto d = db::Database::open(spec, {}, connectionName);
    db::SchemaRegistry reg;
    app::registerAllSchemas(reg);
    reg.ensure(*d);
    return d;
}

// A connection to the kept generated data at `scale`, on the benchmarks' engine.
inline std::unique_ptr<db::Database> openGenerated(double scale, const QString& connectionName) {
    if (onPostgres())
        return openSpecWithSchema(PgServer::instance().spec(generatedPgDatabase(scale)), connectionName);
    return openWithSchema(generatedFile(scale), connectionName);
}

// A copy of the generated data at `scale` of its own for one side of a
// benchmark (`side`: letters and digits), made afresh for each run.
inline db::ConnectionSpec copyOf(double scale, const QString& side) {
    if (onPostgres()) {
        const QString from = generatedPgDatabase(scale);
        const QString name = from + QStringLiteral("_") + side.toLower();
        PgServer& server = PgServer::instance();
        server.admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        server.admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, from));
        return server.spec(name);
    }
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("%1-%2.db").arg(scale).arg(side));
    QFile::remove(file);
    QFile::copy(generatedFile(scale), file);
    return sqliteFile(file);
}

// A copy of `from` (a copy made by copyOf) for one side of a benchmark.
inline db::ConnectionSpec copyOf(const db::ConnectionSpec& from, const QString& side) {
    if (from.engine == db::Engine::PostgreSQL) {
        const QString name = from.database + QStringLiteral("_") + side.toLower();
        PgServer& server = PgServer::instance();
        server.admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        server.admin(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, from.database));
        return server.spec(name);
    }
    QString file = from.dataSource;
    file.insert(file.size() - 3, QLatin1Char('-') + side);
    QFile::remove(file);
    QFile::copy(from.dataSource, file);
    return sqliteFile(file);
}

// The copy of `base` for one side of a benchmark, made at the first ask of the run and
// kept: each side works on its own, so neither finds the other's postings.
inline db::ConnectionSpec sideCopy(const db::ConnectionSpec& base, const char* side) {
    static std::map<std::string, db::ConnectionSpec> made;
    const std::string key =
        (base.database + QLatin1Char('|') + base.dataSource + QLatin1Char('|')).toStdString() + side;
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, copyOf(base, QLatin1String(side))).first;
    return it->second;
}

} // namespace benchsupport
