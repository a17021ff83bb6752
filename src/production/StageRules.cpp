/*
 * Decides whether a stage of a work effort may be reported, posts the report, and takes a whole
 * work effort back. Its rows share one number behind a letter: A dyeing, B winding, C inspection,
 * D warehouse and W the parent. postStageReport holds the work effort, runs stageGate again,
 * writes the report and stage rows, then either starts the next stage or books the thread into
 * stock. postReturn undoes this for all five rows; it must take stock back before reopening them,
 * because the finished flag of the parent tells whether its planned cones have to be restored.
 */
#include "production/StageRules.h"

#include "db/NumberAllocator.h"
#include "db/RowAsRead.h"
#include "masterdata/StockBook.h"
#include "planning/WorkEfforts.h"
#include "production/DivisionReport.h"
#include "util/Numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace production {

namespace {

// An empty box is stored as NULL, not as an empty string, so a cleared text and one never filled
// look the same in the table.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A chosen day becomes midnight of that day; without a valid one the full time of posting is used,
// so the two cases differ in precision.
QVariant dayOrNow(const QDate& d, const QDateTime& now) {
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : now;
}

QString mid(const QString& s, int from, int n) {
    return s.mid(from, n);
}

Refusal notFound() {
    return {kDataNotFound, QStringLiteral("Error"), false};
}

// The stage before, when it must be finished (and, unless only finished is
// asked, planned above 0). An invalid result when it is not.
db::Result finishedStage(db::Database& db, const QString& id, bool quantityToo) {
    // A null Finish counts as not finished and a null QtyToProduce as 0. stageGate reads the
    // columns by position (1 and 2 quantities, 3 completion date, 4 label), so their order must
    // stay.
    return db.query(
        QStringLiteral(
            "SELECT WorkEffortID, QtyProduced, QtyProducedCHIS, SchedCompDate, IL FROM SWorkEffort "
            "WHERE WorkEffortID = ? AND COALESCE(Finish, 0) <> 0%1")
            .arg(quantityToo ? QStringLiteral(" AND COALESCE(QtyToProduce, 0) > 0") : QString()),
        {id});
}

} // namespace

// ---- Product routes -----------------------------------------------------------

bool inspectionAfterDyeing(const QString& p) {
    static const QStringList two{"33", "34", "41", "70", "86", "10", "17",
                                 "88", "16", "01", "27", "08", "36"};
    static const QStringList three{"136", "118", "Z36", "S36", "Y30"};
    // The second and third characters are tried first, then the first three. "A33" passes through
    // "33"; "Y30" fails there, since "30" is not in the short list, and passes through the long
    // one. Codes under three characters never match.
    if (p.size() >= 3 && two.contains(mid(p, 1, 2), Qt::CaseSensitive)) return true;
    return p.size() >= 3 && three.contains(p.left(3), Qt::CaseSensitive);
}

// Looks at the second and third characters only, so "A12" matches and "12A" does not. A shorter or
// empty code yields a shorter piece and fails the comparison without a length check.
bool warehouseAfterWinding(const QString& p) {
    return mid(p, 1, 2) == QLatin1String("12");
}

bool windingSkipKeepsBClass(const QString& conId) {
    return conId == QLatin1String("01") || conId == QLatin1String("33");
}

// Takes in both ids of windingSkipKeepsBClass as well, so a caller may ask first whether winding
// is skipped and then whether the B-class quantity goes along. The comparison is on the whole id,
// not on a part of it.
bool windingSkipped(const QString& conId) {
    static const QStringList plain{"34", "41", "16", "17", "70", "86", "10", "88"};
    return windingSkipKeepsBClass(conId) || plain.contains(conId, Qt::CaseSensitive);
}

// ---- The stage row -------------------------------------------------------------

