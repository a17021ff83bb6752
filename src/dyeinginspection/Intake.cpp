/*
 * Decides whether a dyed lot may be taken in, records the intake, and undoes a lot's progress when
 * it is returned. intakeGate only reads; postIntake runs it again inside its transaction, so a
 * check made earlier is never relied on for the write. The id of the latest intake travels out
 * through the gate and back as intakeSeen, which exposes an intake made in between. Returns work
 * on every row whose id ends in the lot number: planLotReturn counts them and postLotReturn
 * changes them. Rule failures leave the posting functions as Refused, with text for the user.
 */
#include "dyeinginspection/Intake.h"

#include "dyeinginspection/LotIds.h"
#include "planning/TypedFigures.h"
#include "planning/WorkEfforts.h"
#include "production/DivisionReport.h"
#include "util/DateTexts.h"

#include <QLocale>

namespace dyeing {

namespace {

// One answer for several causes: no assignment, no stage row, or a lot without work efforts.
Refusal notFound() {
    return {kDataNotFound, QStringLiteral("Error")};
}

// The material request must carry a recorded first process; nullopt when it does.
std::optional<Refusal> materialRefusal(db::Database& db, const QString& stageId) {
    const std::optional<MaterialRequest> m = findRequest(db, stageId);
    if (!m) return Refusal{kNoMaterial, QStringLiteral("Warning"), Refusal::Icon::Critical};
    // A request row may exist before any process is recorded; zero in the first slot marks that
    // case and gets its own message.
    if (m->processes[0] == 0) return Refusal{kNoProcess, QStringLiteral("Warning"), Refusal::Icon::Critical};
    return std::nullopt;
}

// True only if the work effort exists and is assigned to this division. The join demands both
// rows, and the level is trimmed before it is compared with the party id.
bool assignedTo(db::Database& db, const QString& id, const QString& level) {
    return db
        .value(
            QStringLiteral("SELECT a.PartyID FROM SWorkEffort w INNER JOIN SWorkEffortPartyAssignment a ON "
                           "a.WorkEffortID = w.WorkEffortID WHERE w.WorkEffortID = ? AND a.PartyID = ?"),
            {id, level.trimmed()})
        .isValid();
}

// Matches all stages of a lot by their common ending: 12345 becomes %12345, which finds A12345 and
// B12345 alike. Queries using it need the ESCAPE '\' clause, or escaped characters would be read
// wrongly.
QString likeEnding(const QString& number) {
    return QLatin1Char('%') + db::likeEscape(number);
}

// A box's text as a quantity of the intake; refused with the box's caption when it is none.
double quantity(const QString& text, const char* caption) {
    // Zero passes; unreadable text and negative figures such as -1 are refused.
    const std::optional<double> v = production::quantityOf(text, true);
    if (!v || *v < 0)
        throw Refused({QStringLiteral("%1 must be a number of 0 or more.").arg(QLatin1String(caption)),
                       QStringLiteral("Attention")});
    return *v;
}

} // namespace

// Gives nullopt for a lot never taken in. Of two rows with the same moment the higher ID wins, so
// the answer is always the same row.
std::optional<IntakeRow> latestIntake(db::Database& db, const QString& parent) {
    // A row without its moment counts as the oldest, on every engine alike.
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT ID, TglMasukNow, Keterangan, ProductID FROM Lapinsdye WHERE PartOfWorkEffort = ? "
            "ORDER BY CASE WHEN TglMasukNow IS NULL THEN 1 ELSE 0 END, TglMasukNow DESC, ID DESC LIMIT 1"),
        {parent});
    if (r.empty()) return std::nullopt;
    return IntakeRow{r.at(0, 0).toLongLong(), r.at(0, 1).toDateTime(), r.at(0, 2).toString(),
                     r.at(0, 3).toString()};
}

// A row without a valid moment leaves the date blank but still names the inspector. The time is on
// the twelve-hour clock: 14:05:09 reads 02:05:09 PM.
QString earlierIntakeText(const QString& typedId, const IntakeRow& r) {
    // The month in the desktop's language; AM and PM as written, whatever the settings.
    const QString when = r.when.isValid() ? util::shownDate(r.when, QStringLiteral("dd/MMM/yyyy")) +
                                                QLocale::c().toString(r.when, QStringLiteral("  hh:mm:ss AP"))
                                          : QString();
    return QStringLiteral("WE  ") + typedId +
           QStringLiteral(" already been input.\r\nLast on :\r\n\r\nDate : ") + when +
           QStringLiteral("\r\nName     : ") + r.inspector;
}

