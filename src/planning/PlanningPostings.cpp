/*
 * Posts work efforts: a parent row in SWorkEffort with its four stage rows, the assignments to an
 * item, a product and a machine, and the planned quantity in the stock book. Creating, changing
 * and closing each do their writes in one transaction, so the rows and the stock move together or
 * not at all. Changing and closing first lock and read the stored plan, because the stock is
 * corrected from stored figures rather than from the boxes. loadWorkEffort supplies the snapshot
 * that a later change compares with the table. Broken rules leave as PlanningRefused, which aborts
 * the posting.
 */
#include "planning/PlanningPostings.h"
#include "db/RowAsRead.h"

#include "masterdata/StockBook.h"
#include "planning/WorkEfforts.h"
#include "planning/private/PostingSteps_p.h"

#include <QRegularExpression>

namespace planning {

QString PlanningRefused::message() const {
    switch (reason_) {
    case Reason::NoMachine:
        return QStringLiteral("You must fill Machine number");
    case Reason::NoIdOrProduct:
        return QStringLiteral("You must fill WorkEffort ID and Product ID");
    case Reason::UnknownProduct:
        return QStringLiteral("Product %1 is not in the product list. Nothing was saved.").arg(detail_);
    case Reason::NotAParentId:
        return QStringLiteral("%1 is not a work effort number (W and five digits); a stage is changed "
                              "through its work effort. Nothing was saved.")
            .arg(detail_);
    case Reason::NumbersUsedUp:
        return QStringLiteral("The work effort numbers are used up (W99999 exists). Nothing was saved.");
    case Reason::NotFound:
        return QStringLiteral("Work effort %1 is not saved yet.").arg(detail_);
    case Reason::AlreadyClosed:
        return QStringLiteral("Work effort %1 is cancelled or finished already.").arg(detail_);
    case Reason::NoDates:
        return QStringLiteral("You must fill Sched Start Date and Sched Comp Date. Nothing was saved.");
    }
    // Reached only with a value outside the cases above. As the switch has no default, a compiler
    // can warn when a new Reason has no text.
    return {};
}

// W00012 and w00012 pass; W123, W000123 and A00012 do not. Blanks are not skipped, so callers trim
// the id first.
bool isParentId(const QString& id) {
    static const QRegularExpression re(QStringLiteral("^W\\d{5}$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(id).hasMatch();
}

namespace steps {

// An empty box is stored as NULL, not as an empty text.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// A missing time counts as midnight: 5 March without a time gives 5 March 00:00. A missing date
// gives NULL whatever the time is.
QVariant withTime(const QDate& d, const QTime& t) {
    return d.isValid() ? QVariant(QDateTime(d, t.isValid() ? t : QTime(0, 0))) : QVariant();
}

bool productExists(db::Database& db, const QString& productId) {
    return db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {productId}).isValid();
}

// Called inside the posting's transaction, so an unknown product also undoes what was written
// before it.
void requireProduct(db::Database& db, const QString& productId) {
    if (!productExists(db, productId))
        throw PlanningRefused(PlanningRefused::Reason::UnknownProduct, productId);
}

// Updates first and inserts only when no row was there, so the same call serves a new and a stored
// work effort. The table and column names become part of the SQL text and must be fixed names from
// the code; only the id and the value are bound.
void keepAssignment(db::Database& db, const QString& table, const QString& column, const QString& id,
                    const QString& value) {
    if (db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE WorkEffortID = ?").arg(table, column),
                {value, id}) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (WorkEffortID, %2) VALUES (?, ?)").arg(table, column),
                {id, value});
}

// A proposal takes the next number of the series, whatever the box holds. A typed number is kept
// when it is free; when it is taken, the next number is used instead, and createWorkEffort reports
// the difference to its caller.
QString idForNewWorkEffort(db::Database& db, const WorkEffortInput& in) {
    const QString typed = in.workEffortId.trimmed().toUpper();
    if (!in.proposal) {
        if (!isParentId(typed)) throw PlanningRefused(PlanningRefused::Reason::NotAParentId, typed);
        const WorkEffortCodes c = codesFor(typed);
        // The four stage ids are looked up as well: a stage row left under a free parent number
        // would otherwise collide with the rows that insertStages adds.
        const bool taken =
            db.value(QStringLiteral("SELECT 1 FROM SWorkEffort WHERE WorkEffortID IN (?, ?, ?, ?, ?)"),
                     {c.parent, c.stages[0], c.stages[1], c.stages[2], c.stages[3]})
                .isValid();
        if (!taken) return typed;
    }
    // The series ends at W99999: one keyed look-up, not a second scan of the series.
    if (db.value(QStringLiteral("SELECT 1 FROM SWorkEffort WHERE WorkEffortID = ?"), {parentId(99999)})
            .isValid())
        throw PlanningRefused(PlanningRefused::Reason::NumbersUsedUp);
    return nextWorkEffortCodes(db).parent;
}

// The cheeses go into both Ch and QtyToProduceChis, which changeWorkEffort also keeps equal. With
// subWE false, QtyOrder and SubWE are stored as NULL. This insert does not fill SchedStartDate;
// handOverToDyeing sets it for the A stage afterwards.
void insertStages(db::Database& db, const WorkEffortCodes& codes, const WorkEffortInput& in, bool finished,
                  bool subWE) {
    for (const QString& stage : codes.stages)
        db.exec(QStringLiteral("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, CorespondingPoid, "
                               "Startdate, CompleteDate, Ch, QtyToProduceChis, QtyOrder, SubWE, Finish) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {stage, codes.parent, orNull(in.poId), dateOrNull(in.schedStart), dateOrNull(in.schedComp),
                 in.cheeses, in.cheeses, subWE ? orNull(in.qtyOrder) : QVariant(),
                 subWE ? QVariant(1) : QVariant(), finished ? 1 : 0});
}

void insertParties(db::Database& db, const WorkEffortCodes& codes, const QDateTime& now) {
    const QString partySql = QStringLiteral(
        "INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID, FromDate) VALUES (?, ?, ?)");
    db.exec(partySql, {codes.parent, stagePartyId(QLatin1Char('W')), now});
    // The parent's assignment keeps the time of the save, while those of the stages start at
    // midnight of that day. The first letter of a stage id selects its party.
    const QDateTime day(now.date(), QTime(0, 0));
    for (const QString& stage : codes.stages)
        db.exec(partySql, {stage, stagePartyId(stage.at(0)), day});
}

// Tells whether a change writes the column. A box that still holds the value shown to the user is
// left out, so an untouched box does not overwrite a newer stored value. With no shown value to
// compare, the column is written: cheeses shown as 40 and still 40 are skipped, 45 is written, and
// so is 40 when nothing was recorded as shown.
bool changeWrites(const WorkEffortInput& in, const char* column) {
    static const char* const stageOwned[] = {"QtyProduced",     "QtyRejected",       "QtyProducedCHIS",
                                             "QtyRejectedChis", "TTLDollarsAllowed", "TTLHoursAllowed"};
    // These columns are turned down before any comparison, so a change leaves them as stored even
    // if a caller asks for them.
    for (const char* c : stageOwned)
        if (qstrcmp(c, column) == 0) return false;
    if (qstrcmp(column, "Description") == 0)
        return !in.shownDescription || *in.shownDescription != in.description;
    // Date and time share this column, so moving only the time from 07:00 to 08:00 counts as a
    // change too.
    if (qstrcmp(column, "SchedStartDate") == 0)
        return !in.shownSchedStart || *in.shownSchedStart != in.schedStart ||
               (in.shownStartTime && *in.shownStartTime != in.startTime);
    if (qstrcmp(column, "QtyToProduceChis") == 0) return !in.shownCheeses || *in.shownCheeses != in.cheeses;
    if (qstrcmp(column, "SchedCompDate") == 0)
        return !in.shownSchedComp || *in.shownSchedComp != in.schedComp;
    // A column without a rule above is written on each change.
    return true;
}

// Call it inside a transaction and before any update of the row: the lock keeps the figures valid
// until the end, and a later read would return the new quantity instead of the one the stock was
// planned with.
StoredPlan storedPlan(db::Database& db, const QString& id) {
    db::lockForChange(db, QStringLiteral("SWorkEffort"), QStringLiteral("WorkEffortID"), id);
    const db::Result stored =
        db.query(QStringLiteral("SELECT QtyToProduce, Finish FROM SWorkEffort WHERE WorkEffortID = ?"), {id});
    if (stored.empty()) throw PlanningRefused(PlanningRefused::Reason::NotFound, id);
    StoredPlan p;
    p.cones = stored.at(0, 0).toDouble();
    // A NULL Finish converts to 0 and so counts as open, as it does in the guard of lotOut.
    p.open = stored.at(0, 1).toInt() == 0;
    // Without an assignment row the product id stays empty, which movePlannedStock and lotOut both
    // check for.
    p.productId =
        db.value(QStringLiteral("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
                 {id})
            .toString();
    return p;
}

// Replaces the stored plan in the stock book with the new one. With 100 cones of a product stored
// and 120 in the boxes, the book gets both figures and can work out the difference, also when the
// product itself changes.
void movePlannedStock(db::Database& db, const StoredPlan& stored, const QString& newProduct,
                      double newCones) {
    // A closed work effort had its plan withdrawn by lotOut, so changing its row must leave the
    // stock alone.
    if (!stored.open) return;
    // The stored product and quantity, not what the boxes showed: another
    // save in between must not be counted twice.
    masterdata::StockBook book(db);
    // If the stored product is empty or no longer listed, there is no old plan to take back, and
    // the new one is entered on its own.
    if (stored.productId.isEmpty() || !productExists(db, stored.productId))
        book.workEffortPlanned(newProduct, newCones);
    else
        book.workEffortChanged(stored.productId, stored.cones, newProduct, newCones);
}

// Finds the box in kFigures and stores the number through the member pointer of its entry. The
// entry also decides between amount and quantity and gives the rule to read by. A box that is not
// in the table leaves the input as it was.
void readFigure(WorkEffortInput& in, const QString& box, const QString& text) {
    for (const Figure& f : kFigures)
        if (box == QLatin1String(f.box)) {
            const QString caption = QString::fromLatin1(f.caption);
            in.*f.field =
                f.amount ? amountIn(text, caption, f.rule, box) : quantityIn(text, caption, f.rule, box);
            return;
        }
}

// Goes through the same table as readFigure, so a figure added there is both read and checked. It
// tests the numbers themselves, which covers input that was filled in without readFigure.
void checkFigures(const WorkEffortInput& in) {
    for (const Figure& f : kFigures) {
        const QString caption = QString::fromLatin1(f.caption);
        if (f.amount)
            checkAmount(in.*f.field, caption, f.rule);
        else
            checkQuantity(in.*f.field, caption, f.rule);
    }
}

} // namespace steps

namespace {

using namespace steps;

// Runs before the transaction starts, so a refusal here costs no database work. The first rule
// broken decides the message: machine, then ids, then dates, then figures.
void checkBoxes(const WorkEffortInput& in) {
    if (in.machine.trimmed().isEmpty()) throw PlanningRefused(PlanningRefused::Reason::NoMachine);
    if (in.workEffortId.trimmed().isEmpty() || in.productId.trimmed().isEmpty())
        throw PlanningRefused(PlanningRefused::Reason::NoIdOrProduct);
    // Without its start the dyeing division never lists the job.
    if (!in.schedStart.isValid() || !in.schedComp.isValid())
        throw PlanningRefused(PlanningRefused::Reason::NoDates);
    checkFigures(in);
}

// The stages' columns a change writes, as the window read them: another
// user's change meanwhile refuses the save.
void requireStagesAsRead(db::Database& db, const StoredWorkEffort& asRead, bool start, bool cheeses) {
    for (const StoredWorkEffort::Stage& s : asRead.stages) {
        QStringList columns;
        db::Params values;
        // Only the A stage receives the start, so a start changed on another stage is no conflict.
        if (start && s.id.startsWith(QLatin1Char('A'), Qt::CaseInsensitive)) {
            columns << QStringLiteral("SchedStartDate");
            values.push_back(s.schedStart);
        }
        // Both columns are written together, so both are compared.
        if (cheeses) {
            columns << QStringLiteral("Ch") << QStringLiteral("QtyToProduceChis");
            values.push_back(s.ch);
            values.push_back(s.cheeses);
        }
        // With nothing to write on a stage there is nothing to compare, and its row is not looked
        // at.
        if (!columns.isEmpty())
            db::RowAsRead::of(QStringLiteral("SWorkEffort"), {QStringLiteral("WorkEffortID")}, {s.id},
                              columns, values)
                .requireAsRead(db);
    }
}

// Serves creating and changing alike, since keepAssignment inserts what is missing. On a change it
// must come after storedPlan, which reads the old product from a row overwritten here.
void writeAssignments(db::Database& db, const QString& id, const WorkEffortInput& in) {
    keepAssignment(db, QStringLiteral("SWorkEffortInventoryAssignment"), QStringLiteral("InventoryItemID"),
                   id, in.inventoryItem);
    keepAssignment(db, QStringLiteral("SWorkEffortInventoryProduced"), QStringLiteral("ProductID"), id,
                   in.productId);
    keepAssignment(db, QStringLiteral("SWorkEffortFixedAssetAssignment"), QStringLiteral("FixedAssetID"), id,
                   in.machine);
}

// The dyeing division lists its work by this start.
void handOverToDyeing(db::Database& db, const QString& id, const WorkEffortInput& in) {
    // This is an update, so the A stage row must exist already: createWorkEffort calls
    // insertStages first, otherwise no row would match and the start would be lost.
    db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
            {withTime(in.schedStart, in.startTime), stageId(QLatin1Char('A'), id)});
}

} // namespace

// The id is settled first because the rows and assignments that follow are keyed by it. It is
// chosen inside the transaction, together with the inserts that use it up.
WorkEffortSaved createWorkEffort(db::Database& db, const WorkEffortInput& in, const PlanningUser& user) {
    checkBoxes(in);
    return db.transact([&] {
        requireProduct(db, in.productId);
        const QString id = idForNewWorkEffort(db, in);
        const WorkEffortCodes codes = codesFor(id);

        insertStages(db, codes, in, false, false);
        insertParties(db, codes, user.now);

        masterdata::StockBook(db).workEffortPlanned(in.productId, in.cones);

        // The twenty values are bound by position and must keep the order of the columns. Finish
        // is not among them, which is why lotOut treats NULL as open.
        db.exec(
            QStringLiteral(
                "INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate, SchedCompDate, TTLDollarsAllowed, "
                "TTLHoursAllowed, SpecialTerms, QtyToProduce, QtyProduced, QtyRejected, QtyToProduceChis, "
                "QtyProducedCHIS, QtyRejectedChis, Description, CorespondingPoid, Material, Fastness, Oil, "
                "QtyOrder, Piece, InputDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)"),
            {id,
             withTime(in.schedStart, in.startTime),
             withTime(in.schedComp, in.startTime),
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
             orNull(in.piece),
             user.now.date()});

        writeAssignments(db, id, in);
        handOverToDyeing(db, id, in);
        // The flag tells the caller that the number differs from the one in the box: w00012 saved
        // as W00012 gives false, W00012 saved as W00013 gives true.
        return WorkEffortSaved{id, id.compare(in.workEffortId.trimmed(), Qt::CaseInsensitive) != 0};
    });
}

// The order matters: compare with what the window read, read the stored plan, correct the stock,
// and only then overwrite the rows the plan came from. Without asRead the comparison is left out,
// but storedPlan still locks the row and refuses an id that is not stored.
void changeWorkEffort(db::Database& db, const WorkEffortInput& in, const StoredWorkEffort* asRead) {
    checkBoxes(in);
    const QString id = in.workEffortId.trimmed();
    if (!isParentId(id)) throw PlanningRefused(PlanningRefused::Reason::NotAParentId, id);
    db.transact([&] {
        // Both flags are worked out once and steer the comparison as well as the writes, so the
        // stage columns that get compared are those that get written.
        const bool start = changeWrites(in, "SchedStartDate");
        const bool cheeses = changeWrites(in, "QtyToProduceChis");
        if (asRead) {
            requireWorkEffortAsRead(db, id, *asRead);
            requireStagesAsRead(db, *asRead, start, cheeses);
        }
        const StoredPlan stored = storedPlan(db, id);
        requireProduct(db, in.productId);
        movePlannedStock(db, stored, in.productId, in.cones);

        const WorkEffortCodes codes = codesFor(id);
        if (cheeses)
            db.exec(
                QStringLiteral("UPDATE SWorkEffort SET QtyToProduceChis = ?, Ch = ? WHERE WorkEffortID IN "
                               "(?, ?, ?, ?)"),
                {in.cheeses, in.cheeses, codes.stages[0], codes.stages[1], codes.stages[2], codes.stages[3]});

        // The names go into the SQL text and are also matched by changeWrites. A name spelled
        // differently from the one there would miss its rule and be written each time.
        const std::pair<const char*, QVariant> columns[] = {
            {"Description", orNull(in.description)},
            {"SchedCompDate", dateOrNull(in.schedComp)},
            {"QtyToProduce", in.cones},
            {"QtyToProduceChis", in.cheeses},
            {"Material", orNull(in.material)},
            {"Fastness", orNull(in.fastness)},
            {"Oil", orNull(in.oil)},
            {"QtyOrder", orNull(in.qtyOrder)},
            {"Piece", orNull(in.piece)},
            {"CorespondingPoid", orNull(in.poId)},
            {"SpecialTerms", orNull(in.customer.value_or(QString()))},
        };
        QStringList sets;
        db::Params p;
        for (const auto& [column, value] : columns) {
            if (!changeWrites(in, column)) continue;
            // No customer at all leaves SpecialTerms as stored, while a customer given as an empty
            // text clears it to NULL.
            if (!in.customer && qstrcmp(column, "SpecialTerms") == 0) continue;
            sets << QLatin1String(column) + QStringLiteral(" = ?");
            p.push_back(value);
        }
        // The id comes last because the placeholder of the WHERE follows those of the SET list.
        p.push_back(id);
        if (!sets.isEmpty())
            db.exec(QStringLiteral("UPDATE SWorkEffort SET %1 WHERE WorkEffortID = ?")
                        .arg(sets.join(QStringLiteral(", "))),
                    p);

        writeAssignments(db, id, in);
        if (start) handOverToDyeing(db, id, in);
    });
}

// Closes a work effort with its stages and withdraws its planned cones from the stock. The plan is
// read under a lock first, so the quantity withdrawn is the stored one.
void lotOut(db::Database& db, const QString& workEffortId, const PlanningUser& user) {
    const QString id = workEffortId.trimmed();
    if (!isParentId(id)) throw PlanningRefused(PlanningRefused::Reason::NotAParentId, id);
    db.transact([&] {
        const StoredPlan stored = storedPlan(db, id);
        // Shared by both updates: the last value matches WorkEffortID in the first and
        // PartOfWorkEffort in the second.
        const db::Params stamp{kLotOutName, user.now.date(), user.userId.toUpper(), id};
        // Guarded on Finish so that two lot outs at once lower the stock once.
        if (db.exec(
                QStringLiteral("UPDATE SWorkEffort SET Finish = 1, Name = ?, TglCancel = ?, UserCancel = ? "
                               "WHERE WorkEffortID = ? AND COALESCE(Finish, 0) = 0"),
                stamp) == 0)
            throw PlanningRefused(PlanningRefused::Reason::AlreadyClosed, id);
        // The stages follow without a guard of their own, so one that was finished before gets
        // this stamp too.
        db.exec(QStringLiteral("UPDATE SWorkEffort SET Finish = 1, Name = ?, TglCancel = ?, UserCancel = ? "
                               "WHERE PartOfWorkEffort = ?"),
                stamp);
        // Reached only when this call closed the parent. A work effort whose product is empty or
        // no longer listed is still closed, but no stock is moved.
        if (!stored.productId.isEmpty() && productExists(db, stored.productId))
            masterdata::StockBook(db).workEffortCancelled(stored.productId, stored.cones);
    });
}

// Must run inside the caller's transaction, so that the lock outlasts the comparison and covers
// the writes after it. If the row is gone, the empty optional is passed on to db::requireAsRead.
void requireWorkEffortAsRead(db::Database& db, const QString& id, const StoredWorkEffort& asRead) {
    db::lockForChange(db, QStringLiteral("SWorkEffort"), QStringLiteral("WorkEffortID"), id);
    std::optional<StoredWorkEffort> now = loadWorkEffort(db, id);
    // Copying the stages makes them equal in the comparison, so a stage changed by someone else
    // does not by itself refuse a save that leaves that stage alone.
    if (now) now->stages = asRead.stages; // compared where a change writes them
    db::requireAsRead(QStringLiteral("SWorkEffort"), now, asRead);
}

// Loads a parent or a stage by its id; an unknown id gives an empty optional. A stage also gets
// the product and quantities of its parent, and a parent gets the list of its stages.
std::optional<StoredWorkEffort> loadWorkEffort(db::Database& db, const QString& workEffortId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT WorkEffortID, PartOfWorkEffort, Finish, Name, FIXEDASSETIDREPAIRED, Description, "
            "SpecialTerms, CorespondingPoid, Material, Fastness, Oil, QtyOrder, Piece, SchedStartDate, "
            "SchedCompDate, TTLDollarsAllowed, TTLHoursAllowed, QtyToProduce, QtyProduced, QtyRejected, "
            "QtyToProduceChis, QtyProducedCHIS, QtyRejectedChis FROM SWorkEffort WHERE WorkEffortID = ?"),
        {workEffortId});
    if (r.empty()) return std::nullopt;
    StoredWorkEffort w;
    // Walks through the selected columns in order: three are read one by one, the other twenty
    // through the pointer list. A column added to the SELECT needs its place in the list, or the
    // later fields shift.
    int c = 0;
    w.workEffortId = r.at(0, c++).toString();
    w.partOf = r.at(0, c++).toString();
    w.finish = r.at(0, c++).toInt();
    // These stay QVariant, so a NULL remains distinct from 0 or an empty text.
    for (QVariant* v :
         {&w.name,          &w.fixedAssetRepaired, &w.description, &w.specialTerms,    &w.poId,
          &w.material,      &w.fastness,           &w.oil,         &w.qtyOrder,        &w.piece,
          &w.schedStart,    &w.schedComp,          &w.dollars,     &w.hours,           &w.cones,
          &w.producedCones, &w.rejectedCones,      &w.cheeses,     &w.producedCheeses, &w.rejectedCheeses})
        *v = r.at(0, c++);

    if (!w.partOf.isEmpty()) {
        // Because of the inner join, a parent without a product row gives no result, and its
        // quantities stay unset as well.
        const db::Result parent = db.query(
            QStringLiteral("SELECT p.ProductID, w.QtyToProduce, w.QtyToProduceChis FROM SWorkEffort w "
                           "INNER JOIN SWorkEffortInventoryProduced p ON w.WorkEffortID = p.WorkEffortID "
                           "WHERE w.WorkEffortID = ?"),
            {w.partOf});
        if (!parent.empty()) {
            w.parentProductId = parent.at(0, 0).toString();
            w.parentCones = parent.at(0, 1);
            w.parentCheeses = parent.at(0, 2);
        }
    }
    // Tells a missing assignment from an empty one: no row gives an empty optional, a row with
    // NULL gives an empty text.
    auto first = [&](const char* table, const char* column) -> std::optional<QString> {
        const db::Result a = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE WorkEffortID = ?")
                                          .arg(QLatin1String(column), QLatin1String(table)),
                                      {workEffortId});
        if (a.empty()) return std::nullopt;
        return a.at(0, 0).toString();
    };
    w.inventoryItem = first("SWorkEffortInventoryAssignment", "InventoryItemID");
    w.productId = first("SWorkEffortInventoryProduced", "ProductID");
    w.machine = first("SWorkEffortFixedAssetAssignment", "FixedAssetID");
    // A stage that is not stored is left out, so the list can hold fewer than four;
    // requireStagesAsRead therefore goes by the id in each entry, not by its position.
    if (w.partOf.isEmpty() && isParentId(workEffortId)) {
        const WorkEffortCodes codes = codesFor(workEffortId.trimmed().toUpper());
        const db::Result s = db.query(
            QStringLiteral("SELECT WorkEffortID, SchedStartDate, Ch, QtyToProduceChis FROM SWorkEffort "
                           "WHERE WorkEffortID IN (?, ?, ?, ?) ORDER BY WorkEffortID"),
            {codes.stages[0], codes.stages[1], codes.stages[2], codes.stages[3]});
        for (int i = 0; i < s.size(); ++i)
            w.stages.push_back({s.at(i, 0).toString(), s.at(i, 1), s.at(i, 2), s.at(i, 3)});
    }
    return w;
}

} // namespace planning
