// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records dyeingInspectionRecords() {
    return {{
                {"FrmDyeingIns", "the dyeing stage of the work effort whose cheeses have the most decimals",
                 [](platform::Form& f, db::Database& db) {
                     const QString id = firstValue(
                         db, QStringLiteral("SELECT s.WorkEffortID FROM SWorkEffort s JOIN SWorkEffort w "
                                            "ON w.WorkEffortID = s.PartOfWorkEffort WHERE s.WorkEffortID LIKE 'B%' "
                                            "ORDER BY LENGTH(CAST(w.Ch AS TEXT)) DESC, s.WorkEffortID LIMIT 1"));
                     if (id.isEmpty()) return false;
                     typeInto(f, "TxtWorkEffortID", id);
                     return true;
                 }},
            },
            {}};
}

} // namespace testsupport
