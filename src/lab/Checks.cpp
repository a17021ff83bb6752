/*
 * Carries a fastness or oil check from request to recorded result within one database row. A
 * request is checked field by field, given an id from its day's series and inserted; later the
 * typed measurements are parsed and written to that row by id, together with the done flag. What a
 * user must correct leaves these functions as a Refused exception carrying the message to show. A
 * caller that reads the check with findCheck() and hands its asRead to the record function has the
 * row compared before it is overwritten. The verdict and percentage functions are plain arithmetic
 * and touch no database.
 */
#include "lab/Checks.h"

#include "lab/LabNumbers.h"
#include "util/DateKeys.h"
#include "util/Numbers.h"

namespace lab {

namespace {

// tableOf() fills these by position, so the order of the fields matters: the table, its id column,
// then the column that is not 0 once the check is done.
struct Table {
    QString table, id, done;
};
// Any kind other than Fastness is taken as Oil. The INSERT and UPDATE statements further down
// spell these names out again, so a renamed table or column must be changed there too.
Table tableOf(CheckKind k) {
    return k == CheckKind::Fastness
               ? Table{QStringLiteral("FastnessCek"), QStringLiteral("FastID"), QStringLiteral("Cek")}
               : Table{QStringLiteral("OilCek"), QStringLiteral("CekID"), QStringLiteral("Status")};
}

// Always throws, which is why callers use it as a guard without a return after it.
void error(const char* text) {
    throw Refused(QString::fromUtf8(text));
}

// A measurement the laboratory must give: a number other than 0.
double measured(const QString& typed, const char* emptyText, const QString& notNumber) {
    // Blank or spaces alone gets the "must be filled" message, before parsing could call it not a
    // number.
    if (typed.trimmed().isEmpty()) error(emptyText);
    const std::optional<double> v = readNumber(typed);
    if (!v) throw Refused(notNumber);
    // A typed 0 or 0.0 is refused with the same text as an empty box.
    if (*v == 0) error(emptyText);
    return *v;
}

QString allocateCheck(db::Database& db, CheckKind kind, const QDate& day) {
    return allocate(db, checkSeries(kind, day),
                    QStringLiteral("All 9999 check ids of today are used; the request is not saved."));
}

} // namespace

// For 5 March 2024 the prefix is "CF/050324-" for fastness and "CO/050324-" for oil. The day is
// part of the prefix, so each day has a series of its own, and 4 is the number of counter digits.
Series checkSeries(CheckKind kind, const QDate& day) {
    const Table t = tableOf(kind);
    const QString p = kind == CheckKind::Fastness ? QStringLiteral("CF/") : QStringLiteral("CO/");
    return {t.table, t.id, p + util::ddmmyy(day) + QLatin1Char('-'), 4};
}

// For display: it reserves nothing, and the id a request really gets is allocated when it is
// saved.
QString proposedCheckId(db::Database& db, CheckKind kind, const QDate& day) {
    const Series s = checkSeries(kind, day);
    // The cap keeps the counter at four digits: were the next one 10000, the id would still end in
    // 9999.
    return format(s, std::min<qint64>(nextCounter(db, s), 9999));
}

QString parentWorkEffort(const QString& typed) {
    // The cut comes before the trim: "A00123" gives "00123" and so "W00123", while "A0012 " gives
    // "0012 " and then "W0012".
    return QStringLiteral("W") + typed.right(5).trimmed();
}

std::optional<WorkEffortInfo> lookUpWorkEffort(db::Database& db, const QString& id, bool byStage) {
    // Any other length is answered as not found without a query.
    if (id.size() != 6) return std::nullopt;
    // The stage row gives its parent (product and machine live there) and its own cheeses.
    const QString sql =
        byStage
            ? QStringLiteral("SELECT p.ConID, p.Panjang, p.Color, m.FixedAssetID, w.Ch FROM SWorkEffort w "
                             "JOIN SWorkEffortInventoryProduced i ON i.WorkEffortID = w.PartOfWorkEffort "
                             "JOIN SProduct p ON p.ProductID = i.ProductID "
                             "LEFT JOIN SWorkEffortFixedAssetAssignment m ON m.WorkEffortID = "
                             "w.PartOfWorkEffort WHERE w.WorkEffortID = ?")
            : QStringLiteral("SELECT p.ConID, p.Panjang, p.Color, m.FixedAssetID, w.Ch FROM SWorkEffort w "
                             "JOIN SWorkEffortInventoryProduced i ON i.WorkEffortID = w.WorkEffortID "
                             "JOIN SProduct p ON p.ProductID = i.ProductID "
                             "LEFT JOIN SWorkEffortFixedAssetAssignment m ON m.WorkEffortID = "
                             "w.WorkEffortID WHERE w.WorkEffortID = ?");
    // Both statements select the same five columns in the same order, because the reads below go
    // by position. The joins to product are inner ones, so a work effort without a product row
    // comes back as not found; the machine's is a LEFT JOIN and may give NULL.
    const db::Result r = db.query(sql, {id});
    if (r.empty()) return std::nullopt;
    WorkEffortInfo w;
    w.conId = r.at(0, 0).toString();
    w.panjang = r.at(0, 1).toString();
    w.color = r.at(0, 2).toString();
    w.machine = r.at(0, 3).toString();
    w.ch = r.at(0, 4).isNull() ? QString() : util::valueText(r.at(0, 4));
    return w;
}

// The checks run in a fixed order and the first that fails decides the message. They come before
// the transaction, so a refused form uses up no id. The division is not stored for this kind.
QString requestFastness(db::Database& db, const CheckRequest& in) {
    if (in.workEffort.isEmpty()) error("No WE harus diisi .. !");
    // Spaces count towards the six characters, as the number is not trimmed here.
    if (in.workEffort.size() != 6) error("No WE tidak benar .. !");
    if (in.name.isEmpty()) error("Nama harus diisi .. !");
    // The id is allocated and its row inserted in the same transaction, so that the id and the row
    // that uses it belong together.
    return db.transact([&] {
        const QString id = allocateCheck(db, CheckKind::Fastness, in.now.date());
        db.exec(
            QStringLiteral(
                "INSERT INTO FastnessCek (FastID, PartOfWorkEffort, Operator, RqFDate) VALUES (?, ?, ?, ?)"),
            {id, parentWorkEffort(in.workEffort), in.name, in.now});
        return id;
    });
}

QString requestOil(db::Database& db, const CheckRequest& in) {
    if (in.workEffort.isEmpty()) error("You must fill WE number");
    if (in.workEffort.size() != 6) error("Wrong WE number");
    if (in.name.isEmpty()) error("You must fill Name");
    if (in.division.isEmpty()) error("You must fill Divisi");
    return db.transact([&] {
        const QString id = allocateCheck(db, CheckKind::Oil, in.now.date());
        // The parent's number is stored, not the typed one: a request for "A00123" is kept under
        // "W00123".
        db.exec(QStringLiteral("INSERT INTO OilCek (CekID, PartOfWorkEffort, RqDiv, RqName, RqDate) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, parentWorkEffort(in.workEffort), in.division, in.name, in.now});
        return id;
    });
}

// The values are checked in the order RC, Nilai, name, and the first failure ends the call before
// the database is touched.
void recordFastness(db::Database& db, const FastnessResult& in, const db::RowAsRead& asRead) {
    const double rc = measured(in.rc, "RC harus diisi/tidak bisa bernilai Nol (0) .. !",
                               QStringLiteral("RC harus berupa angka .. !"));
    const double nilai = measured(in.nilai, "Nilai harus diisi/tidak bisa bernilai Nol (0) .. !",
                                  QStringLiteral("Nilai harus berupa angka .. !"));
    if (in.labName.isEmpty()) error("Nama harus diisi .. !");
    db.transact([&] {
        // The comparison runs inside the transaction and ahead of the UPDATE; after it, the values
        // to compare would already be overwritten. Without a read row the update goes by id alone.
        if (asRead.isSet()) asRead.requireAsRead(db);
        const int n =
            db.exec(QStringLiteral("UPDATE FastnessCek SET rc = ?, Nilai = ?, LabFName = ?, LabFDate = ?, "
                                   "Cek = 1 WHERE FastID = ?"),
                    {rc, nilai, in.labName, in.now, in.id});
        // No row changed means that no check has this id.
        if (n == 0) throw Refused(kCheckNotFound);
    });
}

void recordOil(db::Database& db, const OilResult& in, const db::RowAsRead& asRead) {
    const double bb = measured(in.thread, "Thread Weight can not be worth Zero or Empty",
                               QStringLiteral("Thread Weight must be a number"));
    const double bc = measured(in.cup, "CUP Weight can not be worth Zero or Empty",
                               QStringLiteral("CUP Weight must be a number"));
    const double bco = measured(in.cupOil, "Oil Weight can not be worth Zero or Empty",
                                QStringLiteral("Oil Weight must be a number"));
    if (in.labName.isEmpty()) error("You must fill Name");
    // Same sequence as in recordFastness(): compare, update, then refuse if nothing matched. The
    // three weights and Status = 1 go in one statement, so a check is not marked done without its
    // weights.
    db.transact([&] {
        if (asRead.isSet()) asRead.requireAsRead(db);
        const int n = db.exec(QStringLiteral("UPDATE OilCek SET BrtBenang = ?, BrtCup = ?, BrtCupOil = ?, "
                                             "LabName = ?, LabDate = ?, Status = 1 WHERE CekID = ?"),
                              {bb, bc, bco, in.labName, in.now, in.id});
        if (n == 0) throw Refused(kCheckNotFound);
    });
}

std::optional<StoredCheck> findCheck(db::Database& db, CheckKind kind, const QString& id) {
    if (id.isEmpty()) return std::nullopt;
    const Table t = tableOf(kind);
    const bool fastness = kind == CheckKind::Fastness;
    const QString name = fastness ? QStringLiteral("Operator") : QStringLiteral("RqName");
    // The results too: a result another user recorded meanwhile is not written over.
    QStringList columns{QStringLiteral("PartOfWorkEffort"), name, t.done};
    columns << (fastness ? QStringList{QStringLiteral("rc"), QStringLiteral("Nilai"),
                                       QStringLiteral("LabFName"), QStringLiteral("LabFDate")}
                         : QStringList{QStringLiteral("BrtBenang"), QStringLiteral("BrtCup"),
                                       QStringLiteral("BrtCupOil"), QStringLiteral("LabName"),
                                       QStringLiteral("LabDate")});
    StoredCheck c;
    c.asRead = db::RowAsRead::read(db, t.table, {t.id}, {id}, columns);
    if (!c.asRead.exists()) return std::nullopt;
    c.partOfWorkEffort = c.asRead.value(QStringLiteral("PartOfWorkEffort")).toString();
    c.name = c.asRead.value(name).toString();
    // Any value other than 0 counts as done; a NULL converts to 0 and so reads as still open.
    c.done = c.asRead.value(t.done).toInt() != 0;
    return c;
}

std::optional<Verdict> fastnessVerdict(std::optional<double> value) {
    if (!value) return std::nullopt;
    // 3 itself passes, 2.9 does not.
    return *value >= 3 ? Verdict{QStringLiteral("OK Fastness"), true}
                       : Verdict{QStringLiteral("OUT Fastness"), false};
}

std::optional<double> oilPercent(std::optional<double> thread, std::optional<double> cup,
                                 std::optional<double> cupOil) {
    // The thread weight is the divisor, so 0 gives no result instead of an infinite one.
    if (!thread || !cup || !cupOil || *thread == 0) return std::nullopt;
    // With thread 10, cup 20 and cup with oil 20.25, the oil is 0.25 and the result 2.5 percent,
    // which oilVerdict() accepts.
    return (*cupOil - *cup) / *thread * 100;
}

Verdict oilVerdict(double percent) {
    // Nothing is rounded first: 3.54 is out even if a window shows it as 3.5.
    return percent >= 1.5 && percent <= 3.5 ? Verdict{QStringLiteral("OK S-35"), true}
                                            : Verdict{QStringLiteral("OUT S-35"), false};
}

} // namespace lab