namespace {
// A first value of a child table, told apart from no row at all: the flag
// column says whether a row exists, the value column holds the first row's
// value (which may itself be empty).
std::optional<QString> firstOf(const db::Result& r, int flag) {
    // Expects the value right behind its flag. No row gives nullopt, while a row with a null value
    // gives an empty string; fillStageColumns relies on this, since it overwrites a box for the
    // second but not for the first.
    if (!r.at(0, flag).toBool()) return std::nullopt;
    const QVariant v = r.at(0, flag + 1);
    return v.isNull() ? QString() : v.toString();
}

// The stage row with its parent's product and quantities and its first
// assignments, in one statement (each is a keyed look-up). With a party, the
// last column says whether the work effort is assigned to it.
std::optional<StageView> loadStageRow(db::Database& db, const QString& workEffortId, const QString* party) {
    // Parameters are bound in the order their marks stand in the statement. The assignment test
    // sits in the select list, ahead of the WHERE clause, so the party has to be pushed before the
    // work-effort id.
    db::Params params;
    QString assigned = QStringLiteral("0");
    if (party) {
        // The work effort's own rows, found by its key: a division holds a fifth
        // of all rows, so SQLite is kept off the division's index (the "+"
        // keeps the column's collation).
        assigned = QStringLiteral("EXISTS (SELECT 1 FROM SWorkEffortPartyAssignment a "
                                  "WHERE a.WorkEffortID = w.WorkEffortID AND %1a.PartyID = ?)")
                       .arg(db.isSQLite() ? QStringLiteral("+") : QString());
        params.push_back(*party);
    }
    params.push_back(workEffortId);
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT w.WorkEffortID, w.PartOfWorkEffort, w.Name, w.FIXEDASSETIDREPAIRED, w.Description, "
            "w.SpecialTerms, w.SchedStartDate, w.SchedCompDate, w.TTLDollarsAllowed, w.TTLHoursAllowed, "
            "w.BClassQty, w.QtyToProduce, w.QtyRejected, w.QtyToProduceChis, w.QtyRejectedChis, "
            // 15: the parent, when it has a product
            "EXISTS (SELECT 1 FROM SWorkEffort pw INNER JOIN SWorkEffortInventoryProduced pp "
            "ON pp.WorkEffortID = pw.WorkEffortID WHERE pw.WorkEffortID = w.PartOfWorkEffort), "
            "(SELECT pp.ProductID FROM SWorkEffortInventoryProduced pp "
            "WHERE pp.WorkEffortID = w.PartOfWorkEffort LIMIT 1), "
            "(SELECT pw.QtyToProduce FROM SWorkEffort pw WHERE pw.WorkEffortID = w.PartOfWorkEffort), "
            "(SELECT pw.QtyToProduceChis FROM SWorkEffort pw WHERE pw.WorkEffortID = w.PartOfWorkEffort), "
            // 19: the inventory item, own product and machine: whether there is a row, its value
            "EXISTS (SELECT 1 FROM SWorkEffortInventoryAssignment x WHERE x.WorkEffortID = w.WorkEffortID), "
            "(SELECT x.InventoryItemID FROM SWorkEffortInventoryAssignment x "
            "WHERE x.WorkEffortID = w.WorkEffortID LIMIT 1), "
            "EXISTS (SELECT 1 FROM SWorkEffortInventoryProduced x WHERE x.WorkEffortID = w.WorkEffortID), "
            "(SELECT x.ProductID FROM SWorkEffortInventoryProduced x WHERE x.WorkEffortID = w.WorkEffortID "
            "LIMIT 1), "
            "EXISTS (SELECT 1 FROM SWorkEffortFixedAssetAssignment x WHERE x.WorkEffortID = w.WorkEffortID), "
            "(SELECT x.FixedAssetID FROM SWorkEffortFixedAssetAssignment x "
            "WHERE x.WorkEffortID = w.WorkEffortID LIMIT 1), "
            // 25
            "%1 FROM SWorkEffort w WHERE w.WorkEffortID = ?")
            .arg(assigned),
        params);
    if (r.empty()) return std::nullopt;
    // An unassigned work effort gives the same result as an unknown one, so the caller can't tell
    // the two apart. Without a party column 25 is a constant 0 and is not looked at.
    if (party && !r.at(0, 25).toBool()) return std::nullopt;
    StageView s;
    s.workEffortId = r.at(0, 0).toString();
    s.partOf = r.at(0, 1).toString();
    s.name = r.at(0, 2);
    s.fixedAssetRepaired = r.at(0, 3);
    s.description = r.at(0, 4);
    s.specialTerms = r.at(0, 5);
    s.schedStart = r.at(0, 6);
    s.schedComp = r.at(0, 7);
    s.dollars = r.at(0, 8);
    s.hours = r.at(0, 9);
    s.bClass = r.at(0, 10);
    s.cones = r.at(0, 11);
    s.rejectedCones = r.at(0, 12);
    s.cheeses = r.at(0, 13);
    s.rejectedCheeses = r.at(0, 14);
    // Column 15 is true only when the parent row exists and has a product row. Otherwise the
    // parent's quantities are left out too, even if the parent itself has them, and the window
    // keeps the stage's own figures.
    if (!s.partOf.isEmpty() && r.at(0, 15).toBool()) {
        s.parentFound = true;
        s.parentProductId = r.at(0, 16);
        s.parentCones = r.at(0, 17);
        s.parentCheeses = r.at(0, 18);
    }
    s.inventoryItem = firstOf(r, 19);
    s.ownProductId = firstOf(r, 21);
    s.machine = firstOf(r, 23);
    return s;
}
} // namespace

// Passes no party, so the stage is found whichever division it is assigned to; stageGate uses the
// stricter form.
std::optional<StageView> loadStage(db::Database& db, const QString& workEffortId) {
    return loadStageRow(db, workEffortId, nullptr);
}

// ---- Holding a work effort ----------------------------------------------------------

void holdWorkEffort(db::Database& db, const QString& anyId) {
    // The parent is locked first and the stage second. Posting and returning both come through
    // here, so two users working on different stages of one work effort wait for each other at the
    // parent instead of each holding a row the other needs. Call it inside the transaction that
    // makes the changes.
    const QString parent = planning::parentOf(anyId);
    const QString id = anyId.trimmed();
    const QString sworkEffort = QStringLiteral("SWorkEffort"), key = QStringLiteral("WorkEffortID");
    db::lockForChange(db, sworkEffort, key, parent);
    // When the id given is the parent itself, in either case of letters, one lock is enough.
    if (id.compare(parent, Qt::CaseInsensitive) != 0) db::lockForChange(db, sworkEffort, key, id);
}

// ---- The gate ---------------------------------------------------------------------

