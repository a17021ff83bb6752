// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records exportRecords() {
    return {{
                {"FrmSOrderItem_Exp", "the export order of the buyer with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     const db::Result r = db.query(QStringLiteral(
                         "SELECT s.KD_Cust, o.PO FROM SOrderEXP o "
                         "JOIN SOrganizationEXP g ON g.OrgID = o.OrgID "
                         "JOIN SPartyDetail s ON s.PersonID = g.PersonID "
                         "WHERE o.PO IS NOT NULL ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderID LIMIT 1"));
                     if (r.size() == 0) return false;
                     // The buyer comes from the opener; the clerk brings up the order by its PO.
                     typeInto(f, "TxtSupplier", r.at(0, 0).toString());
                     typeInto(f, "TxtPO", r.at(0, 1).toString(), true);
                     return true;
                 }},
            },
            {}};
}

} // namespace testsupport
