/*
 * Answers the key checks of the party windows, from the typed text alone or with one lookup by
 * key.
 */
#include "masterdata/PartyCodeRules.h"

namespace masterdata {

SupplierCheck checkNewSupplier(db::Database& db, const QString& code) {
    const QVariant stored = db.value(QStringLiteral("SELECT KD_SUPP FROM SUPP WHERE KD_SUPP = ?"), {code});
    if (!stored.isValid()) return SupplierCheck::Ok;
    // The query can match "ab01" for a typed "AB01" where the column ignores case; comparing the
    // stored text then gives ExistsOtherCase.
    return stored.toString() == code ? SupplierCheck::Exists : SupplierCheck::ExistsOtherCase;
}

QString supplierAp(const QString& typed) {
    return typed.isEmpty() ? QStringLiteral("0") : typed;
}

bool groupCodeLengthOk(const QString& code) {
    return code.trimmed().size() == 4;
}

bool groupExists(db::Database& db, const QString& code) {
    return db.value(QStringLiteral("SELECT 1 FROM Grup WHERE KodeGrp = ?"), {code}).isValid();
}

bool areaCodeLengthOk(const QString& code) {
    return code.trimmed().size() >= 2;
}

} // namespace masterdata
