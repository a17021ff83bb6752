// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records planningRecords() {
    return {{
                {"FrmProdctionControl", "the work effort whose cheeses have the most decimals",
                 typeFirstValue("TxtWorkEffortID", workEffortOfLongestCheeses())},
            },
            {
                // A count of cheeses worked out from kilograms: a fraction of many decimals.
                {"a work effort's cheeses of many decimals",
                 [](db::Database& db) {
                     const QString id = firstValue(
                         db,
                         QStringLiteral("SELECT WorkEffortID FROM SWorkEffort WHERE PartOfWorkEffort IS NULL "
                                        "AND WorkEffortID LIKE 'W%' ORDER BY WorkEffortID LIMIT 1"));
                     if (id.isEmpty()) return;
                     // The cheeses to produce, on the work effort and its stages, and its cheese count.
                     db.exec(QStringLiteral("UPDATE SWorkEffort SET QtyToProduceChis = ? "
                                            "WHERE WorkEffortID = ? OR PartOfWorkEffort = ?"),
                             {168.0 / 11.0, id, id});
                     db.exec(QStringLiteral("UPDATE SWorkEffort SET Ch = ? WHERE WorkEffortID = ?"),
                             {168.0 / 11.0, id});
                 }},
            }};
}

} // namespace testsupport
