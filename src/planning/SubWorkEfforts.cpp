#include "planning/SubWorkEfforts.h"

#include "masterdata/StockBook.h"
#include "planning/private/PostingSteps_p.h"

namespace planning {

using namespace steps;

namespace {

void checkBoxes(const WorkEffortInput& in) {
    // No machine is needed: a sub work effort may not go through dyeing again.
    if (in.workEffortId.trimmed().isEmpty() || in.productId.trimmed().isEmpty())
        throw PlanningRefused(PlanningRefused::Reason::NoIdOrProduct);
    checkFigures(in);
}

// The parent's columns as the window's boxes give them, in the order of kParentColumns.
const char* const kParentColumns[] = {"SchedStartDate",    "SchedCompDate",
                                      "TTLDollarsAllowed", "TTLHoursAllowed",
                                      "SpecialTerms",      "QtyToProduce",
                                      "QtyProduced",       "QtyRejected",
                                      "QtyToProduceChis",  "QtyProducedCHIS",
                                      "QtyRejectedChis",   "Description",
                                      "CorespondingPoid",  "Material",
                                      "Fastness",          "Oil",
                                      "QtyOrder",          "Piece"};

db::Params parentValues(const WorkEffortInput& in) {
    // The pickers hold days; the parent keeps them at midnight.
    return {withTime(in.schedStart, QTime(0, 0)),
            withTime(in.schedComp, QTime(0, 0)),
            in.dollars,
            in.hours,
            orNull(in.customer.value_or(QString())),
            in.cones,
            in.producedCones,
            in.rejectedCones,
            in.cheeses,
            in.producedCheeses,
            in.rejectedCheeses,
            orNull(in.description),
            orNull(in.poId),
            orNull(in.material),
            orNull(in.fastness),
            orNull(in.oil),
            orNull(in.qtyOrder),
            orNull(in.piece)};
}

void writeLinks(db::Database& db, const QString& id, const SubWorkEffortInput& in) {
    const WorkEffortInput& w = in.workEffort;
    if (in.productLinks) {
        keepAssignment(db, QStringLiteral("SWorkEffortInventoryAssignment"),
                       QStringLiteral("InventoryItemID"), id, w.inventoryItem);
        keepAssignment(db, QStringLiteral("SWorkEffortInventoryProduced"), QStringLiteral("ProductID"), id,
                       w.productId);
    }
    keepAssignment(db, QStringLiteral("SWorkEffortFixedAssetAssignment"), QStringLiteral("FixedAssetID"), id,
                   w.machine);
}

// From dyeing: the dyeing stage is done with the planned quantities and
// registered as handed over; winding starts now.
void startAtWinding(db::Database& db, const WorkEffortCodes& codes, const WorkEffortInput& in,
                    const QDateTime& now) {
    db.exec(QStringLiteral("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?)"),
            {codes.stages[0], now.date()});
    db.exec(
        QStringLiteral("UPDATE SWorkEffort SET Finish = 1, QtyToProduce = ?, QtyProduced = ?, "
                       "QtyToProduceChis = ?, QtyProducedCHIS = ?, SchedCompDate = ? WHERE WorkEffortID = ?"),
        {in.cones, in.cones, in.cheeses, in.cheeses, now, codes.stages[0]});
    db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
            {now, codes.stages[1]});
}

// From the warehouse the lot is dyed again: its dyeing stage starts when the
// sub work effort does, as a planned work effort's does, so the dyeing lists
// and monitors find it. From dyeing and for a change of label nothing is dyed.
void startAtDyeing(db::Database& db, const WorkEffortCodes& codes, const WorkEffortInput& in) {
    db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
            {withTime(in.schedStart, QTime(0, 0)), codes.stages[0]});
}

// A changed start moves a dyeing stage that waits for it: the dyeing lists read
// the stage's own start. Its time of day stays (a planned work effort's dyeing
// starts at its hour). A stage that has no start (nothing is dyed: from dyeing,
// a change of label) or is dyed already keeps what it has, and so does every
// stage when the start box is empty or holds the start it showed (the planning
// window may have moved the stage since).
void moveDyeingStart(db::Database& db, const QString& parent, const WorkEffortInput& in) {
    const QDate start = in.schedStart;
    if (!start.isValid() || !changeWrites(in, "SchedStartDate")) return;
    const QString dyeing = stageId(QLatin1Char('A'), parent);
    const QVariant stored =
        db.value(QStringLiteral("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = ? AND "
                                "COALESCE(Finish, 0) = 0 AND SchedStartDate IS NOT NULL"),
                 {dyeing});
    if (!stored.isValid() || stored.isNull()) return;
    db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
            {QDateTime(start, stored.toDateTime().time()), dyeing});
}

} // namespace

