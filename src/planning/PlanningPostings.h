#pragma once
// The postings of the planning window: creating a work effort (the parent, its
// four stages, their party rows, the product, inventory and machine
// assignments, QuantityInProduce and the dyeing stage's start), changing a
// stored one, and the lot out. Each runs in one transaction: all of it is
// written or none of it.
#include "db/Database.h"

#include <QDateTime>
#include <optional>
#include <stdexcept>
#include <vector>

namespace planning {

// A posting refused for a reason the user is told about; nothing was written.
class PlanningRefused : public std::runtime_error {
public:
    enum class Reason {
        NoMachine,      // the machine box is empty
        NoIdOrProduct,  // the id or the product box is empty
        UnknownProduct, // the product names no SProduct row
        NotAParentId,   // not "W" and five digits (a stage is changed through its parent)
        NumbersUsedUp,  // W99999 exists
        NotFound,       // no stored work effort of that id
        AlreadyClosed,  // cancelled or finished: the lot out was done or the job closed
        NoDates,        // a schedule date is empty: dyeing control lists a job by them
    };
    PlanningRefused(Reason r, QString detail = {})
        : std::runtime_error("planning posting refused"), reason_(r), detail_(std::move(detail)) {}
    Reason reason() const { return reason_; }
    // The message the window shows.
    QString message() const;

private:
    Reason reason_;
    QString detail_;
};

// Who posts and when; the user ID is stored in upper case.
struct PlanningUser {
    QString userId;
    QDateTime now;
};

// A work effort as the planning window's boxes give it.
struct WorkEffortInput {
    QString workEffortId;
    // The id is the window's proposal: the creation takes the next free number
    // at the save (another planner may have saved the proposed one first).
    bool proposal = false;
    QString poId;
    QString description;
    QString productId;
    QString machine;       // FixedAssetID
    QString inventoryItem; // InventoryItemID, may be empty
    double cones = 0;      // QtyToProduce
    double cheeses = 0;    // QtyToProduceChis, Ch of the stages
    double producedCones = 0, rejectedCones = 0;
    double producedCheeses = 0, rejectedCheeses = 0;
    double dollars = 0, hours = 0;
    QString qtyOrder; // stored as typed
    QString piece;    // the unit of the order quantity
    QString material, fastness, oil;
    QDate schedStart, schedComp; // a null date is stored as no date
    QTime startTime{9, 0};       // the dyeing start, added to the dates
    // SpecialTerms: the customer ("status-code") of a PO picked in the window.
    // Unset: creation stores none, a change keeps the stored one.
    std::optional<QString> customer;
    // The description and the dates as the window showed them: a change writes
    // each only where the planner changed it. Unset, as given.
    std::optional<QString> shownDescription;
    std::optional<QDate> shownSchedStart, shownSchedComp;
    // The cheeses and the dyeing start time as the window showed them: the
    // stages take the cheeses, and the dyeing stage its start, only where the
    // planner changed them. Unset, as given.
    std::optional<double> shownCheeses;
    std::optional<QTime> shownStartTime;
};

struct WorkEffortSaved {
    QString workEffortId; // the id it was saved under
    bool renumbered = false;
};

// A new work effort. A proposal, or a typed id that is taken by now, is saved
// under the next free number; a typed free "W" id is kept (the dyeing-lot
// import brings its own numbers). Refused: no machine, no id or product, a
// schedule date missing, an unknown product, an id that is no "W" id, W99999
// reached; FigureRefused (TypedFigures.h) for a figure no box could hold.
WorkEffortSaved createWorkEffort(db::Database& db, const WorkEffortInput& in, const PlanningUser& user);

// A stored work effort changed. QuantityInProduce: the stored product gives
// back the stored cones and the new product takes the new cones (nothing moves
// for a cancelled or closed work effort, which no longer counts as planned).
// The four stages take the cheeses and the dyeing stage the start where the
// planner changed them (another user's repair of the start stays). What the
// stage reports and the warehouse write on the parent (produced and rejected
// quantities, hours, dollars) is never written by a change, and the
// description and completion date only where the planner changed them.
// With the work effort as the window read it (loadWorkEffort): refused with
// db::RowChangedMeanwhile when another user changed or removed it since, or
// changed a stage's column this change writes.
struct StoredWorkEffort;
void changeWorkEffort(db::Database& db, const WorkEffortInput& in, const StoredWorkEffort* asRead = nullptr);

// Cancels a stored, open parent: the parent and every row that is part of it
// get Finish 1, "LOT OUT / CANCEL", today's date and the user; the stored
// product gives back the stored cones. Refused when the id names no stored
// parent or the work effort is cancelled or finished already.
void lotOut(db::Database& db, const QString& workEffortId, const PlanningUser& user);

// ---- Loading ------------------------------------------------------------------

// A stored row and its assignments, as the window shows it. Values are null
// where the column is empty; the assignments are unset without a row.
struct StoredWorkEffort {
    QString workEffortId;
    QString partOf;
    int finish = 0;
    QVariant name, fixedAssetRepaired, description, specialTerms, poId, material, fastness, oil, qtyOrder,
        piece;
    QVariant schedStart, schedComp;
    QVariant dollars, hours;
    QVariant cones, producedCones, rejectedCones, cheeses, producedCheeses, rejectedCheeses;
    std::optional<QString> inventoryItem, productId, machine;
    // A stage row shows its parent's product and quantities.
    std::optional<QString> parentProductId;
    QVariant parentCones, parentCheeses;
    // A parent's stages, by id: what a change writes on them (the dyeing
    // start, the cheeses), compared only where it writes them, so a stage's
    // own changes meanwhile do not refuse the planner's save.
    struct Stage {
        QString id;
        QVariant schedStart, ch, cheeses;
        bool operator==(const Stage&) const = default;
    };
    std::vector<Stage> stages;
    bool operator==(const StoredWorkEffort&) const = default;
};
std::optional<StoredWorkEffort> loadWorkEffort(db::Database& db, const QString& workEffortId);
// Inside a change's transaction: the work effort (its row, parent figures and
// links; not its stages) as the window read it, else db::RowChangedMeanwhile.
void requireWorkEffortAsRead(db::Database& db, const QString& id, const StoredWorkEffort& asRead);

bool isParentId(const QString& id);

} // namespace planning
