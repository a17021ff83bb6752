#pragma once
// Small helpers the receipt and master rules of purchasing share: reading a
// typed quantity strictly, and the column that names one physical row of a
// table without a key of its own (a purchase order may hold one item twice).
#include "db/Database.h"

#include <QString>
#include <optional>

namespace purchasing {

// The box's text as a number ("12", " 2.5 "); nothing for an empty box or a
// text that is not wholly a number ("12 kg", "1,5").
std::optional<double> typedNumber(const QString& text);

// "rowid" on SQLite, "ctid" on PostgreSQL.
QString rowIdentity(const db::Database& db);

} // namespace purchasing
