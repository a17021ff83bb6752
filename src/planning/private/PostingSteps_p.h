#pragma once
// Private to the planning library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_PLANNING
#error "planning/private/PostingSteps_p.h is private to its library"
#endif
// The steps the work-effort postings share (the planning window's and the sub
// work-effort window's). Each runs inside its caller's transaction.
#include "db/Database.h"
#include "planning/PlanningPostings.h"
#include "planning/TypedFigures.h"
#include "planning/WorkEfforts.h"

namespace planning::steps {

// The figures of a work effort: the box that holds each in the windows, the
// caption a refusal names it by, and how it reads. The planner types the
// quantities to produce; the rest the windows carry from the stored row.
struct Figure {
    const char* box;
    const char* caption;
    double WorkEffortInput::*field;
    bool amount;
    FigureRule rule;
};
inline constexpr FigureRule kTyped{.emptyIsZero = true, .negativeAllowed = false};
inline constexpr FigureRule kCarried{.emptyIsZero = true, .negativeAllowed = true};
inline constexpr Figure kFigures[] = {
    {"TxtQuanToProd", "Quantiy To Produced(Cones)", &WorkEffortInput::cones, false, kTyped},
    {"TxtQuanToProdCH", "Quantiy To Produced (CH)", &WorkEffortInput::cheeses, false, kTyped},
    {"TxtQuanProd", "Quantity Produced (Cones)", &WorkEffortInput::producedCones, false, kCarried},
    {"TxtQuanReject", "Quantity Rejected (Cones)", &WorkEffortInput::rejectedCones, false, kCarried},
    {"TxtQuanProdCH", "Quantiy Produced (CH)", &WorkEffortInput::producedCheeses, false, kCarried},
    {"TxtQuanRejectCH", "Quantiy Rejected (CH)", &WorkEffortInput::rejectedCheeses, false, kCarried},
    {"TxtHours", "TTL Hours Allowed", &WorkEffortInput::hours, false, kCarried},
    {"TxtDollar", "TTL Dollars Allowed", &WorkEffortInput::dollars, true, kCarried},
};
// The figure a box holds, read into the input; FigureRefused names the box.
void readFigure(WorkEffortInput& in, const QString& box, const QString& text);
// Every figure of the input, before anything is posted: FigureRefused for one
// no box could have given (past the range, no figure, below 0 where typed).
void checkFigures(const WorkEffortInput& in);

QVariant orNull(const QString& s);
QVariant dateOrNull(const QDate& d);
QVariant withTime(const QDate& d, const QTime& t);

bool productExists(db::Database& db, const QString& productId);
void requireProduct(db::Database& db, const QString& productId);

// One assignment row per work effort: rewritten when there is one, added otherwise.
void keepAssignment(db::Database& db, const QString& table, const QString& column, const QString& id,
                    const QString& value);

// The id a new work effort is saved under: a proposal, or a typed id taken by
// now, takes the next free number; a typed free "W" id is kept.
QString idForNewWorkEffort(db::Database& db, const WorkEffortInput& in);

// The four stage rows of a new work effort, A to D; `finished` creates them
// with Finish 1, `subWE` marks them SubWE 1.
void insertStages(db::Database& db, const WorkEffortCodes& codes, const WorkEffortInput& in, bool finished,
                  bool subWE);
// The parent's party row ("1", now) and the stages' ("2" to "5", today).
void insertParties(db::Database& db, const WorkEffortCodes& codes, const QDateTime& now);

// Whether a change of a stored work effort writes the parent's column: never
// what the stage reports and the warehouse write there (produced and rejected
// quantities in cones and cheeses, hours, dollars), the description and the
// completion date only where the planner changed what the window showed.
bool changeWrites(const WorkEffortInput& in, const char* column);

// What a stored work effort holds before it is changed.
struct StoredPlan {
    double cones = 0;
    bool open = true;
    QString productId; // of SWorkEffortInventoryProduced, empty without a row
};
// Refused with NotFound when the id has no row. The row is held until the
// posting ends (on a server; SQLite's writer holds the file), so what it read
// is still so when the posting writes.
StoredPlan storedPlan(db::Database& db, const QString& id);
// QuantityInProduce of a change: the stored product gives back the stored
// cones, the new product takes the new cones; nothing for a closed work effort.
void movePlannedStock(db::Database& db, const StoredPlan& stored, const QString& newProduct, double newCones);

} // namespace planning::steps
