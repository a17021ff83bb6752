/*
 * Lists work efforts by planned start and moves the listed ones to another day. The list doubles
 * as the record of what the user saw: the move reads each row again and compares it before
 * writing.
 */
#include "invoicing/WorkEffortStartRepair.h"

namespace invoicing {

// The day after `to` is the exclusive bound, so from = to still covers one whole day.
db::Result plannedWorkEfforts(db::Database& db, const QDate& from, const QDate& to) {
    return db.query(QStringLiteral("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort "
                                   "WHERE SchedStartDate >= ? AND SchedStartDate < ? ORDER BY WorkEffortID"),
                    {QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
}

int moveStartDates(db::Database& db, const db::Result& listed, const QDate& day,
                   const std::function<void(int)>& progress) {
    QString read = QStringLiteral("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = ?");
    if (db.isPostgreSQL()) read += QStringLiteral(" FOR UPDATE"); // held until the moves are written
    return db.transact([&] {
        int done = 0;
        for (int i = 0; i < listed.size(); ++i) {
            const QString id = listed.at(i, 0).toString();
            const db::Result now = db.query(read, {id});
            // Throwing inside the transaction also undoes the rows already moved.
            if (now.empty() || !db::sameStoredValue(now.at(0, 0), listed.at(i, 1)))
                throw db::RowChangedMeanwhile(QStringLiteral("SWorkEffort"), now.empty());
            const QDateTime old = now.at(0, 0).toDateTime();
            // Hours, minutes and seconds are kept, fractions dropped: 14:30:15.250 becomes
            // 14:30:15 on the new day.
            const QTime at = old.isValid()
                                 ? QTime(old.time().hour(), old.time().minute(), old.time().second())
                                 : QTime(0, 0);
            done +=
                db.exec(QStringLiteral("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?"),
                        {QDateTime(day, at), id});
            // Called before the commit, so the count reported can still be rolled back.
            if (progress) progress(done);
        }
        return done;
    });
}

} // namespace invoicing
