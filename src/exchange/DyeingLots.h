#pragma once
// The dyeing lots in both directions: the import's rows of OKA_TRA and the
// values a lot puts into the planning window, the staging of open stages into
// SWorkEffort_02Trans, and the export of the lots waiting in xvr_WETrans.
#include "db/Database.h"
#include "exchange/DyeingLotFile.h"
#include "exchange/TransferError.h"

#include <QStringList>
#include <variant>

namespace exchange {

// --- Import ---------------------------------------------------------------

// OKA_TRA is one list shared by every user and every run of the program: the
// planner imports today and plans from it tomorrow. An import replaces all of
// its rows, used or not, by the records, in file order, in one transaction;
// the rows carry the key of the run that imported them. Returns the number of
// rows stored.
int storeLots(db::Database& db, const QString& runKey, const std::vector<LotRecord>& records);

struct StoredLot {
    qint64 id = 0;
    LotRecord values; // T0 .. T9
};
// The rows not yet used, in file order.
std::vector<StoredLot> openLots(db::Database& db);
// Marks a row used. False when it is no longer there.
bool markLotUsed(db::Database& db, qint64 id);

// "W" and the lot, a lot of 1 to 4 characters padded with zeros to five;
// nothing for a lot longer than five characters.
std::optional<QString> workEffortIdOfLot(const QString& lot);

// What a lot puts into the planning window.
struct PlanningPrefill {
    QString machine;      // "M" and the machine number
    QString workEffortId; // W + five digits
    QString productId;    // empty when the special colour's text has no usable length
    double cheeses = 0;
    QString description; // the comment as it stands, quotes included
};
// The values, or the message that says why the lot cannot be used.
std::variant<PlanningPrefill, QString> prefillOf(const LotRecord& lot);

// --- Staging --------------------------------------------------------------

// Adds every unfinished stage work effort, with its parent's product, that the
// table does not hold yet. One transaction; returns the rows added.
int stageOpenWorkEfforts(db::Database& db);

// --- Export ---------------------------------------------------------------

struct LotToExport {
    LotSource source;
    QString workEffortId;
    QString partOfWorkEffort;
    QVariant cheeses;
    QString productId;
};
// The rows of xvr_WETrans, in its order.
std::vector<LotToExport> lotsToExport(db::Database& db);

struct LotExportResult {
    int written = 0;
    QStringList skipped; // "A00012: thread kind "XYZ" has no code"
};
// Writes the lots with a code into the file (a temporary file renamed into
// place, so the dyeing side never reads half a file), then records them in
// SWorkEffort_02Trans in one transaction. One export at a time: a second one
// is refused while the first holds the file's lock. Throws TransferError when
// the file cannot be written; then nothing is recorded.
LotExportResult exportLots(db::Database& db, const std::vector<LotToExport>& lots, const QString& filePath);

} // namespace exchange
