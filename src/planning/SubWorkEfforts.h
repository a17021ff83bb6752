#pragma once
// Sub and special work efforts.
//
// A sub work effort is a new parent with its four stages and five party rows,
// every row marked SubWE 1, made from the dyeing stage (dyeing already done,
// winding starts now), from the warehouse (all stages open, dyeing starting on
// the sub work effort's start) or for a change of label (all stages created
// finished, the parent open). The same save changes a
// stored work effort shown in the sub work-effort window. Each posting runs in
// one transaction.
#include "planning/PlanningPostings.h"

namespace planning {

// NewFinishDye of the sub work-effort window.
enum class SubWorkEffortMode { FromDyeing = 0, FromWarehouse = 1, ChangeLabel = 2 };

struct SubWorkEffortInput {
    WorkEffortInput workEffort; // the machine may be empty
    SubWorkEffortMode mode = SubWorkEffortMode::FromWarehouse;
    // Production control (level "1") keeps the inventory assignment and the
    // product link; other levels write the machine link only.
    bool productLinks = true;
    // A change: the work effort as the window read it (another user's change since refuses it).
    std::optional<StoredWorkEffort> asRead;
};

// A new sub work effort. The parent row is written first, then its stages,
// parties, QuantityInProduce, the dyeing steps (from dyeing) and the links.
// The id is checked again inside the transaction: a proposal or a typed id
// taken meanwhile is saved under the next free number. Refused: no id or
// product, an unknown product, an id that is no "W" id, W99999 reached.
WorkEffortSaved createSubWorkEffort(db::Database& db, const SubWorkEffortInput& in, const PlanningUser& user);

// A stored work effort saved again from the sub window: the parent row takes
// the boxes and SubWE 1; the stored product gives back its stored cones and the
// product saved takes the new cones (nothing moves for a closed one); no stage
// or party rows are added. Without product links the stored product stays.
// A dyeing stage that is still to dye moves to the new start with its parent.
// Refused: no id or product, an unknown product, a stage id, no stored row.
void changeSubWorkEffort(db::Database& db, const SubWorkEffortInput& in);

// Marks a work effort special: Khusus 1 and the class on the row and on every
// row that is part of it. Refused with NotFound when the id names no row; with
// the work effort as the window showed it (loadWorkEffort), db::RowChangedMeanwhile
// when another user changed or removed it since.
void markSpecial(db::Database& db, const QString& workEffortId, const QString& kelas,
                 const StoredWorkEffort* asRead = nullptr);

} // namespace planning