namespace {
// The receipt that holds the warehouse stage in stock: its latest ledger row,
// when that is a receipt (a return's take-back row is negative) and the stage
// is still finished (a return reopens it, also after a receipt of 0 cones).
std::optional<qint64> receiptInStock(db::Database& db, const QString& warehouseId) {
    const db::Result r =
        db.query(QStringLiteral("SELECT l.Recno, l.Qty, COALESCE(w.Finish, 0) FROM WEforWIPdiv l "
                                "LEFT JOIN SWorkEffort w ON w.WorkEffortID = l.WorkEffortID "
                                "WHERE l.WorkEffortID = ? ORDER BY l.Recno DESC LIMIT 1"),
                 {warehouseId});
    // Say receipt 50 brought in 120 cones and a return added row 51 with -120: the latest row is
    // negative, so nothing is in stock. A receipt of 0 cones gets no take-back row, because
    // netReceipts drops zero sums, and there the reopened stage (Finish 0) gives the answer.
    if (r.empty() || r.at(0, 1).toDouble() < 0 || r.at(0, 2).toInt() == 0) return std::nullopt;
    return r.at(0, 0).toLongLong();
}
} // namespace

// Checks run from cheap to specific: the id's length, the stage and its division, the stage before
// it, then what has already been reported or received. The first failure decides the message. It
// only reads, so its answer can be outdated as soon as it is given unless the caller holds the
// work effort, as postStageReport does.
GateResult stageGate(db::Database& db, const QString& typedId, const QString& level) {
    GateResult g;
    if (typedId.size() < 6) return g;
    // Fills the shared result and returns a copy, which lets each check below leave in one
    // statement.
    auto refuse = [&](Refusal r) {
        g.kind = GateResult::Kind::Refused;
        g.refusal = std::move(r);
        return g;
    };

    // A work effort not assigned to the division is not found either.
    std::optional<StageView> stage = loadStageRow(db, typedId, &level);
    if (!stage) return refuse(notFound());

    const QString number = planning::workEffortNumber(typedId);
    // The route depends on the product of the W row, not on a product recorded for the stage
    // itself. It is looked up only at levels 4 and 5, where the route can fork.
    const QString parent = QStringLiteral("W") + number;
    auto parentProduct = [&] {
        const QVariant v = db.value(
            QStringLiteral("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
            {parent});
        return v.isNull() ? QString() : v.toString(); // a missing or null product matches no list
    };
    // The stage before: letter, whether its planned quantity must be above 0, the refusal.
    QChar before;
    bool quantityToo = true;
    QString refusal;
    if (level == QLatin1String("2")) {
        // Dyeing has no stage before it.
    } else if (level == QLatin1String("3")) {
        before = QLatin1Char('A');
        refusal = kNotOnDyeing;
    } else if (level == QLatin1String("4")) {
        // Inspection normally follows winding. For products that go straight from dyeing, the A
        // stage is checked in its place, as nobody winds them.
        if (inspectionAfterDyeing(parentProduct())) {
            before = QLatin1Char('A');
            refusal = kNotOnDyeing;
        } else {
            before = QLatin1Char('B');
            // A finished winding stage is accepted whatever its planned quantity, null and 0
            // included; the other predecessors must have one above 0.
            quantityToo = false;
            refusal = kNotOnWinding;
        }
    } else if (level == QLatin1String("5")) {
        if (warehouseAfterWinding(parentProduct())) {
            before = QLatin1Char('B');
            refusal = kNotOnWinding;
        } else {
            before = QLatin1Char('C');
            refusal = kNotOnInspection;
        }
    } else {
        // A level outside "2" to "5" has no gate of its own. The caller gets NoStage without a
        // refusal text, and postStageReport turns that into its not-found message.
        g.kind = GateResult::Kind::NoStage;
        return g;
    }

    if (!before.isNull()) {
        // Number 12345 at level 3 looks for A12345. An empty result doesn't say whether that row
        // is missing, unfinished or has no planned quantity; all these cases get the same message.
        const db::Result b = finishedStage(db, QString(before) + number, quantityToo);
        if (b.empty()) return refuse({refusal, QStringLiteral("Info"), false});
        g.acceptCones = b.at(0, 1);
        g.acceptCheeses = b.at(0, 2);
        // Only inspection coming from winding takes over the completion date as its start, and
        // only the warehouse coming from inspection takes the label. On the shorter routes both
        // fields stay as they were built.
        if (level == QLatin1String("4") && before == QLatin1Char('B')) g.schedStart = b.at(0, 3);
        if (level == QLatin1String("5") && before == QLatin1Char('C'))
            g.label = b.at(0, 4).isNull() ? QString() : b.at(0, 4).toString();
    }

    // Tested after the not-found case, since it needs the id as stored in the row rather than as
    // typed.
    if (level == QLatin1String("2") && DivisionReport::hasReport(db, stage->workEffortId))
        return refuse({kDyedTwice, QStringLiteral("Attention"), true});
    if (level == QLatin1String("5")) {
        // Thread is booked into stock once per warehouse stage, until a return takes it back.
        if (const std::optional<qint64> recno = receiptInStock(db, stage->workEffortId))
            return refuse({QStringLiteral("Work effort %1 is already in stock (receipt %2).")
                               .arg(stage->workEffortId)
                               .arg(*recno),
                           QStringLiteral("Info"), false});
    }

    // This count is the mark by which postStageReport notices a report made in the meantime, so
    // the caller has to hand it back unchanged in StageReportInput.
    g.reportsSeen = db.value(QStringLiteral("SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?"),
                             {stage->workEffortId})
                        .toInt();
    // The move comes last because the checks above still read the stage.
    g.stage = std::move(*stage);
    g.kind = GateResult::Kind::Admitted;
    return g;
}

// ---- Receipt numbers ---------------------------------------------------------------

namespace {
const db::NumberSeries kReceipts{QStringLiteral("WEforWIPdiv"), QStringLiteral("Recno"), {}, 0, {}, {}};

// MAX over an empty table gives null, which counts as 0, so numbering can start without a counter
// row.
qint64 lastCounted(db::Database& db) {
    const QVariant v = db.value(QStringLiteral("SELECT MAX(Recno) FROM Recno"));
    return v.isValid() && !v.isNull() ? v.toLongLong() : 0;
}
} // namespace

// A preview for display: it locks and stores nothing, so two windows can show the same number.
// With 120 in the ledger and 130 in the counter it proposes 131. The number really used comes from
// takeReceiptNumber.
qint64 proposedReceiptNumber(db::Database& db) {
    const QVariant v = db.value(QStringLiteral("SELECT MAX(Recno) FROM WEforWIPdiv"));
    const qint64 ledger = v.isValid() && !v.isNull() ? v.toLongLong() : 0;
    return std::max(ledger, lastCounted(db)) + 1;
}

// Must run inside a transaction. If the allocator offers 121 and the counter stands at 130, the
// receipt gets 131 and the counter is moved up to it, so the next call in the same transaction
// goes on from there.
qint64 takeReceiptNumber(db::Database& db) {
    // The allocator holds the series' lock for the rest of the transaction; the
    // counter table may stand above the ledger (numbers used by older programs).
    const qint64 n = std::max(db::NumberAllocator::nextValue(db, kReceipts), lastCounted(db) + 1);
    // The update has no WHERE, as the table serves as a single counter. No row changed means the
    // table is empty, and the first number is inserted.
    if (db.exec(QStringLiteral("UPDATE Recno SET Recno = ?"), {n}) == 0)
        db.exec(QStringLiteral("INSERT INTO Recno (Recno) VALUES (?)"), {n});
    return n;
}

// ---- The report ------------------------------------------------------------------------

namespace {

// Never returns, so code after a call can count on the condition it tested. The messages promising
// that nothing was saved depend on the exception leaving db.transact, so don't catch it inside the
// transaction.
[[noreturn]] void refuse(const QString& text, const QString& title = QStringLiteral("Info")) {
    throw StageRefused({text, title, false});
}

// The next stage takes its start (and, for inspection, the cones to produce).
void handOver(db::Database& db, const QString& nextId, const QDateTime& now, const double* cones = nullptr) {
    // A null pointer leaves the next stage's planned quantity untouched, whereas a pointer to 0
    // writes 0.
    const int n =
        cones ? db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ?, QtyToProduce = ? "
                                       "WHERE WorkEffortID = ?"),
                        {now, *cones, nextId})
              : db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
                        {now, nextId});
    // No row updated means the next stage doesn't exist. The whole report is then refused, as the
    // thread would otherwise be finished here and waiting nowhere.
    if (n == 0) refuse(QStringLiteral("Work effort %1 is missing; nothing was saved.").arg(nextId));
}

