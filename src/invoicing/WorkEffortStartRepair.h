#pragma once
// Moving the planned start of work efforts to a new day, each keeping its
// time of day.
#include "db/Database.h"
#include "db/RowAsRead.h"

#include <QDate>
#include <functional>

namespace invoicing {

// The work efforts planned to start on the days [from, to], by number.
db::Result plannedWorkEfforts(db::Database& db, const QDate& from, const QDate& to);

// SchedStartDate of each listed work effort (rows of WorkEffortID and
// SchedStartDate as the list read them) := `day` at its own time of day
// (midnight when it had no start). One transaction; `progress` is called after
// each row. Returns the number rewritten. A work effort whose start another user
// changed, or that went, since the list was read moves nothing at all: throws
// db::RowChangedMeanwhile.
int moveStartDates(db::Database& db, const db::Result& listed, const QDate& day,
                   const std::function<void(int)>& progress = {});

} // namespace invoicing
