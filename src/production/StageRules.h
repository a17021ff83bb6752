#pragma once
// The rules of a stage report: the stage gate (may this division report this
// stage now?), the report posting with its hand-over to the next stage, the
// warehouse receipt into stock, and the return of a whole work effort.
//
// Each posting runs in one transaction, holds the work effort and checks the
// gate again inside it, so two users reporting the same stage cannot both get
// through: the second is refused with a message and nothing of its report is
// written.
#include "db/Database.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace production {

// The texts the gate and the postings show.
inline const QString kDataNotFound = QStringLiteral("Data Not Found");
inline const QString kNotOnDyeing = QStringLiteral("Data have not proses on Dyeing");
inline const QString kNotOnWinding = QStringLiteral("Data have not proses on Winding");
inline const QString kNotOnInspection = QStringLiteral("Data have not proses on Inspection");
inline const QString kDyedTwice =
    QStringLiteral("The data have been update, Cannot update 2 times or more ?");

// A refusal: the message box the user gets. Nothing was written.
struct Refusal {
    QString text;
    QString title;
    bool critical = false; // critical icon, else exclamation
};

class StageRefused : public std::runtime_error {
public:
    explicit StageRefused(Refusal r) : std::runtime_error("stage report refused"), refusal_(std::move(r)) {}
    const Refusal& refusal() const { return refusal_; }

private:
    Refusal refusal_;
};

// ---- Product routes -----------------------------------------------------------

// Inspection follows dyeing directly for these products (characters 2-3 or 1-3
// of the parent's product, letter case as stored); winding otherwise.
bool inspectionAfterDyeing(const QString& productId);
// The warehouse follows winding directly for "x12..." products; inspection otherwise.
bool warehouseAfterWinding(const QString& productId);
// A dyeing report of a product with one of these cone types passes winding over.
bool windingSkipped(const QString& conId);
// ... and its blank winding row carries the dyeing report's B-class.
bool windingSkipKeepsBClass(const QString& conId);

// ---- The stage row as the window shows it --------------------------------------

struct StageView {
    QString workEffortId; // as stored
    QString partOf;
    QVariant name, fixedAssetRepaired, description, specialTerms;
    QVariant schedStart, schedComp;
    QVariant dollars, hours, bClass;
    QVariant cones, rejectedCones, cheeses, rejectedCheeses;
    // The parent's product and planned quantities (they win over the stage's own).
    bool parentFound = false;
    QVariant parentProductId, parentCones, parentCheeses;
    std::optional<QString> inventoryItem, ownProductId, machine;
};
std::optional<StageView> loadStage(db::Database& db, const QString& workEffortId);

// ---- Holding a work effort ----------------------------------------------------------

// Inside a posting's transaction: holds the work effort's parent row, then the
// row of the id itself, until the posting ends. Every posting that decides from
// a work effort's rows or counts (a stage report, an intake, a return) takes
// them first and in this order, so two at the same moment run one after the
// other and the second decides from what the first wrote. SQLite's writer
// holds the whole file already.
void holdWorkEffort(db::Database& db, const QString& anyId);

// ---- The gate ---------------------------------------------------------------------

struct GateResult {
    enum class Kind {
        Short,    // fewer than six characters: the window is only emptied
        Admitted, // the division may report the stage
        Refused,  // refusal.text says why
        NoStage,  // a level without a stage of its own: nothing to report, no message
    };
    Kind kind = Kind::Short;
    Refusal refusal;
    StageView stage;              // when admitted
    QVariant acceptCones;         // what the stage before produced
    QVariant acceptCheeses;       //
    QVariant schedStart;          // inspection after winding: winding's completion
    std::optional<QString> label; // the warehouse after inspection: inspection's IL
    // Reports of the stage when admitted; the save refuses when another user
    // has reported it since.
    int reportsSeen = 0;
};
// level: the signed-in user's rights level as text ("2" dyeing ... "5" warehouse).
GateResult stageGate(db::Database& db, const QString& typedId, const QString& level);

// ---- The report ---------------------------------------------------------------------

