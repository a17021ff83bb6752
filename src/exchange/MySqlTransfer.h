#pragma once
// The copies into the MySQL database (the named connection "MySQL" of
// rurozi.ini): active customers into member, open order lines into os, the
// order lines of one order day into po, the D.O lines printed on one day into
// del. Each copy empties its table and fills it again in one transaction, so a
// reader sees the old rows or the new ones; a row the table refuses is left out
// and reported.
#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace exchange {

inline const QString kMySqlConnection = QStringLiteral("MySQL");

enum class MySqlCopy { Customers, Outstanding, Orders, Deliveries };

// Rows the copy would send; day is the order day (Orders) or print day (Deliveries).
int mySqlSourceRows(db::Database& main, MySqlCopy copy, const QDate& day);

struct MySqlCopyResult {
    int copied = 0;
    QStringList refused; // one text per row the table refused
};
// now: the copy time written on every row.
MySqlCopyResult copyToMySql(db::Database& main, db::Database& mysql, MySqlCopy copy, const QDate& day,
                            const QDateTime& now, const std::function<void(int, int)>& progress = {});

} // namespace exchange
