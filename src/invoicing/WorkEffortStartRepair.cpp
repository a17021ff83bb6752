#include "invoicing/WorkEffortStartRepair.h"

namespace invoicing {

db::Result plannedWorkEfforts(db::Database& db, const QDate& from, const QDate& to) {
    return db.query(QStringLiteral("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort "
                                   "WHERE SchedStartDate >= ? AND SchedStartDate < ? ORDER BY WorkEffortID"),
                    {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
}

int moveStartDates(db::Database& db, const QStringList& workEffortIds, const QDate& day,
                   const std::function<void(int)>& progress) {
    return db.transact([&] {
        int done = 0;
        for (const QString& id : workEffortIds) {
            const QDateTime old =
                db.value(QStringLiteral("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = ?"),
                         {id})
                    .toDateTime();
            const QTime at = old.isValid()
                                 ? QTime(old.time().hour(), old.time().minute(), old.time().second())
                                 : QTime(0, 0);
            done +=
                db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
                        {QDateTime(day, at), id});
            if (progress) progress(done);
        }
        return done;
    });
}

} // namespace invoicing
