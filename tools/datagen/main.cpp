// rurozi_datagen: fills a new database with a year of generated work.
#include "Consistency.h"
#include "CopyOver.h"
#include "Generator.h"
#include "Options.h"
#include "Subsystems.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace {
// Flushes at once because a progress line on a terminal ends without a newline, and buffered
// output would otherwise hold it back.
void print(FILE* f, const QString& s) {
    std::fputs(s.toLocal8Bit().constData(), f);
    std::fflush(f);
}
} // namespace

// Returns 0 when the data was made, the help was shown or every checked rule holds, 1 when a rule
// is broken or an error was caught while working, and 2 for a bad command line or a missing SQLite
// file to check.
int main(int argc, char** argv) {
    // Comes before the current date is read below, so that "today" is taken in the pinned zone.
    datagen::pinLocalTimeZone();
    QCoreApplication app(argc, argv);
    datagen::CommandLine cl;
    try {
        cl = datagen::parseCommandLine(QCoreApplication::arguments().mid(1), QDate::currentDate());
    } catch (const datagen::UsageError& e) {
        print(stderr, e.message() + QStringLiteral("\n\n") + datagen::usage());
        return 2;
    }
    if (cl.help) {
        print(stdout, datagen::usage());
        return 0;
    }
    const datagen::Options& o = cl.options;
    try {
        QElapsedTimer timer;
        timer.start();
        if (cl.check) {
            // SQLite can create a missing file when it is opened, so a mistyped path is caught
            // here and not checked as an empty database.
            if (cl.target.engine == db::Engine::SQLite && !QFileInfo::exists(cl.target.dataSource)) {
                print(stderr, QStringLiteral("There is no database %1\n").arg(cl.target.dataSource));
                return 2;
            }
            auto database = db::Database::open(cl.target, QDir::currentPath(), QStringLiteral("datagen"));
            const auto found = datagen::checkConsistency(*database);
            const QStringList rules = datagen::consistencyRules();
            print(stdout, QStringLiteral("Checked %1 rules in %2 s: %3\n")
                              .arg(rules.size())
                              .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1)
                              .arg(found.empty() ? QStringLiteral("all hold")
                                                 : QStringLiteral("%1 do not hold").arg(found.size())));
            if (!found.empty()) print(stdout, datagen::describe(found));
            return found.empty() ? 0 : 1;
        }
        // SQLite creates the database file but not the directories above it.
        if (cl.target.engine == db::Engine::SQLite)
            QDir().mkpath(QFileInfo(cl.target.dataSource).absolutePath());
        auto database = db::Database::open(cl.target, QDir::currentPath(), QStringLiteral("datagen"));
        db::SchemaRegistry schema;
        app::registerAllSchemas(schema);
        // The tables have to exist before either way of generating posts rows to them.
        schema.ensure(*database);
        print(stdout, QStringLiteral("Generating %1 to %2 at scale %3, seed %4\n")
                          .arg(o.from.toString(Qt::ISODate), o.to.toString(Qt::ISODate))
                          .arg(o.scale)
                          .arg(o.seed));
        // Percent per phase: on a terminal one line per phase that counts up,
        // otherwise a line every 10%.
        const bool terminal = ::isatty(::fileno(stdout)) != 0;
        // These three outlive each call of the progress callback, which compares every report with
        // the last one printed.
        QString shownPhase;
        int shown = -1;
        bool lineOpen = false;
        const datagen::Progress progress = [&](const QString& phase, int percent) {
            const int step = terminal ? 1 : 10;
            // Integer division puts percentages into steps: off a terminal, 17 after 12 is dropped
            // (both give 1) and 20 is printed. A new phase always gets through.
            if (phase == shownPhase && percent / step == shown / step && percent != 100) return;
            // The test above lets every 100 pass, so a repeated 100 is stopped here.
            if (phase == shownPhase && percent == shown) return;
            // On a terminal, a phase that stopped short of 100 has left its line open; without
            // this the next phase would write over it.
            if (lineOpen && phase != shownPhase) print(stdout, QStringLiteral("\n"));
            shownPhase = phase;
            shown = percent;
            lineOpen = terminal && percent < 100;
            // The carriage return rewrites the same terminal line, and the fixed width of three
            // keeps a phase's line at one length. The newline comes only once the line is
            // finished.
            print(stdout, QStringLiteral("%1%2 %3%%4")
                              .arg(terminal ? QStringLiteral("\r") : QString(), phase)
                              .arg(percent, 3)
                              .arg(lineOpen ? QString() : QStringLiteral("\n")));
        };
        // On a server every statement is a round trip: the same rules post the
        // work on a scratch file, whose rows then go over many a statement.
        const datagen::Made made = cl.target.engine == db::Engine::SQLite || cl.direct
                                       ? datagen::generate(*database, o, progress)
                                       : datagen::generateByCopy(*database, schema, o, progress);
        // The last phase may also have ended below 100.
        if (lineOpen) print(stdout, QStringLiteral("\n"));
        const double seconds = double(timer.elapsed()) / 1000.0;
        QString size;
        if (cl.target.engine == db::Engine::SQLite) {
            // Must come before the size is read, or rows still in the log would not be counted.
            // Nothing after this may use the database.
            database.reset(); // folds the write-ahead log into the file
            size = QStringLiteral(", %1 MB").arg(double(QFileInfo(cl.target.dataSource).size()) / 1e6, 0, 'f',
                                                 1);
        }
        print(stdout, QStringLiteral("Made:\n") + datagen::describe(made) +
                          QStringLiteral("Time taken: %1 s%2\n").arg(seconds, 0, 'f', 1).arg(size));
        return 0;
    } catch (const db::Error& e) {
        // Handled apart from other exceptions so that the SQL is printed with the message.
        print(stderr, QStringLiteral("Database error: %1\n%2\n").arg(e.message(), e.sql()));
    } catch (const std::exception& e) {
        print(stderr, QString::fromLocal8Bit(e.what()) + QLatin1Char('\n'));
    }
    return 1;
}
