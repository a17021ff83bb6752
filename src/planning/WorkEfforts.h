#pragma once
// Work-effort ids, stages, states and the cone/cheese conversions.
//
// A work effort is "W" and five digits (the parent); its four stages are "A"
// dyeing, "B" winding, "C" inspection and "D" warehouse with the same digits,
// each assigned to the division whose level is the stage's party.
#include "db/Database.h"

#include <QStringList>
#include <array>
#include <optional>

namespace planning {

constexpr int kNumberDigits = 5;
inline const QString kStageLetters = QStringLiteral("ABCD");

// "W" + the number with five digits (1 -> "W00001").
QString parentId(int workEffortNumber);
// The id with another letter and the same number: stageId('B', "W00042") == "B00042".
QString stageId(QChar letter, const QString& anyId);
// The parent of any typed work-effort id: "W" and its trimmed last five characters.
QString parentOf(const QString& anyId);
// The five digits of an id ("" when it has none).
QString workEffortNumber(const QString& anyId);

// The division party of a stage letter: "W" 1, "A" 2, "B" 3, "C" 4, "D" 5; empty otherwise.
QString stagePartyId(QChar letter);
// The stage letter of a division level ("2" -> 'A'); a null QChar for levels without a stage.
QChar stageLetterOfLevel(const QString& level);

struct WorkEffortCodes {
    QString parent;
    std::array<QString, 4> stages; // A, B, C, D
};
WorkEffortCodes codesFor(const QString& parent);

// CreateWECode: the next parent id (1 + the highest "W" number) and its stages.
// nextWorkEffortCodes runs inside the posting that creates the work effort, so
// two users never draw the same number; it throws once W99999 exists.
WorkEffortCodes nextWorkEffortCodes(db::Database& db);
// What a window shows before the save (no lock; the save may take a later number).
WorkEffortCodes proposedWorkEffortCodes(db::Database& db);

enum class WorkEffortState { Open, StageFinished, Closed, Cancelled, Returned };
inline const QString kLotOutName = QStringLiteral("LOT OUT / CANCEL");
inline const QString kReturnedName = QStringLiteral("Masalah");
// The state a row shows: its Finish mark, its Name and whether it is a parent.
WorkEffortState workEffortState(int finish, const QString& name, bool parent);

// Cone and cheese weights of a product as the planning windows hold them: whole
// grams, a half going to the even neighbour.
struct ConeWeights {
    qint64 berat = 0; // grams per cone
    qint64 chis = 0;  // grams per cheese
};
ConeWeights coneWeights(double berat, double chis);

inline const QString kProductMissingMessage = QStringLiteral("You must fill Product ID first");
inline const QString kProductMissingTitle = QStringLiteral("Mirta Security");

// ConesToChis and ChisToCones: no value while the product id has fewer than six
// characters (the window warns); 0 when a weight is 0 or less; otherwise the
// count times the weight ratio, unrounded.
std::optional<double> conesToChis(const QString& productId, const ConeWeights& w, double cones);
std::optional<double> chisToCones(const QString& productId, const ConeWeights& w, double cheeses);

// Converted figures as the boxes show them, in plain digits with "." whatever
// the desktop's settings, so that a box read back gives the figure shown.
// Cheeses converted from cones: `decimals` places (trailing zeros kept), and
// more, up to the quantities' scale, where fewer would not convert back to the
// same whole cones (a cheese many times heavier than its cone).
QString cheesesText(const ConeWeights& w, double cheeses, int decimals);
// Cones converted from cheeses: the nearest whole number, a half to the even one.
QString wholeConesText(double cones);

} // namespace planning
