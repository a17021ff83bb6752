// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

namespace {

// The order of the customer with the longest name, brought up by its number.
bool orderOfLongestCustomer(platform::Form& f, db::Database& db) {
    const QString id =
        firstValue(db, QStringLiteral("SELECT o.OrderID FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
                                      "JOIN SPartyDetail s ON s.PersonID = g.PersonID "
                                      "ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderID LIMIT 1"));
    if (id.isEmpty()) return false;
    typeInto(f, "TxtOrderID", id);
    return true;
}

} // namespace

Records salesRecords() {
    return {{
                {"FrmSOrderItem", "the order of the customer with the longest name", orderOfLongestCustomer},
                // The invoicing clerk's order window shows the same order.
                {"FrmSOrderItemInvoice", "the order of the customer with the longest name", orderOfLongestCustomer},
            },
            {}};
}

} // namespace testsupport
