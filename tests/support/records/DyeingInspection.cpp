// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

// Both windows are brought up by typing one WorkEffortID. The dyeing stage is an effort whose code
// starts with B, yet it is ranked by its parent's QtyToProduceChis. Length as text decides, not
// size: 12.3456 (7 characters) beats 1500 (4).
Records dyeingInspectionRecords() {
    return {{
                {"FrmMaterial", "the work effort whose cheeses have the most decimals",
                 typeFirstValue("TxtWorkEffortID", workEffortOfLongestCheeses())},
                {"FrmDyeingIns", "the dyeing stage of the work effort whose cheeses have the most decimals",
                 typeFirstValue(
                     "TxtWorkEffortID",
                     QStringLiteral(
                         "SELECT s.WorkEffortID FROM SWorkEffort s JOIN SWorkEffort w "
                         "ON w.WorkEffortID = s.PartOfWorkEffort WHERE s.WorkEffortID LIKE 'B%' "
                         "ORDER BY LENGTH(CAST(w.QtyToProduceChis AS TEXT)) DESC, s.WorkEffortID LIMIT 1"))},
            },
            {}};
}

} // namespace testsupport
