#pragma once
// The laboratory's work lists: open matching requests, fastness and oil checks
// not yet done. Each line starts with the item's id, so the list hands the id on.
#include "db/Database.h"

#include <QLocale>
#include <QStringList>

namespace lab {

enum class OutstandingKind { None, Matching, Fastness, Oil };
// "Matching", "Fastness", "OIL", exactly as written; anything else is None.
OutstandingKind outstandingKind(const QString& osType);

// One line per open item, oldest first: id, Tab, a detail, two Tabs, a
// detail, two Tabs, who asked (requests: kind, colour, customer; fastness:
// RC, value, operator; oil: request time, thread weight, division).
QStringList outstandingLines(db::Database& db, OutstandingKind kind, const QLocale& locale = QLocale());

enum class SearchBy { Jenis, Perusahaan };
// The open requests whose kind or customer holds the typed text anywhere; the
// text is matched as typed, % and _ included.
QStringList searchRequests(db::Database& db, SearchBy by, const QString& text,
                           const QLocale& locale = QLocale());

// The id at the start of a list line: 10 characters for a request, 14 for a check.
QString idOfLine(OutstandingKind kind, const QString& line);

// The four values of a list line (the id, the two details, who asked), as the
// list shows them in columns of their own.
QStringList valuesOfLine(const QString& line);

} // namespace lab
