#pragma once
// The rules behind the checking, stock-ready and colour-stock windows. Each
// snapshot belongs to the program run that takes it (RunKey): a check empties
// and refills only its own rows, in one transaction, so two users checking at
// once never mix or delete each other's rows.
#include "db/Database.h"
#include "util/Numbers.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>

namespace reports {

// Rows done and rows in all; answers false to stop (nothing is then kept).
using SnapshotProgress = std::function<bool(int done, int total)>;

// The dyeing stages (not sub work efforts, not cancelled) scheduled to start
// from `from` to the end of `to`, with their material request, dyeing steps,
// inspection intake and stage report. Returns the rows taken (0: none in the
// range, the run's snapshot is then empty); nullopt when stopped.
std::optional<int> takeDyeingControl(db::Database& db, const QString& runKey, const QDate& from,
                                     const QDate& to, const SnapshotProgress& progress = {});
// Every open domestic order line with its product and customer.
std::optional<int> takeOpenOrderLines(db::Database& db, const QString& runKey,
                                      const SnapshotProgress& progress = {});

// The two snapshot tables. Each check numbers its rows (TakenNo) above every
// check before it, whoever took it.
enum class Snapshot { DyeingControl, OpenOrderLines };
// Makes the last check's snapshot, whoever took it, this run's own (its rows
// copied under runKey), since a report reads the rows of its own run. False when
// no check has left rows yet; this run's rows are then left as they are.
bool adoptLastSnapshot(db::Database& db, Snapshot s, const QString& runKey);

// The inspection stages that have produced and are still open: WE, Produk,
// ConID, Color, Finish, SchedCompDate; by count, colour and id.
db::Result readyToDeliver(db::Database& db);
// Hands an inspection stage over: finished, and its first stage report stamped
// sent now; both or neither. False when the stage is no longer open.
bool handOver(db::Database& db, const QString& workEffortId, const QDateTime& now);

// The stock of one count and colour against its open orders and work.
struct ColourStock {
    db::Result orders;      // Corespondingpoid, Qty, Ndeliver of the open lines
    db::Result workEfforts; // WorkEffortID, QtyToProduceChis, QtyToProduce of the open work efforts
    double ordered = 0, delivered = 0, cheeses = 0, cones = 0;
    bool hasProduct = false;
    double safetyStock = 0, stock = 0;
    // On hand and to come, less what is still owed and the safety stock.
    double remain() const {
        return util::QuantitySum()
            .add(stock)
            .add(cones)
            .subtract(ordered)
            .add(delivered)
            .subtract(safetyStock)
            .value();
    }
};
ColourStock colourStock(db::Database& db, const QString& count, const QString& colour);

} // namespace reports
