/*
 * Checks customer codes, finds a customer's PersonID and adds divisions; the customer queries
 * filter on kCustomerParty because SPartyDetail also has room for other parties.
 */
#include "masterdata/Parties.h"

namespace masterdata {

CustomerCheck checkCustomer(db::Database& db, const QString& kdCust, const QString& npwpGroup, bool adding) {
    // Blanks count towards the length: "AB12" is refused and "AB123" passes.
    if (npwpGroup.isEmpty() || kdCust.size() <= 4) return CustomerCheck::CodeOrNpwpGroupMissing;
    if (adding && db.value(QStringLiteral("SELECT 1 FROM SPartyDetail WHERE PartyID = ? AND KD_Cust = ?"),
                           {kCustomerParty, kdCust})
                      .isValid())
        return CustomerCheck::CodeTaken;
    return CustomerCheck::Ok;
}

std::optional<qint64> customerPersonId(db::Database& db, const QString& kdCust) {
    const QVariant v =
        db.value(QStringLiteral(
                     "SELECT PersonID FROM SPartyDetail WHERE PartyID = ? AND KD_Cust = ? ORDER BY PersonID"),
                 {kCustomerParty, kdCust});
    if (!v.isValid()) return std::nullopt;
    return v.toLongLong();
}

QString addDivision(db::Database& db, const QString& description) {
    // The SParty trigger assigns the number during the insert, so it is read back by Description,
    // which is unique there, within the same transaction.
    return db.transact([&] {
        db.exec(QStringLiteral("INSERT INTO SParty (Description) VALUES (?)"), {description});
        return db.value(QStringLiteral("SELECT PartyID FROM SParty WHERE Description = ?"), {description})
            .toString();
    });
}

} // namespace masterdata
