// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

namespace {

// The order of the customer with the longest name, brought up by its number.
auto orderOfLongestCustomer() {
    return typeFirstValue(
        "TxtOrderID",
        QStringLiteral("SELECT o.OrderID FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
                       "JOIN SPartyDetail s ON s.PersonID = g.PersonID "
                       "ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderID LIMIT 1"));
}

} // namespace

Records salesRecords() {
    return {
        {
            {"FrmSOrderItem", "the order of the customer with the longest name", orderOfLongestCustomer()},
            // The invoicing clerk's order window shows the same order.
            {"FrmSOrderItemInvoice", "the order of the customer with the longest name",
             orderOfLongestCustomer()},
        },
        {}};
}

} // namespace testsupport
