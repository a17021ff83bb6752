// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

namespace {

// The customer with the longest name that has orders.
const char* const kLongestCustomer =
    "(SELECT s.PersonID FROM SPartyDetail s JOIN SOrganization g ON g.PersonID = s.PersonID "
    "JOIN SOrder o ON o.OrgID = g.OrgID ORDER BY LENGTH(s.Perusahaan) DESC, s.PersonID LIMIT 1)";

// The newest PO of that customer.
QString poOfLongestCustomer() {
    return QStringLiteral(
               "SELECT o.PO FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
               "WHERE o.PO IS NOT NULL AND g.PersonID = %1 ORDER BY o.OrderDate DESC, o.OrderID LIMIT 1")
        .arg(QLatin1String(kLongestCustomer));
}

// The newest D.O of that customer.
QString deliveryOrderOfLongestCustomer() {
    return QStringLiteral(
               "SELECT d.DeliverableID FROM SOrderDeliverable d JOIN SOrder o ON o.PO = d.CorespondingPoid "
               "JOIN SOrganization g ON g.OrgID = o.OrgID WHERE g.PersonID = %1 "
               "ORDER BY d.DeliverableID DESC LIMIT 1")
        .arg(QLatin1String(kLongestCustomer));
}

} // namespace

Records deliveryRecords() {
    return {{
                {"FrmSOrderDelivery", "the PO of the customer with the longest name",
                 typeFirstValue("TxtDelivery", poOfLongestCustomer(), true)},
                {"FrmShippingList", "the PO of the customer with the longest name",
                 typeFirstValue("TxtPO", poOfLongestCustomer(), true)},
                {"FrmSOrderDeliveryAll", "the D.O of the customer with the longest name",
                 typeFirstValue("TxtDeliveryNo", deliveryOrderOfLongestCustomer())},
                {"FrmSOrderDeliveryBack", "the D.O of the customer with the longest name",
                 typeFirstValue("TxtDeliveryNo", deliveryOrderOfLongestCustomer(), true)},
            },
            {}};
}

} // namespace testsupport
