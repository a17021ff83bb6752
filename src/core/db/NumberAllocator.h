#pragma once
// Next numbers: "the highest existing number plus one" for a series, handed out
// inside the posting's transaction so two users never get the same number and
// the series stays gapless (a rolled-back posting gives its number back).
//
// SQLite: the posting's transaction holds the writer's lock (BEGIN IMMEDIATE).
// PostgreSQL: a transaction-scoped advisory lock per series. The number column
// carries a unique index all the same; a posting that meets a unique violation
// runs again through Database::transact.
#include "db/Database.h"

namespace db {

struct NumberSeries {
    QString table;
    QString column;
    QString prefix;    // "W", "SJ2601" ...; the number follows it
    int width = 0;     // digits after the prefix, zero-padded; 0: a plain integer column
    QString condition; // an extra fixed condition of the series (no user text), optional
    Params conditionParams;
};

class NumberAllocator {
public:
    // The next number of the series (1 when there is none). Must run inside a transaction.
    static qint64 nextValue(Database& db, const NumberSeries& s);
    // The same, written as the series writes it (prefix and padded digits).
    static QString next(Database& db, const NumberSeries& s);
    static QString format(const NumberSeries& s, qint64 n);
    // The number a window shows before saving, without a lock (it may change at the save).
    static QString proposed(Database& db, const NumberSeries& s);

private:
    static qint64 highest(Database& db, const NumberSeries& s);
};

} // namespace db