// Books the warehouse stage: a ledger row, the product's stock, then the finished flags of stage
// and parent. The planned quantity is read at the start, and the parent's flag is changed only
// after that. The receipt number goes back through out, for the caller to show.
void receiveIntoStock(db::Database& db, const StageReportInput& in, const QString& id, const QString& parent,
                      StageReportSaved& out) {
    const db::Result p = db.query(
        QStringLiteral("SELECT QtyToProduce, Finish FROM SWorkEffort WHERE WorkEffortID = ?"), {parent});
    if (parent.isEmpty() || p.empty())
        refuse(QStringLiteral("Work effort %1 has no parent work effort; nothing was saved.").arg(id));
    const qint64 n = takeReceiptNumber(db);
    db.exec(QStringLiteral("INSERT INTO WEforWIPdiv (Recno, WorkEffortID, TglMasuk, Qty, PartOfWorkEffort, "
                           "ProductID) VALUES (?, ?, ?, ?, ?, ?)"),
            {n, id, dayOrNow(in.schedComp, in.now), in.produced, parent, in.productId});
    // The planned cones leave production once: only while the parent is still open.
    const bool parentWasOpen =
        db.exec(QStringLiteral(
                    "UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = ? AND COALESCE(Finish, 0) = 0"),
                {parent}) > 0;
    // The conditional update doubles as the test: it touches a row only if the parent was still
    // open. If a lot out already finished the parent, planned is 0 and no cones are taken from
    // production a second time.
    const double planned = parentWasOpen ? p.at(0, 0).toDouble() : 0.0;
    // They were planned on the parent's product, which the thread received need
    // not be (production control may name another one, or planning changed it
    // since the window showed it): they leave the product they were planned on,
    // and nothing else (as a lot out gives them back).
    const QVariant plannedOn = db.value(
        QStringLiteral("SELECT i.ProductID FROM SWorkEffortInventoryProduced i INNER JOIN SProduct p ON "
                       "p.ProductID = i.ProductID WHERE i.WorkEffortID = ?"),
        {parent});
    // The join to SProduct makes a planned product that no longer exists come back as empty, and
    // line by line below nothing is then cancelled on it.
    const QString plannedProduct = plannedOn.isValid() ? plannedOn.toString() : QString();
    const bool same = plannedProduct == in.productId;
    masterdata::StockBook book(db);
    try {
        // With 500 planned and 480 received on the same product, one call books 480 in and takes
        // 500 out of the plan. On different products this call passes 0 as planned, and the 500
        // are cancelled on the planned product afterwards.
        book.warehouseReceipt(in.productId, in.produced, same ? planned : 0.0);
    } catch (const masterdata::ProductNotFound&) {
        refuse(QStringLiteral("Product %1 does not exist; nothing was saved.").arg(in.productId));
    }
    if (!same && !plannedProduct.isEmpty() && planned != 0) book.workEffortCancelled(plannedProduct, planned);
    // The stage's own update in postStageReport leaves Finish out at level 5, so the flag is set
    // here, once the stock has been booked.
    db.exec(QStringLiteral("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = ?"), {id});
    db.exec(QStringLiteral(
                "UPDATE SWorkEffort SET QtyProduced = ?, Finish = 1, FinishDate = ? WHERE WorkEffortID = ?"),
            {in.produced, in.now.date(), parent});
    out.receiptNo = n;
}

} // namespace

