// The records the windows of this part of the program are opened on.
#include "Records.h"

#include "Generator.h"

namespace testsupport {

namespace {

QString longestCustomerCode(db::Database& db) {
    return firstValue(db, QStringLiteral("SELECT KD_Cust FROM SPartyDetail WHERE KD_Cust IS NOT NULL "
                                         "ORDER BY LENGTH(Perusahaan) DESC, KD_Cust LIMIT 1"));
}

} // namespace

Records labRecords() {
    return {{
                {"FrmReqMatching", "the customer with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     const QString code = longestCustomerCode(db);
                     if (code.isEmpty()) return false;
                     typeInto(f, "TxtCustID", code);
                     return true;
                 }},
                {"FrmColNumber", "the request of the customer with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     const QString no = firstValue(
                         db, QStringLiteral("SELECT NoRq FROM RequestMatching "
                                            "ORDER BY LENGTH(Perusahaan) DESC, NoRq LIMIT 1"));
                     if (no.isEmpty()) return false;
                     typeInto(f, "TxtReqNo", no);
                     return true;
                 }},
            },
            {
                // The customer the requests name carries the longest name too.
                {"a colour request's customer with the longest name",
                 [](db::Database& db) {
                     const QString no =
                         firstValue(db, QStringLiteral("SELECT NoRq FROM RequestMatching ORDER BY NoRq LIMIT 1"));
                     if (!no.isEmpty())
                         db.exec(QStringLiteral("UPDATE RequestMatching SET Perusahaan = ? WHERE NoRq = ?"),
                                 {datagen::longestValues().company, no});
                 }},
            }};
}

} // namespace testsupport
