#pragma once
// The shipping list: each product's free stock spread over its open domestic
// order lines by due date, kept in ShippTMP under the key of the program run.
#include "db/Database.h"
#include "report/ReportService.h"

#include <QDate>
#include <optional>
#include <vector>

namespace delivery {

// One order line of the list, in distribution order (product, due date, then
// the order the lines were added: customer key, then order line).
struct ShippingLine {
    QString productId;
    double stock = 0;    // the product's stock at the fill
    double quantity = 0; // ordered
    double ndeliver = 0; // delivered so far
    double tmp = 0;      // out: the stock still free for this line
};
// The first line of a product gets the whole stock; each later one the stock
// less the open quantities of the lines before it (zero or below: nothing left).
void distribute(std::vector<ShippingLine>& lines);

// Rebuilds this run's list as of `listDate` and distributes it, in one step;
// returns the number of lines.
int fillShippingList(db::Database& db, const QString& runKey, const QDate& listDate);
// The grid: listed lines due by `cutoff` that still get stock, by customer, ConID, colour.
db::Result shippingListRows(db::Database& db, const QString& runKey, const QDate& cutoff);
// F4: the line leaves the list until the next fill.
void hideShippingLine(db::Database& db, const QString& runKey, qint64 no);
// F5: the line's free stock as typed; zero or below also marks it (Satus 1).
void setDistribution(db::Database& db, const QString& runKey, qint64 no, double value);
// The F5 answer as a quantity at its scale: blanks around it allowed, "." as
// the decimal point; text that is not a number is none.
std::optional<double> parseDistribution(const QString& text);

report::ReportRequest shippingListReport();

} // namespace delivery