// Posts one stage report in a single transaction. The order matters: hold the rows, check the gate
// again, add the division report, update the stage row, mark the report handed on, record the
// machine, and last start the next stage or receive into stock. Empty ids are refused before the
// transaction starts, so that case takes no lock.
StageReportSaved postStageReport(db::Database& db, const StageReportInput& in) {
    if (in.workEffortId.trimmed().isEmpty() || in.productId.trimmed().isEmpty())
        refuse(QStringLiteral("You must fill WorkEffort ID and Product ID"),
               QStringLiteral("Mirta Security"));
    return db.transact([&] {
        StageReportSaved out;
        // The gate again, the work effort held: what it saw when the id was
        // typed may have changed since.
        holdWorkEffort(db, in.workEffortId);
        // Runs only after the rows are held; the other way round, another user could still change
        // the stage between check and write.
        GateResult g = stageGate(db, in.workEffortId, in.level);
        if (g.kind == GateResult::Kind::Refused) throw StageRefused(g.refusal);
        if (g.kind != GateResult::Kind::Admitted) throw StageRefused(notFound());
        // If the window opened with 1 report and another user has added one since, the gate now
        // counts 2 and the posting stops, instead of reporting the same work twice.
        if (g.reportsSeen != in.reportsSeen)
            refuse(QStringLiteral("Work effort %1 was reported by another user meanwhile; nothing was saved.")
                       .arg(g.stage.workEffortId),
                   QStringLiteral("Attention"));
        // From here on the ids come from the stored row, not from the input, which may be spelled
        // differently.
        const QString id = g.stage.workEffortId;
        const QString parent = g.stage.partOf;
        const QString number = planning::workEffortNumber(id);
        const QChar letter = id.at(0).toUpper();
        const QDateTime now = in.now;

        qint64 reported = 0;
        if (letter == QLatin1Char('A')) {
            // A skipped winding stage still gets a report row and is marked finished with a
            // quantity of 1. Later checks that look for a finished B stage therefore find one,
            // although nobody worked on it.
            if (windingSkipped(in.conId)) {
                // Cones of this type are not wound: winding is passed over to inspection.
                const QString winding = QStringLiteral("B") + number;
                DivisionReportRow blank;
                blank.workEffortId = winding;
                blank.tglMasuk = dayOrNow(in.schedComp, now).toDateTime();
                blank.partOfWorkEffort = QStringLiteral("0");
                blank.productId = QStringLiteral("0");
                blank.comm = QStringLiteral("WE Blank/Loncatan");
                // For these two ids the B-class quantity and the description travel on the winding
                // row in place of the fixed remark.
                if (windingSkipKeepsBClass(in.conId)) {
                    blank.bClassQty = in.bClass;
                    blank.comm = in.description;
                }
                DivisionReport::add(db, blank);
                if (db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedCompDate = ?, QtyProduced = 1, "
                                           "QtyProducedCHIS = 1, Finish = 1 WHERE WorkEffortID = ?"),
                            {now, winding}) == 0)
                    refuse(QStringLiteral("Work effort %1 is missing; nothing was saved.").arg(winding));
                // Inspection gets its start and cones right here, because no winding report will
                // come to hand them over. The usual hand-over to winding at the end still runs as
                // well.
                handOver(db, QStringLiteral("C") + number, now, &in.produced);
            }
            // A dyeing report counts the cheeses to produce, not the cones, and stores its B-class
            // and waste figures even when they are 0.
            DivisionReportRow dye;
            dye.workEffortId = id;
            dye.tglMasuk = now;
            dye.qty = in.toProduceCheeses;
            dye.partOfWorkEffort = parent;
            dye.productId = in.productId;
            dye.bClassQty = in.bClass;
            dye.comm = in.bClassCode;
            dye.waste = in.waste;
            dye.comm3 = in.wasteCode;
            reported = DivisionReport::add(db, dye);
        } else {
            DivisionReportRow row;
            row.workEffortId = id;
            row.tglMasuk = now;
            row.qty = in.produced;
            row.partOfWorkEffort = parent;
            row.productId = in.productId;
            // Later stages store a quantity together with its code only when it is above 0, so a
            // code chosen beside an empty quantity is not kept.
            if (in.bClass > 0) {
                row.bClassQty = in.bClass;
                row.comm = in.bClassCode;
            }
            if (in.rewind > 0) {
                row.rewind = in.rewind;
                row.comm2 = in.rewindCode;
            }
            if (in.waste > 0) {
                row.waste = in.waste;
                row.comm3 = in.wasteCode;
            }
            // Label and nmop belong to inspection. The label is also written to the stage row
            // below, where stageGate reads it for the warehouse.
            if (letter == QLatin1Char('C')) {
                row.il = in.label;
                row.nmop = in.nmop;
            }
            reported = DivisionReport::add(db, row);
        }

        // The stage row.
        const bool warehouse = in.level == QLatin1String("5");
        QString sql = QStringLiteral(
            "UPDATE SWorkEffort SET SchedCompDate = ?, TTLDollarsAllowed = ?, TTLHoursAllowed = ?, "
            "SpecialTerms = ?, "
            "QtyToProduce = ?, QtyProduced = ?, QtyRejected = ?, QtyProducedCHIS = ?, QtyRejectedChis = ?, "
            "Description = ?, BClassQty = ?, FinishDate = ?");
        // The values follow the question marks of the statement one for one. Every column added to
        // the text needs its value at the same place, and the optional label comes before the id
        // that closes the WHERE clause.
        db::Params p{
            now,         in.dollars,  in.hours,           orNull(in.specialTerms), in.toProduce,
            in.produced, in.rejected, in.producedCheeses, in.rejectedCheeses,      orNull(in.description),
            in.bClass,   now.date()};
        // At level 5 the flag waits for receiveIntoStock, which sets it together with the receipt.
        if (!warehouse) sql += QStringLiteral(", Finish = 1");
        if (letter == QLatin1Char('C')) {
            sql += QStringLiteral(", IL = ?");
            p.push_back(orNull(in.label));
        }
        sql += QStringLiteral(" WHERE WorkEffortID = ?");
        p.push_back(id);
        db.exec(sql, p);
        if (!warehouse) {
            // Handed on: the row just added, not whichever row of the id is still open.
            db.exec(QStringLiteral("UPDATE WEForReportDiv SET Kirim = ? WHERE ID = ?"), {now, reported});
            out.reportRowId = reported;
        }

        // The machine: one row per work effort.
        if (db.exec(QStringLiteral(
                        "UPDATE SWorkEffortFixedAssetAssignment SET FixedAssetID = ? WHERE WorkEffortID = ?"),
                    {in.machine, id}) == 0)
            db.exec(QStringLiteral("INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) "
                                   "VALUES (?, ?)"),
                    {id, in.machine});

        // The level picks the next letter: 2 starts B, 3 starts C, 4 starts D. Only winding passes
        // its produced cones on as the next plan; 480 wound cones become 480 to inspect. The
        // warehouse has no successor and goes to stock instead.
        if (in.level == QLatin1String("2"))
            handOver(db, QStringLiteral("B") + number, now);
        else if (in.level == QLatin1String("3"))
            handOver(db, QStringLiteral("C") + number, now, &in.produced);
        else if (in.level == QLatin1String("4"))
            handOver(db, QStringLiteral("D") + number, now);
        else if (warehouse)
            receiveIntoStock(db, in, id, parent, out);
        return out;
    });
}

