#include "production/DivisionReport.h"

namespace production {

namespace {
template <class T> QVariant opt(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}
} // namespace

qint64 DivisionReport::add(db::Database& db, const DivisionReportRow& r) {
    return db.insertReturningId(
        "INSERT INTO WEForReportDiv (WorkEffortID, TglMasuk, Qty, PartOfWorkEffort, ProductID, BClassQty, "
        "Comm, "
        "REWIND, Comm2, Waste, Comm3, IL, NMOP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {r.workEffortId, opt(r.tglMasuk), opt(r.qty), opt(r.partOfWorkEffort), opt(r.productId),
         opt(r.bClassQty), opt(r.comm), opt(r.rewind), opt(r.comm2), opt(r.waste), opt(r.comm3), opt(r.il),
         opt(r.nmop)},
        "ID");
}

bool DivisionReport::stampHandedOn(db::Database& db, const QString& workEffortId, const QDateTime& when) {
    // One statement, so the row chosen is the row stamped.
    return db.exec("UPDATE WEForReportDiv SET Kirim = ? WHERE ID = (SELECT MIN(ID) FROM WEForReportDiv "
                   "WHERE WorkEffortID = ? AND Kirim IS NULL)",
                   {when, workEffortId}) > 0;
}

bool DivisionReport::stampFinished(db::Database& db, const QString& workEffortId, const QDateTime& when) {
    return db.exec("UPDATE WEForReportDiv SET Kirim = ? WHERE ID = (SELECT MIN(ID) FROM WEForReportDiv "
                   "WHERE WorkEffortID = ?)",
                   {when, workEffortId}) > 0;
}

bool DivisionReport::hasReport(db::Database& db, const QString& workEffortId) {
    return db.value("SELECT 1 FROM WEForReportDiv WHERE WorkEffortID = ?", {workEffortId}).isValid();
}

std::vector<ReadyLot> DivisionReport::readyForExport(db::Database& db, const QString& productId) {
    const db::Result r = db.query("SELECT ID, WorkEffortID, ProductID, KdLBL, Qty FROM WEForReportDiv "
                                  "WHERE ProductID = ? AND WorkEffortID LIKE 'D%' AND Flag = 0 ORDER BY ID",
                                  {productId});
    std::vector<ReadyLot> out;
    out.reserve(size_t(r.size()));
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.at(i, 0).toLongLong(), r.at(i, 1).toString(), r.at(i, 2).toString(),
                       r.at(i, 3).toString(), r.at(i, 4).toDouble()});
    return out;
}

bool DivisionReport::takeForExport(db::Database& db, qint64 id) {
    return db.exec("UPDATE WEForReportDiv SET Flag = 1 WHERE ID = ? AND Flag = 0", {id}) > 0;
}

int DivisionReport::removeWorkEffort(db::Database& db, const QString& workEffortNumber) {
    const QString n = workEffortNumber.trimmed();
    if (n.isEmpty()) return 0; // "%" alone would take every row
    return db.exec("DELETE FROM WEForReportDiv WHERE WorkEffortID LIKE ? ESCAPE '\\'",
                   {QLatin1Char('%') + db::likeEscape(n)});
}

} // namespace production
