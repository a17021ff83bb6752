/*
 * Fills a target database by way of an SQLite scratch file. generateByCopy checks the target,
 * builds the schema in the scratch file, lets generate() post everything there, then hands both
 * databases to copyRows. That counts the rows first, so progress can be a share of the whole, and
 * then replaces the target's rows table by table with multi-row inserts. The target must already
 * have its tables, since those it lacks are skipped.
 */
#include "CopyOver.h"

#include "db/ConnectionString.h"

#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>

namespace datagen {

namespace {

// About this many values a statement: large enough that the round trips do not
// count, well under the servers' limits on bound parameters.
constexpr int kValuesPerStatement = 20000;

} // namespace

void copyRows(db::Database& source, db::Database& target, const Progress& progress) {
    const QString phase = QStringLiteral("Copying");
    const db::Result tables = source.query(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    QStringList names;
    qint64 total = 0, done = 0;
    std::vector<qint64> counts;
    for (int ti = 0; ti < tables.size(); ++ti) {
        const QString table = tables.at(ti, 0).toString();
        if (!target.tableExists(table)) continue; // a scratch table of the source's own
        // The names are the schema's own, never user text.
        names << table;
        // Stays index for index with names, as the copy loop looks counts up by the table's
        // position.
        counts.push_back(source.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong());
        total += counts.back();
    }
    // No percentage equals -1, so the first call reports even 0.
    int shown = -1;
    const auto say = [&] {
        if (!progress) return;
        // With no rows at all the work counts as finished, which also avoids dividing by zero.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent == shown) return;
        shown = percent;
        progress(phase, percent);
    };
    say();
    target.transact([&] {
        for (int ti = 0; ti < names.size(); ++ti) {
            const QString& table = names.at(ti);
            // Comes before the empty check, so seeded rows also go from tables that are empty in
            // the source.
            target.exec(QStringLiteral("DELETE FROM %1").arg(table));
            if (counts[size_t(ti)] == 0) continue;
            db::Cursor c = source.cursor(QStringLiteral("SELECT * FROM %1").arg(table));
            const int n = c.columnCount();
            if (n == 0) continue;
            const QString one = QStringLiteral("(") +
                                QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")) +
                                QStringLiteral(")");
            // Naming the columns in the cursor's order keeps values matched even if the target
            // declares them in another order.
            const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                     .arg(table, c.columns().join(QStringLiteral(", ")));
            // Rows per statement: 12 columns give 20000 / 12 = 1666 rows, or 19992 values. The
            // minimum of 1 keeps a very wide table from getting a chunk of 0.
            const int chunk = std::max(1, kValuesPerStatement / n);
            const QString full = head + QStringList(chunk, one).join(QStringLiteral(", "));
            db::Params params;
            params.reserve(size_t(chunk * n));
            int inChunk = 0;
            const auto flush = [&] {
                // Happens when the row count is an exact multiple of chunk; an INSERT without any
                // row would be invalid SQL.
                if (inChunk == 0) return;
                // The full-size statement is the same text every time: prepared once.
                target.exec(inChunk == chunk ? full
                                             : head + QStringList(inChunk, one).join(QStringLiteral(", ")),
                            params);
                done += inChunk;
                params.clear();
                inChunk = 0;
                say();
            };
            while (c.next()) {
                for (int col = 0; col < n; ++col)
                    params.push_back(c.value(col));
                if (++inChunk == chunk) flush();
            }
            // Sends the last, partly filled chunk.
            flush();
        }
        if (target.isPostgreSQL()) {
            // Identity columns count on from the highest copied key (SQLite's do by themselves).
            const db::Result ids = target.query(QStringLiteral(
                "SELECT table_name, column_name FROM information_schema.columns WHERE table_schema = "
                "current_schema() AND (is_identity = 'YES' OR column_default LIKE 'nextval%')"));
            // With false, setval makes the given number the next one handed out: a highest key of
            // 41 leads to 42, an empty table to 1.
            for (int i = 0; i < ids.size(); ++i)
                target.value(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                            "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                                 .arg(ids.at(i, 0).toString(), ids.at(i, 1).toString()),
                             {ids.at(i, 0), ids.at(i, 1)});
        }
    });
    // The planner's statistics of the new rows, before anybody plans on them.
    if (target.isPostgreSQL() && !names.isEmpty())
        target.execScript(QStringLiteral("ANALYZE ") + names.join(QStringLiteral(", ")));
    // Ends at 100 even if the rows read differ from the earlier counts; say() stays silent if 100
    // was already shown.
    done = total;
    say();
}

Made generateByCopy(db::Database& target, const db::SchemaRegistry& schema, const Options& options,
                    const Progress& progress) {
    // Has to come first, because copyRows deletes what the target's tables hold.
    refuseFilledDatabase(target);
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw std::runtime_error("No scratch folder for the generated data: " +
                                 scratch.errorString().toStdString());
    db::ConnectionSpec file;
    file.engine = db::Engine::SQLite;
    file.dataSource = scratch.filePath(QStringLiteral("generated.db"));
    Made made;
    {
        // The inner block ends the scratch connection's scope before the temporary folder is
        // removed on return.
        auto source = db::Database::open(file, {}, QStringLiteral("datagen_scratch"));
        schema.ensure(*source);
        made = generate(*source, options, progress);
        copyRows(*source, target, progress);
    }
    return made;
}

} // namespace datagen
