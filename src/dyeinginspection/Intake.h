#pragma once
// Taking a dyed lot in from the drying room: the intake gate of the intake
// window, the intake posting (a Lapinsdye row and the finished dyeing stage),
// and the return of a whole lot to production.
#include "dyeinginspection/MaterialRequests.h"
#include "production/StageRules.h"

#include <QDateTime>
#include <optional>

namespace dyeing {

inline const QString kNoMaterial = QStringLiteral(" WE have not input Material ...");
inline const QString kNoProcess = QStringLiteral(" WE have not proses on Dyeing ..");
inline const QString kMustFill = QStringLiteral("You must fill WorkEffort ID and Product ID");
inline const QString kNameMissing = QStringLiteral("Name must be filled... !!");

// The intake of a lot that every reader takes as "the" intake: the latest
// TglMasukNow, the later row first when two share the moment.
struct IntakeRow {
    qint64 id = 0;
    QDateTime when;
    QString inspector;
    QString productId;
};
std::optional<IntakeRow> latestIntake(db::Database& db, const QString& parent);
// The five lines shown when the lot was taken in before.
QString earlierIntakeText(const QString& typedId, const IntakeRow& r);

struct IntakeGateResult {
    enum class Kind {
        Short,    // fewer than six characters: the window is only emptied
        Refused,  // refusal says why
        Silent,   // a level that takes nothing in: no message, nothing admitted
        Admitted, // the lot may be taken in
    };
    Kind kind = Kind::Short;
    Refusal refusal;
    production::StageView stage;     // when admitted
    std::optional<IntakeRow> before; // the lot's latest intake, when it has one
};
// level: the signed-in user's rights level; only the dyeing division ("2") takes lots in.
IntakeGateResult intakeGate(db::Database& db, const QString& typedId, const QString& level);

struct IntakeInput {
    QString workEffortId; // the id the gate admitted
    QString level;
    qint64 intakeSeen = 0; // the ID of the lot's latest intake the gate found, 0 when none
    QString productId;
    QString inspector;
    QString bClassQty, bClassCode; // this intake's B-class: the box's text and the code
    QString wasteQty, wasteCode;
    // The stage row as the window shows it, written back.
    QString description, specialTerms, stageBClass, dollars, hours;
    QDateTime now;
};
// Adds the intake row and finishes the dyeing stage, in one transaction; the
// work effort is held and the gate checked again inside it. Throws Refused
// (nothing written), also when another user took the lot in since the gate
// (its latest intake is no longer intakeSeen).
qint64 postIntake(db::Database& db, const IntakeInput& in);

// ---- Return of a lot ---------------------------------------------------------------

struct LotReturn {
    QString number;      // the five digits
    int workEfforts = 0; // rows marked "Masalah"
    int reports = 0;     // WEForReportDiv rows deleted
    int handOvers = 0;   // SWorkEffortFinish rows deleted
};
// What a return of the lot of any of its ids would change. Throws Refused when
// the id does not end with five digits or the lot has no work effort.
LotReturn planLotReturn(db::Database& db, const QString& anyId);
// Marks the lot's work efforts returned (Name "Masalah", Finish 0, MasalahDate)
// and deletes its stage reports and hand-over rows; what the warehouse received
// of it leaves stock again (production::takeBackForReturn). One transaction; its
// intakes, defect findings and material request stay.
LotReturn postLotReturn(db::Database& db, const QString& anyId, const QDate& masalahDate,
                        const QDateTime& now);

} // namespace dyeing
