#pragma once
// Parties and customers: the fixed rows of SParty and the rules a customer row
// keeps.
#include "db/Database.h"

#include <optional>

namespace masterdata {

inline const QString kCustomerParty = QStringLiteral("8");
inline const QString kSupplierParty = QStringLiteral("9");
constexpr int kCustomerDetailType = 2;

enum class CustomerCheck {
    Ok,
    CodeOrNpwpGroupMissing, // code of 4 characters or fewer, or no NPWP group
    CodeTaken,              // another customer row already has the code
};

// The checks of a customer save. A new customer's code must not be used by
// another customer (a supplier row with the same code is no conflict); an edit
// keeps its own code.
CustomerCheck checkCustomer(db::Database& db, const QString& kdCust, const QString& npwpGroup, bool adding);

// PersonID of the customer with that code, if there is one.
std::optional<qint64> customerPersonId(db::Database& db, const QString& kdCust);

// Adds a division with its name only; the database gives it the next level
// number. Returns the new PartyID.
QString addDivision(db::Database& db, const QString& description);

} // namespace masterdata