struct StageReportInput {
    QString workEffortId; // the id the gate admitted
    QString level;
    int reportsSeen = 0;
    QDateTime now;
    QString productId;
    QString description, specialTerms, machine, label, nmop, conId;
    double toProduce = 0, produced = 0, rejected = 0;
    double toProduceCheeses = 0, producedCheeses = 0, rejectedCheeses = 0;
    double dollars = 0, hours = 0;
    double bClass = 0, rewind = 0, waste = 0;
    QString bClassCode, rewindCode, wasteCode;
    QDate schedComp;            // the "Sched Comp Date" picker: receipt date, blank row date
    qint64 proposedReceipt = 0; // the receipt number the window shows
};

struct StageReportSaved {
    qint64 reportRowId = 0;          // the division report row stamped as handed on (0 at the warehouse)
    std::optional<qint64> receiptNo; // the warehouse receipt's number
};

// Saves the report: the division report rows, the stage row, the machine row,
// then the hand-over (dyeing to winding, winding to inspection, inspection to
// the warehouse) or, at the warehouse, the receipt into stock. One
// transaction; throws StageRefused (nothing written) when the gate no longer
// admits the stage, another user reported it first, the next stage or the
// parent is missing, the stage is already in stock, or the product is unknown.
StageReportSaved postStageReport(db::Database& db, const StageReportInput& in);

// ---- The warehouse receipt number ------------------------------------------------

// What the window shows before the save (no lock: the receipt may take a later one).
qint64 proposedReceiptNumber(db::Database& db);
// The next receipt number, inside the receipt's transaction; the counter table
// Recno is brought up to it. Shared with the other writers of WEforWIPdiv.
qint64 takeReceiptNumber(db::Database& db);

// ---- Returns --------------------------------------------------------------------------

struct ReturnPlan {
    QString number; // the five digits
    QString parent; // "W" + number
    int reportRows = 0, finishRows = 0, intakeRows = 0, intakeFinishRows = 0;
    double conesInStock = 0; // what the warehouse received of it and a return takes out again
    int rowsToDelete() const { return reportRows + finishRows + intakeRows + intakeFinishRows; }
};
// What a return of the work effort of any of its ids would remove.
ReturnPlan planReturn(db::Database& db, const QString& anyId);
// Reopens the parent and its four stages as "Masalah" and deletes the work
// effort's report rows, finish registers and dyeing-inspection intakes; what
// the warehouse received of it leaves stock again (takeBackForReturn). One
// transaction; refused when one of the five rows is missing or the warehouse
// row is given to an export order.
ReturnPlan postReturn(db::Database& db, const QString& anyId, const QDate& masalahDate, const QDateTime& now);

// The step every return of a work effort (this window's, dyeing inspection's)
// runs inside its transaction before it reopens the rows, so that the work
// effort can go through the stages into stock again and the stock book ends
// where one receipt leaves it:
//  - each product's receipts of the warehouse stage not yet taken back leave
//    stock through a take-back row of the receipt ledger (WEforWIPdiv, the
//    quantity negative, a receipt number of its own, dated `now`);
//  - a parent that a receipt or a lot out had closed counts as planned again
//    (its stored cones back into QuantityInProduce), since the return reopens it.
// Refused (StageRefused, nothing written) while the warehouse row is given to
// an export order: that thread belongs to the order now.
void takeBackForReturn(db::Database& db, const QString& number, const QDateTime& now);
// The cones of the warehouse stage's receipts not yet taken back.
double conesInStock(db::Database& db, const QString& number);

// ---- Code lists, products, the open list ---------------------------------------------

// The flag column of the division's codes ("dyeing" Dyeing, "wending" Winding,
// "inspection" Inspeksi); empty for any other division.
QString codeFlagColumn(const QString& division);
// The Kode of the group's rows offered to the division, ascending.
QStringList reportCodes(db::Database& db, const QString& group, const QString& division);

struct ProductView {
    QString grup, panjang, color, jenis, conId;
    double berat = 0; // grams per cone
    double chis = 0;  // grams per cheese
};
std::optional<ProductView> lookUpProduct(db::Database& db, const QString& productId);

// The work efforts still open for a level: assigned to its party, nothing produced yet.
QStringList openWorkEfforts(db::Database& db, const QString& level);

// A box's text as a quantity at its scale: a plain number ("." the decimal
// point), or nothing when it is not one. An empty box is 0 where emptyIsZero.
std::optional<double> quantityOf(const QString& text, bool emptyIsZero);

} // namespace production