// Checks in order: assignment, stage row, level, material request. Under six characters the result
// stays at its defaults, as typing is still going on. An earlier intake does not refuse; it is
// reported in before for the caller to judge.
IntakeGateResult intakeGate(db::Database& db, const QString& typedId, const QString& level) {
    IntakeGateResult g;
    if (typedId.size() < 6) return g;
    auto refuse = [&](Refusal r) {
        g.kind = IntakeGateResult::Kind::Refused;
        g.refusal = std::move(r);
        return g;
    };
    if (!assignedTo(db, typedId, level)) return refuse(notFound());
    std::optional<production::StageView> stage = production::loadStage(db, typedId);
    if (!stage) return refuse(notFound());
    // Only level 2 goes on to the material check and admission. Other levels get Silent, without a
    // stage or a message.
    if (level.trimmed() != QLatin1String("2")) {
        g.kind = IntakeGateResult::Kind::Silent;
        return g;
    }
    if (auto r = materialRefusal(db, stage->workEffortId)) return refuse(*r);
    const QString parent = lotParent(stage->workEffortId);
    // before stays empty when the id yields no parent, which reads the same as no earlier intake.
    if (!parent.isEmpty()) g.before = latestIntake(db, parent);
    // Moved last, because the checks above still read the id from stage.
    g.stage = std::move(*stage);
    g.kind = IntakeGateResult::Kind::Admitted;
    return g;
}

// Validates all typed figures before the transaction opens, then inserts the intake row and
// updates the stage together. Returns the ID of the new row.
qint64 postIntake(db::Database& db, const IntakeInput& in) {
    if (in.productId.isEmpty() || in.workEffortId.isEmpty())
        throw Refused({kMustFill, QStringLiteral("Mirta Security")});
    if (in.inspector.isEmpty())
        throw Refused({kNameMissing, QStringLiteral("Attention"), Refusal::Icon::Information});
    const double bClass = quantity(in.bClassQty, "BClass Qty");
    const double waste = quantity(in.wasteQty, "Waste Qty");
    std::optional<double> stageBClass;
    // Blank and zero differ: blank leaves the stored quantity alone, 0 overwrites it with 0.
    if (!in.stageBClass.trimmed().isEmpty()) stageBClass = quantity(in.stageBClass, "BClass Qty(Cones)");
    // The stage row's plan, written back as the window shows it.
    double hours = 0, dollars = 0;
    try {
        hours = planning::quantityIn(in.hours, QStringLiteral("TTL Hours Allowed"), {true, true});
        dollars = planning::amountIn(in.dollars, QStringLiteral("TTL Dollars Allowed"), {true, true});
    } catch (const planning::FigureRefused& r) {
        // Turned into Refused so that callers handle one kind of refusal.
        throw Refused({r.message(), QStringLiteral("Attention")});
    }

    return db.transact([&] {
        // The lot may have changed since the window admitted it.
        production::holdWorkEffort(db, in.workEffortId);
        const IntakeGateResult g = intakeGate(db, in.workEffortId, in.level);
        if (g.kind == IntakeGateResult::Kind::Refused) throw Refused(g.refusal);
        // Covers the results without a refusal of their own, a short id or another level; for a
        // save these count as not found.
        if (g.kind != IntakeGateResult::Kind::Admitted) throw Refused(notFound());
        // Zero stands for no earlier intake. If the window saw row 41 and the latest is now 42,
        // the save stops; if it saw none and there is still none, 0 equals 0 and it goes on.
        if ((g.before ? g.before->id : 0) != in.intakeSeen)
            throw Refused(
                {QStringLiteral("Work effort %1 was taken in by another user meanwhile; nothing was "
                                "saved.")
                     .arg(g.stage.workEffortId),
                 QStringLiteral("Attention")});
        const QString parent = g.stage.partOf.isEmpty() ? lotParent(g.stage.workEffortId) : g.stage.partOf;
        // TglMasuk gets the day at midnight, TglMasukNow the full moment that latestIntake sorts
        // by. A quantity of 0 is stored as NULL together with its code, so no code stands without
        // a quantity.
        const qint64 id = db.insertReturningId(
            QStringLiteral(
                "INSERT INTO Lapinsdye (PartOfWorkEffort, ProductID, Keterangan, TglMasuk, TglMasukNow, "
                "BClassQty, KodeBClass, WasteQty, KodeWaste) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {parent, in.productId, in.inspector, QDateTime(in.now.date(), QTime(0, 0)), in.now,
             bClass > 0 ? QVariant(bClass) : QVariant(), bClass > 0 ? QVariant(in.bClassCode) : QVariant(),
             waste > 0 ? QVariant(waste) : QVariant(), waste > 0 ? QVariant(in.wasteCode) : QVariant()},
            QStringLiteral("ID"));
        // The %1 after "Finish = 1" is the place for the optional BClassQty column. Its value must
        // go in just before the id: six parameters without it, seven with it.
        const QString set = QStringLiteral("UPDATE SWorkEffort SET SchedCompDate = ?, TTLDollarsAllowed = ?, "
                                           "TTLHoursAllowed = ?, SpecialTerms = "
                                           "?, Description = ?, Finish = 1%1 WHERE WorkEffortID = ?");
        db::Params p{in.now, dollars, hours, in.specialTerms, in.description};
        if (stageBClass) p.push_back(*stageBClass);
        p.push_back(g.stage.workEffortId);
        db.exec(set.arg(stageBClass ? QStringLiteral(", BClassQty = ?") : QString()), p);
        return id;
    });
}

