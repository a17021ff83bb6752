#pragma once
// Sees every statement a connection sends to the engine, with its parameters,
// before it runs (transaction control and scripts with none): for measuring
// what a posting costs in round trips and for checking how statements are
// planned. Not for the program's own use.
#include "db/Database.h"

#include <functional>

namespace db {

using StatementObserver = std::function<void(const QString& sql, const Params& params)>;

// Replaces the connection's observer; an empty one stops observing.
void setStatementObserver(const Database& db, StatementObserver f);

} // namespace db
