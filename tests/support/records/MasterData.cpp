// The records the windows of this part of the program are opened on.
#include "Records.h"

#include "Generator.h"

namespace testsupport {

Records masterDataRecords() {
    return {
        {
            {"FrmCheckSProduct", "the product with the longest name",
             typeFirstValue("TxtProductID", QStringLiteral("SELECT ProductID FROM SProduct "
                                                           "ORDER BY LENGTH(Name) DESC, ProductID LIMIT 1"))},
        },
        {
            // The product masters open on the first thread product: it carries the
            // longest name the generator gives a product.
            {"the product the product masters open on",
             [](db::Database& db) {
                 const QString id = firstValue(
                     db, QStringLiteral(
                             "SELECT ProductID FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 1"));
                 if (!id.isEmpty())
                     db.exec(QStringLiteral("UPDATE SProduct SET Name = ? WHERE ProductID = ?"),
                             {datagen::longestValues().productName, id});
             }},
        }};
}

} // namespace testsupport