// ---- Returns --------------------------------------------------------------------------

namespace {
// Counts the rows a return will affect, without changing them. planReturn shows the counts
// beforehand, and postReturn takes them again under the lock.
ReturnPlan countReturn(db::Database& db, const QString& anyId) {
    ReturnPlan r;
    r.number = planning::workEffortNumber(anyId);
    r.parent = QStringLiteral("W") + r.number;
    // Without a number the pattern below would be a bare "%" and match every work effort.
    if (r.number.isEmpty()) return r;
    // The leading wildcard covers all stage letters at once. The number is escaped so that a "_"
    // or "%" in it is matched as an ordinary character.
    const QString endsWith = QLatin1Char('%') + db::likeEscape(r.number);
    r.reportRows =
        db.value(QStringLiteral("SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID LIKE ? ESCAPE '\\'"),
                 {endsWith})
            .toInt();
    r.finishRows =
        db.value(
              QStringLiteral("SELECT COUNT(*) FROM SWorkEffortFinish WHERE WorkEffortID LIKE ? ESCAPE '\\'"),
              {endsWith})
            .toInt();
    r.intakeRows =
        db.value(QStringLiteral("SELECT COUNT(*) FROM Lapinsdye WHERE PartOfWorkEffort = ?"), {r.parent})
            .toInt();
    r.intakeFinishRows =
        db.value(QStringLiteral("SELECT COUNT(*) FROM LapinsdyeFinish WHERE PartOfWorkEffort = ?"),
                 {r.parent})
            .toInt();
    return r;
}

// Each product's receipts of the warehouse stage, net of earlier take-backs.
db::Result netReceipts(db::Database& db, const QString& number) {
    // Rows of 120, -120 and 90 for one product add up to 90. A product whose rows cancel out is
    // dropped, so a second return finds nothing more to take back.
    return db.query(QStringLiteral("SELECT ProductID, SUM(Qty) FROM WEforWIPdiv WHERE WorkEffortID = ? "
                                   "GROUP BY ProductID HAVING SUM(Qty) <> 0 ORDER BY ProductID"),
                    {QStringLiteral("D") + number});
}
} // namespace

