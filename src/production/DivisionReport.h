#pragma once
// The division report table WEForReportDiv: one row per stage report a division
// saves, plus a blank row for each winding stage passed over. Rows are only
// inserted; afterwards only Kirim (handed on) and Flag (taken by an export
// order line) change, and a return deletes the rows of its work effort.
#include "db/Database.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace production {

// What a writer sets; an empty optional leaves the column empty.
struct DivisionReportRow {
    QString workEffortId; // as typed
    std::optional<QDateTime> tglMasuk;
    std::optional<double> qty;
    std::optional<QString> partOfWorkEffort;
    std::optional<QString> productId;
    std::optional<double> bClassQty;
    std::optional<QString> comm; // B-class code, or the blank row's text
    std::optional<double> rewind;
    std::optional<QString> comm2;
    std::optional<double> waste;
    std::optional<QString> comm3;
    std::optional<QString> il; // inspection rows only
    std::optional<QString> nmop;
};

// A warehouse row not yet given to an export order line.
struct ReadyLot {
    qint64 id = 0;
    QString workEffortId;
    QString productId;
    QString kdLbl;
    double qty = 0;
};

class DivisionReport {
public:
    // Adds the row (Kirim, KdLBL empty, Flag 0) and gives back the ID the table gave it.
    static qint64 add(db::Database& db, const DivisionReportRow& row);

    // The stage was handed on: stamps Kirim on the first row of the id whose
    // Kirim is still empty. False when there is no such row.
    static bool stampHandedOn(db::Database& db, const QString& workEffortId, const QDateTime& when);
    // The ready-stock list finishes an inspection work effort: stamps Kirim on
    // the first row of the id, whether it was empty or not.
    static bool stampFinished(db::Database& db, const QString& workEffortId, const QDateTime& when);

    // Whether any report of the id exists (the gate refuses a second dyeing report).
    static bool hasReport(db::Database& db, const QString& workEffortId);

    // Warehouse rows ("D" stage) of a product not yet given to an export line, first ID first.
    static std::vector<ReadyLot> readyForExport(db::Database& db, const QString& productId);
    // Gives the row to an export order line (Flag 0 -> 1). False when the row is
    // missing or already taken, so two users never both get one lot.
    static bool takeForExport(db::Database& db, qint64 id);

    // A return: deletes every row whose WorkEffortID ends with the five digits
    // of the work effort (all four stages and the blank rows). Gives the count.
    static int removeWorkEffort(db::Database& db, const QString& workEffortNumber);
};

} // namespace production
