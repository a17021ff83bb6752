// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

Records purchasingRecords() {
    return {{
                {"FrmPurchaseOrder", "the purchase order of the supplier with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     const QString id = firstValue(
                         db, QStringLiteral("SELECT p.OrderID FROM Purchase p JOIN SUPP s ON s.KD_SUPP = p.SuppID "
                                            "ORDER BY LENGTH(s.COMPANY) DESC, p.OrderID DESC LIMIT 1"));
                     if (id.isEmpty()) return false;
                     typeInto(f, "TxtOrderID", id);
                     return true;
                 }},
            },
            {}};
}

} // namespace testsupport