// ---- Return of a lot ---------------------------------------------------------------

namespace {
// Refuses an id without a lot number, and a lot with no work effort even if the other tables still
// have rows for it.
LotReturn countLot(db::Database& db, const QString& anyId) {
    LotReturn r;
    r.number = lotNumber(anyId);
    if (r.number.isEmpty())
        throw Refused(
            {QStringLiteral("A lot is returned by its work effort id ending in five digits, not \"%1\".")
                 .arg(anyId.trimmed()),
             QStringLiteral("Error")});
    const QString like = likeEnding(r.number);
    // A table name cannot be bound as a parameter, so it is put into the text from the fixed names
    // below; the pattern is bound.
    auto count = [&](const char* table) {
        return db
            .value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE WorkEffortID LIKE ? ESCAPE '\\'")
                       .arg(QLatin1String(table)),
                   {like})
            .toInt();
    };
    r.workEfforts = count("SWorkEffort");
    r.reports = count("WEForReportDiv");
    r.handOvers = count("SWorkEffortFinish");
    if (r.workEfforts == 0) throw Refused(notFound());
    return r;
}
} // namespace

// Writes nothing, so the extent of a return can be shown before it is posted.
LotReturn planLotReturn(db::Database& db, const QString& anyId) {
    return countLot(db, anyId);
}

// Counts again inside the transaction, then replaces those counts with the numbers of rows really
// changed. Any id of the lot will do, since only its five-digit ending selects the rows.
LotReturn postLotReturn(db::Database& db, const QString& anyId, const QDate& masalahDate,
                        const QDateTime& now) {
    return db.transact([&] {
        production::holdWorkEffort(db, anyId);
        LotReturn r = countLot(db, anyId);
        const QString like = likeEnding(r.number);
        try {
            // Comes before the three changes below, so a refusal here ends the transaction before
            // any of them has run.
            production::takeBackForReturn(db, r.number, now);
        } catch (const production::StageRefused& e) {
            throw Refused({e.refusal().text, e.refusal().title});
        }
        // Reopens every stage of the lot, not only the one given. An invalid date is stored as
        // NULL, a valid one at midnight.
        r.workEfforts = db.exec(
            QStringLiteral("UPDATE SWorkEffort SET Name = ?, Finish = 0, MasalahDate = ? WHERE "
                           "WorkEffortID LIKE ? ESCAPE '\\'"),
            {planning::kReturnedName,
             masalahDate.isValid() ? QVariant(QDateTime(masalahDate, QTime(0, 0))) : QVariant(), like});
        r.reports = production::DivisionReport::removeWorkEffort(db, r.number);
        r.handOvers = db.exec(
            QStringLiteral("DELETE FROM SWorkEffortFinish WHERE WorkEffortID LIKE ? ESCAPE '\\'"), {like});
        return r;
    });
}

} // namespace dyeing
