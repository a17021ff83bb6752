// The records the windows of this part of the program are opened on.
#include "Records.h"

#include "Generator.h"
#include "Purchasing.h"

namespace testsupport {

namespace {

// The newest purchase order of the supplier with the longest name.
QString orderOfLongestSupplier() {
    return QStringLiteral("SELECT p.OrderID FROM Purchase p JOIN SUPP s ON s.KD_SUPP = p.SuppID "
                          "ORDER BY LENGTH(s.COMPANY) DESC, p.OrderID DESC LIMIT 1");
}

} // namespace

Records purchasingRecords() {
    return {{
                {"FrmPurchaseMasuk", "the purchase order of the supplier with the longest name",
                 typeFirstValue("TxtOrderID", orderOfLongestSupplier())},
                {"FrmPurchaseOrder", "the purchase order of the supplier with the longest name",
                 typeFirstValue("TxtOrderID", orderOfLongestSupplier())},
            },
            {
                // The supplier with the most purchase orders and the good bought most carry
                // the longest names the generator gives them.
                {"the supplier with the longest company name",
                 [](db::Database& db) {
                     const QString supplier =
                         firstValue(db, QStringLiteral("SELECT SuppID FROM Purchase GROUP BY SuppID "
                                                       "ORDER BY COUNT(*) DESC, SuppID LIMIT 1"));
                     if (!supplier.isEmpty())
                         db.exec(QStringLiteral("UPDATE SUPP SET COMPANY = ? WHERE KD_SUPP = ?"),
                                 {datagen::longestSupplierCompany(), supplier});
                 }},
                {"the good with the longest name",
                 [](db::Database& db) {
                     const QString good = firstValue(
                         db, QStringLiteral("SELECT ProductID FROM PurchaseDetail GROUP BY ProductID "
                                            "ORDER BY COUNT(*) DESC, ProductID LIMIT 1"));
                     if (!good.isEmpty())
                         db.exec(QStringLiteral("UPDATE INVENT SET NM_BARANG = ? WHERE KD_BARANG = ?"),
                                 {datagen::longestGoodsName(), good});
                 }},
            }};
}

} // namespace testsupport