WorkEffortSaved createSubWorkEffort(db::Database& db, const SubWorkEffortInput& in,
                                    const PlanningUser& user) {
    const WorkEffortInput& w = in.workEffort;
    checkBoxes(w);
    return db.transact([&] {
        requireProduct(db, w.productId);
        // Checked here, inside the transaction: the window's proposal may be taken by now.
        const QString id = idForNewWorkEffort(db, w);
        const WorkEffortCodes codes = codesFor(id);

        QString columns = QStringLiteral("WorkEffortID");
        QString marks = QStringLiteral("?");
        for (const char* c : kParentColumns) {
            columns += QStringLiteral(", ") + QLatin1String(c);
            marks += QStringLiteral(", ?");
        }
        db::Params p{id};
        for (const QVariant& v : parentValues(w))
            p.push_back(v);
        db.exec(QStringLiteral("INSERT INTO SWorkEffort (%1, SubWE) VALUES (%2, 1)").arg(columns, marks), p);

        insertStages(db, codes, w, in.mode == SubWorkEffortMode::ChangeLabel, true);
        insertParties(db, codes, user.now);
        masterdata::StockBook(db).workEffortPlanned(w.productId, w.cones);
        if (in.mode == SubWorkEffortMode::FromDyeing) startAtWinding(db, codes, w, user.now);
        if (in.mode == SubWorkEffortMode::FromWarehouse) startAtDyeing(db, codes, w);
        writeLinks(db, id, in);
        return WorkEffortSaved{id, id.compare(w.workEffortId.trimmed(), Qt::CaseInsensitive) != 0};
    });
}

void changeSubWorkEffort(db::Database& db, const SubWorkEffortInput& in) {
    const WorkEffortInput& w = in.workEffort;
    checkBoxes(w);
    const QString id = w.workEffortId.trimmed();
    // A stage shows its parent's product and cones; saving them on the stage
    // would plan the same cones twice.
    if (!isParentId(id)) throw PlanningRefused(PlanningRefused::Reason::NotAParentId, id);
    db.transact([&] {
        if (in.asRead) requireWorkEffortAsRead(db, id, *in.asRead);
        const StoredPlan stored = storedPlan(db, id);
        requireProduct(db, w.productId);
        if (in.productLinks)
            movePlannedStock(db, stored, w.productId, w.cones);
        else if (!stored.productId.isEmpty() && productExists(db, stored.productId))
            // The product link is not this level's to change: its product keeps the plan.
            movePlannedStock(db, stored, stored.productId, w.cones);

        QString sets;
        db::Params p;
        const db::Params values = parentValues(w);
        for (size_t i = 0; i < values.size(); ++i) {
            const char* c = kParentColumns[i];
            if (!changeWrites(w, c) || (!w.customer && qstrcmp(c, "SpecialTerms") == 0)) continue;
            sets += QLatin1String(c) + QStringLiteral(" = ?, ");
            p.push_back(values[i]);
        }
        p.push_back(id);
        db.exec(QStringLiteral("UPDATE SWorkEffort SET %1SubWE = 1 WHERE WorkEffortID = ?").arg(sets), p);
        moveDyeingStart(db, id, w);
        writeLinks(db, id, in);
    });
}

void markSpecial(db::Database& db, const QString& workEffortId, const QString& kelas,
                 const StoredWorkEffort* asRead) {
    const QString id = workEffortId.trimmed();
    db.transact([&] {
        if (asRead) requireWorkEffortAsRead(db, id, *asRead);
        if (!db.value(QStringLiteral("SELECT 1 FROM SWorkEffort WHERE WorkEffortID = ?"), {id}).isValid())
            throw PlanningRefused(PlanningRefused::Reason::NotFound, id);
        db.exec(QStringLiteral("UPDATE SWorkEffort SET Khusus = 1, Kelas = ? WHERE PartOfWorkEffort = ? OR "
                               "WorkEffortID = ?"),
                {orNull(kelas), id, id});
    });
}

} // namespace planning
