/*
 * Keeps the one DyeingMaterial row of a dyeing stage: postRequest inserts it, postProcess sets its
 * next process flag, and findRequest reads it for both. An id that names a stage is first reduced
 * to A and five digits, so longer spellings reach the same row. Broken rules leave as Refused with
 * nothing written. materialView stands apart and only reads the parent's plan, product and
 * machine.
 */
#include "dyeinginspection/MaterialRequests.h"

#include "dyeinginspection/LotIds.h"

namespace dyeing {

namespace {

// Null and unset values both become an empty string, so a missing row and a blank column look
// alike to the callers.
QString text(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
}

QString first(db::Database& db, const QString& sql, const QString& id) {
    return text(db.value(sql, {id}));
}

// Index 0 belongs to process 1. The names are put into the UPDATE text itself, so both arrays must
// hold plain column names and stay in step.
const char* const kFlags[] = {"DyProses", "DyProses2", "DyProses3", "DyProses4"};
const char* const kDates[] = {"DyProsesDate", "DyProsesDate2", "DyProsesDate3", "DyProsesDate4"};

} // namespace

QString MaterialView::summary() const {
    return QStringLiteral("( ") + grup + QStringLiteral("   ") + conId + QStringLiteral("   ") + panjang +
           QStringLiteral("m )");
}

std::optional<MaterialView> materialView(db::Database& db, const QString& parent) {
    const db::Result w =
        db.query(QStringLiteral("SELECT QtyToProduceChis, Material FROM SWorkEffort WHERE WorkEffortID = ?"),
                 {parent});
    if (w.empty()) return std::nullopt;
    MaterialView v;
    v.parent = parent;
    v.cheeses = w.at(0, 0);
    v.material = text(w.at(0, 1));
    // MIN settles on one product when the work effort has several, and gives null, read as empty,
    // when it has none.
    const QString product = first(
        db, QStringLiteral("SELECT MIN(ProductID) FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
        parent);
    v.machine =
        first(db,
              QStringLiteral(
                  "SELECT MIN(FixedAssetID) FROM SWorkEffortFixedAssetAssignment WHERE WorkEffortID = ?"),
              parent);
    // Without a product, or without its SProduct row, these fields stay empty and the view is
    // still returned.
    if (!product.isEmpty()) {
        const db::Result p = db.query(
            QStringLiteral("SELECT jenis, Grup, ConID, Panjang, Color FROM SProduct WHERE ProductID = ?"),
            {product});
        if (!p.empty()) {
            v.jenis = text(p.at(0, 0));
            v.grup = text(p.at(0, 1));
            v.conId = text(p.at(0, 2));
            v.panjang = text(p.at(0, 3));
            v.color = text(p.at(0, 4));
        }
    }
    return v;
}

int MaterialRequest::nextProcess() const {
    // The first gap wins: flags 1, 0, 1, 0 give process 2.
    for (int i = 0; i < 4; ++i)
        if (processes[i] == 0) return i + 1;
    return 0;
}

std::optional<MaterialRequest> findRequest(db::Database& db, const QString& workEffortId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT WorkEffortID, Tanggal, Jam, DyProses, DyProses2, DyProses3, DyProses4 FROM "
                       "DyeingMaterial WHERE WorkEffortID = ?"),
        {workEffortId});
    if (r.empty()) return std::nullopt;
    MaterialRequest m;
    m.workEffortId = r.at(0, 0).toString();
    // Tanggal supplies the day and Jam the time of day, matching the way postRequest stores them.
    const QDate day = r.at(0, 1).toDateTime().date();
    m.requested = QDateTime(day, r.at(0, 2).toDateTime().time());
    for (int i = 0; i < 4; ++i) // a null flag counts as recorded, as the gate reads it
        m.processes[i] = r.at(0, 3 + i).isNull() ? 1 : r.at(0, 3 + i).toInt();
    return m;
}

Refusal alreadyRequested(const MaterialRequest& r) {
    return {QStringLiteral("This WE already been request of MATERIAL !!!\r\n") +
                r.requested.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                r.requested.time().toString(QStringLiteral("HH:mm:ss")) +
                QStringLiteral("\r\n \r\nSorry, System can not process this WE"),
            QStringLiteral("Attention !"), Refusal::Icon::Critical};
}

