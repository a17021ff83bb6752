// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records deliveryRecords() {
    return {
        {
            {"FrmSOrderDelivery", "the PO of the customer with the longest name",
             typeFirstValue(
                 "TxtDelivery",
                 QStringLiteral("SELECT o.PO FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
                                "JOIN SPartyDetail s ON s.PersonID = g.PersonID WHERE o.PO IS NOT NULL "
                                "ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderDate DESC, o.OrderID LIMIT 1"),
                 true)},
        },
        {}};
}

} // namespace testsupport
