#pragma once
// Fastness and oil checks: dyeing asks for a check of a work effort, the
// laboratory records its measurements in the same row and the check is done.
#include "db/RowAsRead.h"
#include "lab/LabSeries.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace lab {

enum class CheckKind { Fastness, Oil };

// CraeteCOid: "CF" or "CO", "/", ddmmyy, "-" and a four-digit counter of the day.
Series checkSeries(CheckKind kind, const QDate& day);
QString proposedCheckId(db::Database& db, CheckKind kind, const QDate& day);

// "W" and the last five characters of a typed work-effort number, trimmed.
QString parentWorkEffort(const QString& typed);

struct WorkEffortInfo {
    QString conId, panjang, color, machine, ch;
};
// The product and machine of a work effort. byStage: the typed number is a
// stage ("A00123"), whose parent holds product and machine; otherwise it is the
// parent itself ("W00123"). A work effort without a machine is found all the same.
std::optional<WorkEffortInfo> lookUpWorkEffort(db::Database& db, const QString& id, bool byStage);

struct CheckRequest {
    QString workEffort; // as typed, six characters
    QString name;       // operator (fastness) or requester (oil)
    QString division;   // oil only: the requesting division
    QDateTime now;
};
// Adds the request row under the next id of the day and returns the id.
// Refuses with the window's own messages, in the window's order.
QString requestFastness(db::Database& db, const CheckRequest& in);
QString requestOil(db::Database& db, const CheckRequest& in);

// The boxes as typed, read by readNumber (a point is the decimal mark).
struct FastnessResult {
    QString id, rc, nilai, labName;
    QDateTime now;
};
struct OilResult {
    QString id, thread, cup, cupOil, labName;
    QDateTime now;
};
// Stores the laboratory's measurements and marks the check done, so it leaves
// the outstanding list. "Check not found" when no row has the id.
// With the check as the window read it (StoredCheck::asRead): db::RowChangedMeanwhile
// when another user changed or removed it since, and nothing is recorded.
void recordFastness(db::Database& db, const FastnessResult& in, const db::RowAsRead& asRead = {});
void recordOil(db::Database& db, const OilResult& in, const db::RowAsRead& asRead = {});

struct StoredCheck {
    QString partOfWorkEffort;
    QString name; // Operator or RqName
    bool done = false;
    db::RowAsRead asRead; // the request and its results, as read
};
std::optional<StoredCheck> findCheck(db::Database& db, CheckKind kind, const QString& id);

// ---- what the windows show

struct Verdict {
    QString text;
    bool ok = false;
};
// "OK Fastness" from 3 up; nothing without a value.
std::optional<Verdict> fastnessVerdict(std::optional<double> value);
// (cup with oil - cup) / thread x 100; nothing when a weight is no number or the thread weighs 0.
std::optional<double> oilPercent(std::optional<double> thread, std::optional<double> cup,
                                 std::optional<double> cupOil);
// "OK S-35" from 1.5 to 3.5, both included, judged on the computed value.
Verdict oilVerdict(double percent);

inline const QString kCheckNotFound = QStringLiteral("Check not found");
inline const QString kOilStandard = QStringLiteral("Standart Oil S-35 = 1.5% ~ 3.5%");

} // namespace lab
