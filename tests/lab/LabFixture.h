/*
 * Fills a test database with a few rows and fixes the day and time the tests pass in. A test calls
 * seed before the code it exercises, then checks the stored rows through count. The day, 15
 * January 2026, appears as 150126 in the numbers those tests expect.
 */
#pragma once
// The small world the laboratory's tests work in: two customers, thread
// kinds, and one work effort with its stage, product and machine.
#include "db/Database.h"

#include <QDateTime>

namespace labtest {

inline const QDate kDay(2026, 1, 15);
inline const QDateTime kNow(kDay, QTime(9, 30));

inline void seed(db::Database& d) {
    d.exec("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Status, Kd_Wil) VALUES "
           "('8', 'C0001', 'PT Benang Jaya', 1, '01'), ('8', 'C0002', 'CV Warna Indah', 1, '01')");
    // POLY 40/2 is stored twice, so a list of product types has a duplicate to fold.
    d.exec(
        "INSERT INTO SProductType (Grup, Type) VALUES ('POLY', '40/2'), ('POLY', '40/2'), ('NYLON', '210D')");
    d.exec("INSERT INTO SProduct (ProductID, Name, ConID, Panjang, Color) VALUES ('P1', 'Thread', '40/2', "
           "'5000', "
           "'RED 12')");
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('W00123', NULL)");
    // The stage carries Ch; product and machine hang on its parent W00123.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, Ch) VALUES ('A00123', 'W00123', 25)");
    d.exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00123', 'P1')");
    d.exec("INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES ('W00123', "
           "'MC-01')");
    // A work effort without a machine.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('W00200', NULL)");
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('A00200', 'W00200')");
    d.exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00200', 'P1')");
}

// Table and condition go into the SQL as plain text, so pass literals, not values that need
// quoting.
inline int count(db::Database& d, const QString& table, const QString& where = QStringLiteral("1 = 1")) {
    return d.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
}

} // namespace labtest
