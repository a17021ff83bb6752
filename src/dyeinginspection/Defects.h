#pragma once
// The defects of a dyed lot: the twelve kinds, the defect log DyeInsMasalah
// and the kind's column of the lot's latest intake, written together; and the
// hand-over register row the defect window may take back.
#include "dyeinginspection/MaterialRequests.h"

#include <QDateTime>
#include <QStringList>

namespace dyeing {

struct DefectKind {
    const char* kind;   // as the kind box lists it
    const char* column; // the Lapinsdye column it fills
    bool check;         // "OK" or "NO" instead of a quantity
};
// The twelve kinds, in the kind box's order.
const std::vector<DefectKind>& defectKinds();
const DefectKind* defectKind(const QString& kind); // exact, case-sensitive; nullptr when none
QStringList defectKindNames();

inline const QString kNoIntake = QStringLiteral("Data masuk dari Drying Room belum diinput ...");

// A finding's kind and value as the boxes hold them, checked: the value for
// the kind's column (the quantity, or "OK"/"NO") and the quantity the log
// keeps. Throws Refused when the kind is none of the twelve or the value does
// not suit it.
struct Finding {
    const DefectKind* kind = nullptr;
    QVariant columnValue;
    double loggedQty = 0;
};
Finding checkFinding(const QString& kind, const QString& value);

struct DefectInput {
    QString typedId;
    QString kind;  // the kind box's text
    QString value; // the value box's text
    QDateTime now;
};
struct DefectRecorded {
    QString parent;
    QString productId;
    qint64 intakeId = 0; // the intake row whose column took the value; 0: not taken in yet
};
// Checks the id, the kind and the value, then logs the finding and writes its value
// into the kind's column of the lot's latest intake, in one transaction. A lot not
// taken in yet gets the log row only (intakeId 0). Throws Refused (nothing written).
DefectRecorded recordDefect(db::Database& db, const DefectInput& in);

// ---- The hand-over register -------------------------------------------------------
int handOverRows(db::Database& db, const QString& workEffortId);
// Deletes one register row of the id, so the next hand-over report lists it again.
bool takeBackHandOver(db::Database& db, const QString& workEffortId);

} // namespace dyeing
