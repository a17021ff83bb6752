#pragma once
// The export shipping list: each product's stock spread over its open export
// lines by due date, kept in ShippTMPEXP under the key of the program run; the
// number of the packing list in preparation and the month's targets and actuals.
#include "db/Database.h"
#include "report/ReportService.h"

#include <QDate>
#include <optional>

namespace exporting {

// "ZQ" + yy-mm + "-01" for the month's first packing list, then "-0" and the
// count of the month's posted lists plus one ("ZQ13-12-010" for the tenth).
QString packingListNumber(db::Database& db, const QDate& today);

// Rebuilds this run's list: the open export lines of products with at least one
// big box free for export; the earliest-due line of a product is offered the
// product's stock, each later one what the earlier lines' ordered quantities
// leave. One step; returns the number of lines. With `dueFrom`, only the lines
// due on or after that day (those still waited for).
int fillExportShippingList(db::Database& db, const QString& runKey, const QDate& listDate,
                           const QDate& dueFrom = {});

// The grid: listed rows due on or before the day after the list date that
// still get stock, by PO, ConID and colour. Columns: NO, EstDeliveryDate,
// CorespondingPoid, Perusahaan, ProductID, Status, ConID, panjang, Color,
// Quantity, TMP, Berat, QtyPerBoxB, OrderItemSeqID.
db::Result exportShippingRows(db::Database& db, const QString& runKey, const QDate& listDate);
inline constexpr int kShipNo = 0, kShipDue = 1, kShipPo = 2, kShipQuantity = 9, kShipTmp = 10,
                     kShipBerat = 11, kShipSeq = 13;

struct ShippingTotals {
    double cones = 0;
    double kg = 0;
};
ShippingTotals shippingTotals(const db::Result& rows);

// F4: the row leaves the list until the next build.
void hideExportShippingRow(db::Database& db, const QString& runKey, qint64 no);
// F5: the row's free stock as typed; zero or below also marks it (Satus 1).
void overrideExportShippingStock(db::Database& db, const QString& runKey, qint64 no, double value);
struct DueDateMove {
    enum class Kind {
        Moved,
        Gone,             // the row or its export line no longer exists: nothing changes
        ChangedMeanwhile, // another user moved the line since the list was built: the
                          // row now shows the line's stored date, the line is left as it is
    } kind = Kind::Moved;
    explicit operator bool() const { return kind == Kind::Moved; }
};
// F3: the export line of the row and the row itself take the new due date, in
// one step, while the line's date is still the one the row shows.
DueDateMove moveExportDueDate(db::Database& db, const QString& runKey, qint64 no, const QDate& day);

// F3's answer as a day: d/M/yyyy (the form the box proposes), d-M-yyyy, yyyy-MM-dd
// or d/M/yy, blanks around it allowed; anything else is no day.
std::optional<QDate> parseDueDate(const QString& text);

// The month as the window shows it. The ratios are absent where the target
// they are measured against is missing or zero.
struct MonthFigures {
    bool hasTarget = false;
    double mg[4] = {0, 0, 0, 0};
    double readyCones = 0, readyKg = 0; // ready rows of the packing list in preparation
    double monthCones = 0, monthKg = 0; // lines of the month's posted packing lists
    std::optional<double> monthRatio;   // monthKg / (Mg1 + ... + Mg4)
    std::optional<double> readyRatio;   // readyKg / Mg1
};
MonthFigures monthFigures(db::Database& db, const QDate& today, const QString& packNo);

// The print of this run's list, cut at the grid's day (the list date plus one).
report::ReportRequest exportShippingListReport(const QDate& listDate);

} // namespace exporting
