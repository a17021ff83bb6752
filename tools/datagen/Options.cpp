/*
 * Turns the program's arguments into one checked CommandLine, or throws UsageError with the
 * message to show. A single pass sets the flags and options and keeps the target as plain text.
 * Only then is the target parsed and are missing dates worked out, so options and target may come
 * in any order. Until then the dates sit in local variables, where an invalid QDate means not
 * given.
 */
#include "Options.h"

#include "db/Error.h"

#include <QDir>
#include <cmath>

namespace datagen {

namespace {

// Never returns an invalid date: parseCommandLine reads an invalid one as not given, so a mistyped
// day such as 2024-02-30 would silently turn into the default.
QDate parseDate(const QString& option, const QString& text) {
    const QDate d = QDate::fromString(text, Qt::ISODate);
    if (!d.isValid())
        throw UsageError(QStringLiteral("%1 wants a date as yyyy-mm-dd, not \"%2\"").arg(option, text));
    return d;
}

db::ConnectionSpec parseTarget(const QString& text) {
    // An equals sign alone tells a connection string from a file name. Other text is an SQLite
    // path, made absolute here so that a later change of directory does not move it.
    if (text.contains(QLatin1Char('='))) {
        try {
            return db::parseConnectionString(text);
        } catch (const db::Error& e) {
            throw UsageError(e.message());
        }
    }
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = QDir::current().absoluteFilePath(text);
    return spec;
}

} // namespace

CommandLine parseCommandLine(const QStringList& args, const QDate& today) {
    CommandLine cl;
    QString target;
    QDate now = today, from, to;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Returns before the target is asked for, so --help works alone; arguments after it
            // are not read.
            cl.help = true;
            return cl;
        }
        if (a == QLatin1String("--check")) {
            cl.check = true;
            continue;
        }
        if (a == QLatin1String("--direct")) {
            cl.direct = true;
            continue;
        }
        if (!a.startsWith(QLatin1String("--"))) {
            if (!target.isEmpty()) throw UsageError(QStringLiteral("One target only: \"%1\"").arg(a));
            target = a;
            continue;
        }
        if (i + 1 >= args.size()) throw UsageError(QStringLiteral("%1 wants a value").arg(a));
        // The next argument is taken as the value whatever it looks like: after --seed, --direct
        // is a bad number and not a flag.
        const QString v = args.at(++i);
        bool ok = false;
        if (a == QLatin1String("--scale")) {
            cl.options.scale = v.toDouble(&ok);
            if (!ok || !std::isfinite(cl.options.scale) || cl.options.scale <= 0)
                throw UsageError(QStringLiteral("--scale wants a number above 0, not \"%1\"").arg(v));
        } else if (a == QLatin1String("--seed")) {
            cl.options.seed = v.toULongLong(&ok);
            if (!ok) throw UsageError(QStringLiteral("--seed wants a whole number, not \"%1\"").arg(v));
        } else if (a == QLatin1String("--today")) {
            now = parseDate(a, v);
        } else if (a == QLatin1String("--from")) {
            from = parseDate(a, v);
        } else if (a == QLatin1String("--to")) {
            to = parseDate(a, v);
        } else {
            throw UsageError(QStringLiteral("Unknown option %1").arg(a));
        }
    }
    if (target.isEmpty()) throw UsageError(QStringLiteral("No target database given"));
    cl.target = parseTarget(target);
    // With neither date given and a today of 2024-07-01, to becomes 2024-06-30 and from
    // 2023-07-01. --from 2023-03-01 alone gives a to of 2024-02-29. to must be settled first,
    // since a missing from is counted back from it.
    if (!to.isValid()) to = from.isValid() ? from.addYears(1).addDays(-1) : now.addDays(-1);
    if (!from.isValid()) from = to.addYears(-1).addDays(1);
    if (from > to) throw UsageError(QStringLiteral("--from is after --to"));
    cl.options.from = from;
    cl.options.to = to;
    return cl;
}

QString usage() {
    return QStringLiteral(
        "Usage: rurozi_datagen <target> [--scale N] [--seed N] [--today yyyy-mm-dd]\n"
        "                      [--from yyyy-mm-dd] [--to yyyy-mm-dd] [--direct]\n"
        "       rurozi_datagen --check <target>\n"
        "Fills a new database with a year of orders, work efforts, delivery orders and invoices.\n"
        "With --check it fills nothing: it checks that the stock, order, D.O, invoice and work-effort\n"
        "figures of the database agree with their rows, lists each rule that does not hold and\n"
        "exits with 1 when one does not.\n"
        "  target   an SQLite file, or a connection string such as\n"
        "           \"Provider=PostgreSQL;Host=...;Port=...;Database=...;User ID=...\"\n"
        "  --scale  volumes relative to one year of work (default 1; 0.01 for a small sample)\n"
        "  --seed   the pseudo-random seed: the same seed and dates give the same data (default 1)\n"
        "  --today  the day the dates count back from (default: the computer's date)\n"
        "  --from, --to  the days of the generated work (default: the year before today)\n"
        "  --direct the target is a server: post there statement by statement (a round trip each)\n"
        "           instead of on a scratch SQLite file whose rows are then copied over\n");
}

} // namespace datagen