// Adds up the products' net receipts; a stage received under two products with 100 and 20 cones
// gives 120, and one without receipts gives 0.
double conesInStock(db::Database& db, const QString& number) {
    util::QuantitySum cones;
    const db::Result r = netReceipts(db, number);
    for (int i = 0; i < r.size(); ++i)
        cones.add(r.at(i, 1).toDouble());
    return cones.value();
}

// Call it inside a transaction and before the rows are reopened. It cancels receipts by adding
// opposite ledger rows rather than deleting the old ones, so the ledger keeps its history and the
// sums still come out right.
void takeBackForReturn(db::Database& db, const QString& number, const QDateTime& now) {
    const QString parent = QStringLiteral("W") + number;
    const QString warehouse = QStringLiteral("D") + number;
    // Comes before any write: once a warehouse report row carries the flag, the whole return is
    // refused.
    if (db.value(QStringLiteral(
                     "SELECT 1 FROM WEForReportDiv WHERE WorkEffortID = ? AND COALESCE(Flag, 0) <> 0"),
                 {warehouse})
            .isValid())
        refuse(QStringLiteral("Work effort %1 is given to an export order from the warehouse; it cannot be "
                              "returned. Nothing was returned.")
                   .arg(parent),
               QStringLiteral("Attention"));
    masterdata::StockBook book(db);
    // Read in full before the loop, because the loop adds rows to the same table.
    const db::Result received = netReceipts(db, number);
    for (int i = 0; i < received.size(); ++i) {
        const QString product = received.at(i, 0).toString();
        // A net of 120 leads to a new row of -120 with its own receipt number, and the same 120
        // leave the product's stock. The planned quantity is passed as 0 here and restored
        // separately below.
        const double cones = received.at(i, 1).toDouble();
        db.exec(
            QStringLiteral("INSERT INTO WEforWIPdiv (Recno, WorkEffortID, TglMasuk, Qty, PartOfWorkEffort, "
                           "ProductID) VALUES (?, ?, ?, ?, ?, ?)"),
            {takeReceiptNumber(db), warehouse, now, -cones, parent, product});
        try {
            book.warehouseReceiptTakenBack(product, cones, 0.0);
        } catch (const masterdata::ProductNotFound&) {
            refuse(QStringLiteral("Product %1 does not exist; nothing was returned.").arg(product));
        }
    }
    // Reopened, the parent is planned again: a later receipt or lot out gives its cones back once more.
    const db::Result p =
        db.query(QStringLiteral("SELECT w.QtyToProduce, i.ProductID FROM SWorkEffort w LEFT JOIN "
                                "SWorkEffortInventoryProduced i ON i.WorkEffortID = w.WorkEffortID "
                                "WHERE w.WorkEffortID = ? AND COALESCE(w.Finish, 0) <> 0"),
                 {parent});
    // The query finds the parent only while it is finished. An open parent never gave up its
    // planned cones, so planning them again would count them twice. A parent without a product, or
    // with one no longer in SProduct, is passed over without stopping the return.
    if (!p.empty() && !p.at(0, 1).toString().isEmpty() &&
        db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {p.at(0, 1)}).isValid())
        book.workEffortPlanned(p.at(0, 1).toString(), p.at(0, 0).toDouble());
}

// A preview without lock or transaction; the figures can change before the user confirms.
ReturnPlan planReturn(db::Database& db, const QString& anyId) {
    ReturnPlan plan = countReturn(db, anyId);
    if (!plan.number.isEmpty()) plan.conesInStock = conesInStock(db, plan.number);
    return plan;
}

