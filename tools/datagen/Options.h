#pragma once
// The command line of the data generator.
//
//   rurozi_datagen <target> [--scale N] [--seed N] [--today yyyy-mm-dd]
//                           [--from yyyy-mm-dd] [--to yyyy-mm-dd] [--direct]
//   rurozi_datagen --check <target>
//
// The target is a connection string as path.txt writes it
// ("Provider=PostgreSQL;Host=...") or the file of an SQLite database. The
// dates default to the year before today: from the same day a year earlier to
// yesterday.
#include "db/ConnectionString.h"

#include <QDate>
#include <QStringList>
#include <stdexcept>

namespace datagen {

struct Options {
    double scale = 1.0;
    quint64 seed = 1;
    QDate from; // first day of the generated work
    QDate to;   // last day, inclusive
};

struct CommandLine {
    db::ConnectionSpec target;
    Options options;
    bool help = false;
    bool check = false;  // check the target's figures instead of filling it
    bool direct = false; // on a server: post there statement by statement, not through a scratch file
};

class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& m) : std::runtime_error(m.toStdString()), message_(m) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The arguments after the program name. today stands in for --today when it is
// not given. Throws UsageError naming what is wrong.
CommandLine parseCommandLine(const QStringList& args, const QDate& today);

QString usage();

} // namespace datagen
