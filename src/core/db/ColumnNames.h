#pragma once
// The names of a query's columns as its SQL text spells them. SQLite names a
// column as the statement writes it; PostgreSQL folds every unquoted name to
// lower case and names an expression after its function ("sum", "?column?").
// Grids head their columns with these names, so a clerk would see other
// headings on the server: the server's names are given back their spelling.
#include <QString>
#include <QStringList>

namespace db {

// The name SQLite gives each column of the statement's (first) select list
// (sqlite3_column_name): an alias; for a column of a table, view or subquery,
// its name there; else the expression as written. Empty when the text does not
// say (no select list, a "*" of a table not remembered).
QStringList writtenColumnNames(const QString& sql);

// The engine's names of the statement's columns, each as SQLite gives it
// (writtenColumnNames) where that is the engine's name in other letters or the
// engine made its name up for an expression; else the engine's name as a table
// of the statement declares it, else as the text writes it. A name the engine
// gave a column stays that column's name; one it kept in capitals (quoted) stays.
QStringList spelledAsWritten(const QString& sql, const QStringList& engineNames);

// A table's (or view's) columns in order, as it declares them: SQLite names a
// column a statement takes from a table, and every column of a "*", as the
// table declares it. Process-wide: every schema that is ensured adds its own.
void rememberTable(const QString& table, const QStringList& columns);
// A view's columns, as SQLite names those of the view made of `sql`.
void rememberView(const QString& view, const QString& sql);

} // namespace db
