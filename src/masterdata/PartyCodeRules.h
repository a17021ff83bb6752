#pragma once
// Key checks of the supplier, customer-group and sales-area windows.
#include "db/Database.h"

#include <QString>

namespace masterdata {

enum class SupplierCheck {
    Ok,
    Exists,          // SUPP holds the code exactly as typed
    ExistsOtherCase, // SUPP holds it in another letter case
};
SupplierCheck checkNewSupplier(db::Database& db, const QString& code);
// AP as a new or edited supplier stores it: the typed text, 0 when empty.
QString supplierAp(const QString& typed);

// A group code is exactly 4 characters once blanks at both ends are trimmed.
bool groupCodeLengthOk(const QString& code);
// The group test is made on the code as typed.
bool groupExists(db::Database& db, const QString& code);

// An area code has at least 2 characters once blanks at both ends are trimmed.
bool areaCodeLengthOk(const QString& code);

} // namespace masterdata
