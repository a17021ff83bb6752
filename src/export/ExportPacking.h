#pragma once
// Warehouse receipts made ready for export lines in whole boxes, and the
// packing list that posts the ready rows.
#include "db/Database.h"
#include "report/ReportService.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace exporting {

class ReadyRefused : public std::runtime_error {
public:
    enum class Reason {
        LineNotFound,  // the export line is gone or closed
        NoReceipt,     // no receipt chosen, or it is not a free warehouse receipt of the product
        ReceiptTaken,  // another user took the receipt meanwhile
        NothingReady,  // the ready quantity is not a whole number above 0
        OverRemainder, // more than the line still lacks (ready rows not yet posted count)
        NoBoxSize,     // the product has no cones-per-box figure above 0
    };
    explicit ReadyRefused(Reason r) : std::runtime_error("ready refused"), reason_(r) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The export line as the ready window shows it.
struct ReadyLine {
    qint64 orderItemSeqId = 0;
    QString productId;
    QString po;
    double ordered = 0;
    double delivered = 0;
    double pending = 0; // on ready rows not yet posted
    double remain = 0;  // ordered - delivered - pending, never below 0
    double perBox = 0;  // QtyPerBoxB
    double berat = 0;   // grams per cone
};
std::optional<ReadyLine> readyLine(db::Database& db, qint64 orderItemSeqId);

// Free warehouse receipts ("D" stage, Flag 0) of the product: WorkEffortID,
// ProductID, KdLBL, Qty, ID.
db::Result freeReceipts(db::Database& db, const QString& productId);

struct ReadyProposal {
    double ready = 0; // whole boxes of the receipt, or the remainder when that is less
    double kg = 0;
};
// Throws ReadyRefused(NoBoxSize) for a box size of 0 or less.
ReadyProposal proposeReady(double perBox, double receiptQty, double remain, double berat);

struct ReadyInput {
    qint64 orderItemSeqId = 0;
    qint64 receiptId = 0;
    double ready = 0; // whole cones
    QString packNo;   // the packing list in preparation
};
// One step: the ready row, QuantityTMP lowered, the receipt taken (only while it
// is still free), decided from the line as it stands once held. The row copies the line's shipping-list row
// of this run when there is one. Returns the ready row's ID.
qint64 makeReady(db::Database& db, const QString& runKey, const ReadyInput& in);

// Cones on the line's ready rows, not yet packed.
double readyForLine(db::Database& db, qint64 orderItemSeqId);
// Inside the caller's posting: the line's ready rows go back to the warehouse
// (rows removed, their receipts free again, QuantityTMP raised by their cones).
// Returns the cones given back.
double giveBackReady(db::Database& db, qint64 orderItemSeqId);

// ---- The packing list ---------------------------------------------------------------

// Ready rows whose product exists: ID, CorespondingpoID, ProductID, qty, KdLBL,
// OrderItemSeqID, Berat, PersonID, PO; by PO, product.
db::Result readyRows(db::Database& db);

struct PackingResult {
    QString packPo;             // empty when nothing was posted
    int posted = 0;             // ready rows turned into packing-list lines
    std::vector<qint64> kept;   // ready rows that did not qualify, left in place
    std::vector<qint64> closed; // export lines that closed
};
// Posts the listed ready rows as one packing list under the month's next number,
// all in one step: header, lines, stock out, delivered quantities (a line closes
// once delivered reaches ordered) and the posted ready rows removed. A ready row
// qualifies while its line is open and its product has stock; others stay. A row
// that another user posted meanwhile makes the whole posting stop (db::Error).
PackingResult postPackingList(db::Database& db, const std::vector<qint64>& readyIds, const QDateTime& now,
                              const std::function<void(int)>& progress = {});

report::ReportRequest packingListReport(const QString& packPo);
report::ReportRequest readyListReport();

} // namespace exporting
