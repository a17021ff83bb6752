// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records productionRecords() {
    return {
        {
            // The stage report admits only the signed-in division's stages: the
            // window's caption names the division.
            {"FrmProdctionActivUPdate",
             "the division's stage of the work effort whose cheeses have the most decimals",
             [](platform::Form& f, db::Database& db) {
                 const QString division = f.windowTitle().section(QStringLiteral(" - For "), 1).trimmed();
                 if (division.isEmpty()) return false;
                 const QString stage = firstValue(
                     db,
                     QStringLiteral("SELECT s.WorkEffortID FROM SWorkEffort s "
                                    "JOIN SWorkEffortPartyAssignment a ON a.WorkEffortID = s.WorkEffortID "
                                    "JOIN SParty p ON p.PartyID = a.PartyID "
                                    "WHERE p.Description = ? AND s.PartOfWorkEffort = (%1) "
                                    "ORDER BY s.WorkEffortID LIMIT 1")
                         .arg(workEffortOfLongestCheeses()),
                     {division});
                 if (stage.isEmpty()) return false;
                 typeInto(f, "TxtWorkEffortID", stage);
                 return true;
             },
             // Opened by someone of a division no stage is assigned to, it admits none at all.
             [](const platform::Form& f, db::Database& db) {
                 const QString division = f.windowTitle().section(QStringLiteral(" - For "), 1).trimmed();
                 return !firstValue(
                             db,
                             QStringLiteral("SELECT a.WorkEffortID FROM SWorkEffortPartyAssignment a "
                                            "JOIN SParty p ON p.PartyID = a.PartyID WHERE p.Description = ? "
                                            "LIMIT 1"),
                             {division})
                             .isEmpty();
             }},
        },
        {}};
}

} // namespace testsupport
