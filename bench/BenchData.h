#pragma once
// Generated data for the benchmarks, made once and kept beside the build
// (<build>/bench-data/scale<N>.db) for every benchmark that needs it. A file is
// made again only when it is missing or the generator's version changed, so a
// run of all benchmarks pays for the ten-year data once.
//
// Scale N is N years of work ending 2026-12-31 (at least one year), seed 1:
// scale 1 is a year (20,000 orders), scale 10 ten years (200,000 orders).
#include "Generator.h"
#include "Subsystems.h"
#include "db/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cmath>
#include <cstdio>
#include <memory>

namespace benchsupport {

inline db::ConnectionSpec sqliteFile(const QString& file) {
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = file;
    return spec;
}

// The file of the generated data at `scale`; made first when needed.
inline QString generatedFile(double scale) {
    datagen::pinLocalTimeZone();
    const QString dir = qEnvironmentVariable(
        "RUROZI_BENCH_DATA", QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("../bench-data"));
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
    QElapsedTimer t;
    t.start();
    {
        auto d = db::Database::open(sqliteFile(part), {}, QStringLiteral("bench_gen_%1").arg(scale));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*d);
        datagen::Options o;
        o.scale = scale;
        o.seed = 1;
        o.to = QDate(2026, 12, 31);
        o.from = o.to.addYears(-std::max(1, int(std::lround(scale)))).addDays(1);
        int last = -1;
        const datagen::Made made = datagen::generate(*d, o, [&](const QString& phase, int percent) {
            if (percent / 10 == last / 10 && percent != 100) return;
            last = percent;
            std::fprintf(stderr, "  %s %d%%\n", qPrintable(phase), percent);
        });
        std::fprintf(stderr, "%s  in %.0f s\n", qPrintable(datagen::describe(made)), t.elapsed() / 1000.0);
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

// A connection to the kept generated data at `scale`.
inline std::unique_ptr<db::Database> openGenerated(double scale, const QString& connectionName) {
    return openWithSchema(generatedFile(scale), connectionName);
}

} // namespace benchsupport
