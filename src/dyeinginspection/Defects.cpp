/*
 * Checks a defect finding of a dyed lot and stores it twice: as a new row in the log DyeInsMasalah
 * and as a value in one column of the lot's latest Lapinsdye row. The table of kinds drives this,
 * giving the text to match, the column to fill and whether the value is an answer or a quantity.
 * Checks come before the transaction, so a refused finding writes nothing. The last two functions
 * count and remove rows of the hand-over register.
 */
#include "dyeinginspection/Defects.h"

#include "dyeinginspection/Intake.h"
#include "dyeinginspection/LotIds.h"
#include "util/Numbers.h"

namespace dyeing {

// Built on the first call and kept for the program's life, so pointers into it stay valid. A
// column here must exist in Lapinsdye with a fitting type: quantity columns for the plain kinds,
// text columns for the two with check set.
const std::vector<DefectKind>& defectKinds() {
    static const std::vector<DefectKind> kinds = {
        {"Beda Warna", "BedaWarna", false},
        {"Belang", "Belang", false},
        {"Kotor dari Mesin", "KotorMesin", false},
        {"Kotor dari Tangan", "KotorTangan", false},
        {"OB", "OB", false},
        {"Gulungan Jelek", "GulJelek", false},
        {"PP Rusak", "PPRusak", false},
        {"Material Campur", "MaterialCmp", false},
        {"Twist Kurang", "KurangTwist", false},
        {"Cek Dalam CH", "CekDalamCH", true},
        {"Tension", "Tension", false},
        {"Fastness", "Fastness", true},
    };
    return kinds;
}

// The loop takes references, so the address returned is that of the table's own entry and outlives
// the call.
const DefectKind* defectKind(const QString& kind) {
    for (const DefectKind& k : defectKinds())
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

QStringList defectKindNames() {
    QStringList out;
    for (const DefectKind& k : defectKinds())
        out << QLatin1String(k.kind);
    return out;
}

Finding checkFinding(const QString& kindText, const QString& valueText) {
    Finding f;
    f.kind = defectKind(kindText);
    if (!f.kind)
        throw Refused({QStringLiteral("Choose one of the twelve defect kinds from the list."),
                       QStringLiteral("Mirta Security")});
    const QString value = valueText.trimmed();
    // Answer kinds compare exactly after trimming: " OK " is stored as "OK", while "ok" is
    // refused.
    if (f.kind->check) {
        if (value != QLatin1String("OK") && value != QLatin1String("NO"))
            throw Refused({QStringLiteral("%1 is \"OK\" or \"NO\": choose it from the list again.")
                               .arg(QLatin1String(f.kind->kind)),
                           QStringLiteral("Mirta Security")});
        f.columnValue = value;
        return f; // the log counts the answer as 0
    }
    // Text that gives no quantity and a negative quantity are refused alike; 0 is accepted. "3"
    // for Tension gives 3 both for the column and for the log.
    const std::optional<double> q = production::quantityOf(value, false);
    if (!q || *q < 0)
        throw Refused({QStringLiteral("The value of %1 must be a quantity of 0 or more.")
                           .arg(QLatin1String(f.kind->kind)),
                       QStringLiteral("Mirta Security")});
    f.columnValue = *q;
    f.loggedQty = *q;
    return f;
}

// The log grows while the column is overwritten: Belang found as 3 and later as 5 leaves two log
// rows, and 5 in the Belang column if the same intake is still the latest.
DefectRecorded recordDefect(db::Database& db, const DefectInput& in) {
    if (in.typedId.isEmpty()) throw Refused({kMustFill, QStringLiteral("Mirta Security")});
    DefectRecorded out;
    out.parent = lotParent(in.typedId);
    if (out.parent.isEmpty())
        throw Refused(
            {QStringLiteral("A defect is recorded for a work effort id ending in five digits, not \"%1\".")
                 .arg(in.typedId.trimmed()),
             QStringLiteral("Mirta Security")});
    // Done before the transaction opens, so a wrong kind or value is refused without holding the
    // lot.
    const Finding finding = checkFinding(in.kind, in.value);
    return db.transact([&] {
        // The lot held: the finding goes to the intake that is the latest when it is written.
        production::holdWorkEffort(db, out.parent);
        const std::optional<IntakeRow> intake = latestIntake(db, out.parent);
        const QVariant product = db.value(
            QStringLiteral("SELECT MIN(ProductID) FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
            {out.parent});
        // MIN gives one row even when nothing was produced, holding NULL, hence the null test
        // beside isValid. The intake's product is the fallback, and with no intake the product
        // stays empty.
        out.productId = product.isValid() && !product.isNull() ? product.toString()
                        : intake                               ? intake->productId
                                                               : QString();
        db.exec(
            QStringLiteral("INSERT INTO DyeInsMasalah (WorkEffortID, Tanggal, Qty, Description, ProductID) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {out.parent, in.now, finding.loggedQty, in.kind, out.productId});
        // The finding is logged all the same; the value waits for no intake row.
        if (!intake) return out;
        // Set only on this path, so an id of 0 tells the caller that the finding was logged but no
        // column took it.
        out.intakeId = intake->id;
        // The column name comes from the fixed table of kinds, never from the box.
        db.exec(QStringLiteral("UPDATE Lapinsdye SET %1 = ? WHERE ID = ?")
                    .arg(QLatin1String(finding.kind->column)),
                {finding.columnValue, intake->id});
        return out;
    });
}

int handOverRows(db::Database& db, const QString& workEffortId) {
    return db
        .value(QStringLiteral("SELECT COUNT(*) FROM SWorkEffortFinish WHERE WorkEffortID = ?"),
               {workEffortId})
        .toInt();
}

// Removes at most one row even if the id has several; false means there was none to remove.
bool takeBackHandOver(db::Database& db, const QString& workEffortId) {
    // The register has no key of its own: the engine's row address picks one row.
    const QString row = db.isPostgreSQL() ? QStringLiteral("ctid") : QStringLiteral("rowid");
    return db.exec(QStringLiteral(
                       "DELETE FROM SWorkEffortFinish WHERE %1 = (SELECT %1 FROM SWorkEffortFinish WHERE "
                       "WorkEffortID = ? LIMIT 1)")
                       .arg(row),
                   {workEffortId}) > 0;
}

} // namespace dyeing