// Returns the whole work effort, whichever of its stage ids is given. The plan it hands back
// describes the state before the return, which is why the counting comes first.
ReturnPlan postReturn(db::Database& db, const QString& anyId, const QDate& masalahDate,
                      const QDateTime& now) {
    const QString number = planning::workEffortNumber(anyId);
    if (number.isEmpty()) refuse(kDataNotFound, QStringLiteral("Error"));
    return db.transact([&] {
        holdWorkEffort(db, anyId);
        ReturnPlan plan = countReturn(db, anyId);
        // Has to be read before the take-back, after which the net receipts are 0.
        plan.conesInStock = conesInStock(db, number);
        takeBackForReturn(db, number, now);
        const QVariant day = masalahDate.isValid() ? QVariant(masalahDate) : QVariant();
        // All five rows must exist. If the D row is missing, the refusal also gives up the updates
        // already made to A, B and C, since they share the transaction.
        for (QChar letter : QStringLiteral("ABCDW")) {
            const QString id = QString(letter) + number;
            int n = 0;
            // The parent is reopened and renamed but keeps its schedule and finish dates; the
            // stages lose their completion and finish dates, and all but dyeing their start as
            // well.
            if (letter == QLatin1Char('W'))
                n = db.exec(QStringLiteral("UPDATE SWorkEffort SET Name = ?, Finish = 0, MasalahDate = ? "
                                           "WHERE WorkEffortID = ?"),
                            {planning::kReturnedName, day, id});
            else if (letter == QLatin1Char('A')) // dyeing keeps its start
                n = db.exec(
                    QStringLiteral("UPDATE SWorkEffort SET Name = ?, Finish = 0, SchedCompDate = NULL, "
                                   "FinishDate = NULL, MasalahDate = ? WHERE WorkEffortID = ?"),
                    {planning::kReturnedName, day, id});
            else
                n = db.exec(
                    QStringLiteral("UPDATE SWorkEffort SET Name = ?, Finish = 0, SchedCompDate = NULL, "
                                   "SchedStartDate = NULL, FinishDate = NULL, MasalahDate = ? "
                                   "WHERE WorkEffortID = ?"),
                    {planning::kReturnedName, day, id});
            if (n == 0) refuse(QStringLiteral("Work effort %1 is missing; nothing was returned.").arg(id));
        }
        // The same patterns as in countReturn, so that the rows deleted are the ones the plan
        // counted. A change to one of them belongs in both places.
        const QString endsWith = QLatin1Char('%') + db::likeEscape(number);
        DivisionReport::removeWorkEffort(db, number);
        db.exec(QStringLiteral("DELETE FROM SWorkEffortFinish WHERE WorkEffortID LIKE ? ESCAPE '\\'"),
                {endsWith});
        db.exec(QStringLiteral("DELETE FROM Lapinsdye WHERE PartOfWorkEffort = ?"), {plan.parent});
        db.exec(QStringLiteral("DELETE FROM LapinsdyeFinish WHERE PartOfWorkEffort = ?"), {plan.parent});
        return plan;
    });
}

// ---- Code lists, products, the open list ---------------------------------------------

QString codeFlagColumn(const QString& division) {
    // The match is exact, including the spelling "wending". Any other division yields an empty
    // name, for which reportCodes returns an empty list without a query.
    if (division == QLatin1String("dyeing")) return QStringLiteral("Dyeing");
    if (division == QLatin1String("wending")) return QStringLiteral("Winding");
    if (division == QLatin1String("inspection")) return QStringLiteral("Inspeksi");
    return {};
}

QStringList reportCodes(db::Database& db, const QString& group, const QString& division) {
    // A column name can't be bound as a parameter, so it is put into the text itself; the group,
    // which can be, stays a parameter.
    const QString flag = codeFlagColumn(division); // one of three fixed names, never user text
    if (flag.isEmpty()) return {};
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT DISTINCT Kode FROM Code WHERE Grup = ? AND COALESCE(%1, 0) <> 0 AND Kode IS NOT NULL "
            "ORDER BY Kode")
            .arg(flag),
        {group});
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}

// An unknown id gives nullopt, whereas a known product with null columns gives empty texts and
// zeros.
std::optional<ProductView> lookUpProduct(db::Database& db, const QString& productId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT Grup, Panjang, Color, jenis, ConID, Berat, Chis FROM SProduct WHERE ProductID = ?"),
        {productId});
    if (r.empty()) return std::nullopt;
    auto text = [&](int c) { return r.at(0, c).isNull() ? QString() : r.at(0, c).toString(); };
    // Filled by position, so the order here must follow the fields of ProductView as well as the
    // columns of the query.
    ProductView p{text(0), text(1), text(2), text(3), text(4), r.at(0, 5).toDouble(), r.at(0, 6).toDouble()};
    return p;
}

// Lists the division's work efforts whose produced quantity is 0. In SQL a null is not equal to 0,
// so rows without a value there don't appear.
QStringList openWorkEfforts(db::Database& db, const QString& level) {
    db::Cursor c = db.cursor(
        QStringLiteral("SELECT w.WorkEffortID FROM SWorkEffort w INNER JOIN SWorkEffortPartyAssignment a ON "
                       "w.WorkEffortID = a.WorkEffortID WHERE w.QtyProduced = 0 AND a.PartyID = ? "
                       "ORDER BY w.WorkEffortID"),
        {level.trimmed()});
    QStringList out;
    while (c.next())
        out << c.value(0).toString();
    return out;
}

// Turns typed text into a number, or nullopt for what isn't one. What an empty box means is left
// to the caller: 0 where the field may be left out, no value where it must be filled.
std::optional<double> quantityOf(const QString& text, bool emptyIsZero) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return emptyIsZero ? std::optional<double>(0.0) : std::nullopt;
    // Takes "12", "12.", ".5", "-4" and "1e3", and turns down "1,5" or "12 kg" as a whole instead
    // of reading only the leading digits.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch()) return std::nullopt;
    // The pattern sets no upper size: "1e13" passes it and is stopped by the limit below, while
    // exactly 1e12 is still accepted. The sign is not judged here, so negative values reach the
    // caller.
    const std::optional<double> v = util::readQuantity(t);
    // Beyond a trillion cones is a typing slip, not a quantity.
    if (!v || std::fabs(*v) > 1e12) return std::nullopt;
    return v;
}

} // namespace production
