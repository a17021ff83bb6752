#pragma once
// Numbers of the sales orders. Each is taken inside the posting that writes it
// (the highest existing number plus one, under the allocator's lock), so two
// users saving at once never get the same number.
#include "db/Database.h"
#include "db/NumberAllocator.h"

#include <QDate>

namespace sales {

// "EXP/" for production control (level 1 read as a number), "SO/" for everyone else.
QString salesOrderPrefix(const QString& divisionLevel);
// The day's series: prefix, yymmdd, "-" and a three-digit counter; 999 a day.
db::NumberSeries salesOrderSeries(const QString& divisionLevel, const QDate& day);
// The number a new order window shows (no lock; the save may take a later one).
QString proposedSalesOrderNumber(db::Database& db, const QString& divisionLevel, const QDate& day);
// The number of the order being saved; inside the posting. Throws when the day's
// numbers are used up.
QString nextSalesOrderNumber(db::Database& db, const QString& divisionLevel, const QDate& day);

// The link row of a header save: 1 + the highest OrgID, 0 for the first row.
qint64 nextOrgId(db::Database& db);
// The same on another link table of the same columns (a fixed name, never user text).
qint64 nextOrgId(db::Database& db, const QString& table);

// The number of a new order line (its ProductFeatureId): the AutoNum counter
// plus one, stored back, and never one that a line already carries. Inside the
// posting.
qint64 nextOrderLineNumber(db::Database& db);
// PostgreSQL: gives the line `orderItemSeqId` (inserted without a number) the
// next line number, in one statement that also counts it on; returns it.
qint64 numberOrderLineLast(db::Database& db, qint64 orderItemSeqId);

} // namespace sales
