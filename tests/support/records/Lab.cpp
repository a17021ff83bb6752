// The records the windows of this part of the program are opened on.
#include "Records.h"

#include "Generator.h"

namespace testsupport {

// The second list's update writes only to RequestMatching, so it can change which request
// FrmColNumber's query picks but not the customer FrmReqMatching gets, whose name is measured in
// SPartyDetail.
Records labRecords() {
    return {
        {
            {"FrmCekFastness", "the work effort whose cheeses have the most decimals",
             typeFirstValue("TxtWE", workEffortOfLongestCheeses())},
            {"FrmCekOil", "the work effort whose cheeses have the most decimals",
             typeFirstValue("TxtWE", workEffortOfLongestCheeses())},
            {"FrmReqMatching", "the customer with the longest name",
             typeFirstValue("TxtCustID",
                            QStringLiteral("SELECT KD_Cust FROM SPartyDetail WHERE KD_Cust IS NOT NULL "
                                           "ORDER BY LENGTH(Perusahaan) DESC, KD_Cust LIMIT 1"))},
            {"FrmColNumber", "the request of the customer with the longest name",
             typeFirstValue("TxtReqNo", QStringLiteral("SELECT NoRq FROM RequestMatching "
                                                       "ORDER BY LENGTH(Perusahaan) DESC, NoRq LIMIT 1"))},
        },
        {
            // The customer the requests name carries the longest name too.
            {"a colour request's customer with the longest name",
             [](db::Database& db) {
                 // Taking the lowest NoRq matches the tie-break in FrmColNumber's query: once this
                 // row holds the long name, it wins there over requests with names of equal
                 // length, and only a longer name would displace it.
                 const QString no =
                     firstValue(db, QStringLiteral("SELECT NoRq FROM RequestMatching ORDER BY NoRq LIMIT 1"));
                 // With no request found there is no row to rename. The parameters bind by
                 // position, the name first and the number second.
                 if (!no.isEmpty())
                     db.exec(QStringLiteral("UPDATE RequestMatching SET Perusahaan = ? WHERE NoRq = ?"),
                             {datagen::longestValues().company, no});
             }},
        }};
}

} // namespace testsupport