Refusal neverRequested() {
    return {QStringLiteral("This WE have never request of MATERIAL !!!\r\n \r\nSorry, System can not process "
                           "this WE"),
            QStringLiteral("Perhatian !"), Refusal::Icon::Critical};
}

std::optional<Refusal> checkStageId(const QString& id) {
    if (!id.startsWith(QLatin1Char('A'))) return Refusal{kNotLetterA, QStringLiteral("Error")};
    // A01234 and A001234 both pass; A1234 does not, because its last five characters include the
    // letter.
    if (dyeingStageOf(id).isEmpty())
        return Refusal{
            QStringLiteral("A dyeing work effort is the letter A and the five digits of its lot, not %1.")
                .arg(id),
            QStringLiteral("Error")};
    return std::nullopt;
}

void postRequest(db::Database& db, const QString& typedId, const QDateTime& now) {
    // Must come before the id is rebuilt, since dyeingStageOf gives an empty key for an id that
    // fails here.
    if (auto r = checkStageId(normalisedId(typedId))) throw Refused(*r);
    // Kept under the stage the id names, where the processes and the intake look for it.
    const QString id = dyeingStageOf(normalisedId(typedId));
    try {
        db.transact([&] {
            if (auto earlier = findRequest(db, id)) throw Refused(alreadyRequested(*earlier));
            // The parent, W01234 for A01234, has to exist; the stage's own work effort is not
            // looked up.
            if (!db.value(QStringLiteral("SELECT 1 FROM SWorkEffort WHERE WorkEffortID = ?"), {lotParent(id)})
                     .isValid())
                throw Refused({kDataNotFound, QStringLiteral("Error")});
            // Tanggal is cut to midnight to name the day, while Jam keeps the whole moment.
            db.exec(
                QStringLiteral("INSERT INTO DyeingMaterial (WorkEffortID, PartOfWorkEffort, Tanggal, Jam) "
                               "VALUES (?, ?, ?, ?)"),
                {id, lotParent(id), QDateTime(now.date(), QTime(0, 0)), now});
        });
    } catch (const db::Error& e) {
        // Another user's request got in between the check and the insert.
        if (!e.isUniqueViolation()) throw;
        // The row found now is the one that won the race, so its date and time go into the
        // refusal. When there is none, the violation had another cause and is passed on.
        if (auto earlier = findRequest(db, id)) throw Refused(alreadyRequested(*earlier));
        throw;
    }
}

int postProcess(db::Database& db, const QString& typedId, const QDateTime& now) {
    const QString typed = normalisedId(typedId);
    const QString stage = dyeingStageOf(typed);
    // An id that names no stage is searched for as typed and ends in the neverRequested refusal
    // unless a row has that very id.
    const QString id = stage.isEmpty() ? typed : stage;
    return db.transact([&] {
        const std::optional<MaterialRequest> m = findRequest(db, id);
        if (!m) throw Refused(neverRequested());
        const int n = m->nextProcess();
        if (n == 0)
            throw Refused({QStringLiteral("All four dyeing processes of %1 are already recorded.").arg(id),
                           QStringLiteral("Perhatian !"), Refusal::Icon::Information});
        // The flag must still be 0: a second save of the same process takes the next one.
        const int changed = db.exec(QStringLiteral("UPDATE DyeingMaterial SET %1 = 1, %2 = ? WHERE "
                                                   "WorkEffortID = ? AND COALESCE(%1, 0) = 0")
                                        .arg(QLatin1String(kFlags[n - 1]), QLatin1String(kDates[n - 1])),
                                    {now, m->workEffortId});
        // Zero rows means the flag was set after findRequest read it; throwing keeps this call
        // from claiming a process recorded by someone else.
        if (changed != 1) throw db::Error(db::Error::Kind::Busy, QStringLiteral("process taken"), {});
        return n;
    });
}

// The day is a half-open range: 5 March runs from its midnight up to, but not including, midnight
// of 6 March. Rows whose Status is not 0 are neither changed nor counted.
int markDayPrinted(db::Database& db, const QDate& day) {
    return db.exec(
        QStringLiteral(
            "UPDATE DyeingMaterial SET Status = 1 WHERE Tanggal >= ? AND Tanggal < ? AND Status = 0"),
        {QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))});
}

} // namespace dyeing
