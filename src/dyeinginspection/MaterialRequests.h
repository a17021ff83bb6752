#pragma once
// The dyeing division's material request of a dyeing stage work effort and the
// up to four dyeing processes recorded on it, one DyeingMaterial row per stage.
// The intake gate admits a lot only once its first process is recorded.
#include "db/Database.h"

#include <QDateTime>
#include <optional>
#include <stdexcept>

namespace dyeing {

// A message box the user gets instead of the posting; nothing was written.
struct Refusal {
    QString text;
    QString title;
    enum class Icon { Exclamation, Critical, Information } icon = Icon::Exclamation;
};

class Refused : public std::runtime_error {
public:
    explicit Refused(Refusal r) : std::runtime_error("refused"), refusal_(std::move(r)) {}
    const Refusal& refusal() const { return refusal_; }

private:
    Refusal refusal_;
};

inline const QString kDataNotFound = QStringLiteral("Data Not Found");
inline const QString kNotLetterA = QStringLiteral("WE Dyeing started using the letter A ");

// What the material window shows of a work effort: its parent's plan, product and machine.
struct MaterialView {
    QString parent;
    QString jenis, grup, conId, panjang, color;
    QString machine;
    QVariant cheeses; // the parent's QtyToProduceChis
    QString material;
    QString summary() const; // "( grup   conId   panjang" + "m )"
};
// The parent's view; nullopt when the parent work effort does not exist.
std::optional<MaterialView> materialView(db::Database& db, const QString& parent);

struct MaterialRequest {
    QString workEffortId;
    QDateTime requested; // Tanggal + Jam
    int processes[4] = {0, 0, 0, 0};
    // The next process to record, 1 to 4; 0 when all four are recorded.
    int nextProcess() const;
};
std::optional<MaterialRequest> findRequest(db::Database& db, const QString& workEffortId);

// The three lines of the refusal of a second request.
Refusal alreadyRequested(const MaterialRequest& r);
Refusal neverRequested();
// The refusal of an id that names no dyeing stage: not "A", or not ending in five
// digits (nullopt when it names one; a longer id names the stage of its last five).
std::optional<Refusal> checkStageId(const QString& normalisedId);

// Adds the request of the stage (one per stage: a second one is refused with
// the first one's date and time, also when another user got in first).
void postRequest(db::Database& db, const QString& stageId, const QDateTime& now);

// Records the next dyeing process of the stage and gives its number (1 to 4).
// Refused when the stage has no request or all four are recorded.
int postProcess(db::Database& db, const QString& stageId, const QDateTime& now);

// The toolbar's print of the day's requests marks them printed.
int markDayPrinted(db::Database& db, const QDate& day);

} // namespace dyeing
