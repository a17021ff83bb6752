#pragma once
// Making a delivery order for one customer PO, from the main site's stock or
// the second site's: the PO's open lines, its customer, and the posting that
// stores the D.O and moves stock and order lines, all in one transaction.
//
// Hidden lines and edited quantities belong to the window that made them; the
// posting takes exactly the lines the window shows, with their quantities.
#include "db/Database.h"
#include "util/Numbers.h"

#include <QDateTime>
#include <QSet>
#include <stdexcept>
#include <vector>

namespace delivery {

enum class StockSite {
    Main,   // SProduct.Quantity, Keluar
    Second, // SProduct.StokSmg, StokSmg_Keluar; the header carries StokSmr = 1
};

// One open order line of a PO, as the D.O window lists it.
struct OpenLine {
    QString grup, jenis, panjang, color;
    double ordered = 0;   // SOrderItem.Quantity
    double delivered = 0; // SOrderItem.Ndeliver
    QString productId;
    double stock = 0; // at the site
    qint64 seqId = 0; // SOrderItem.OrderItemSeqID
    QString po;
    QString note; // SProduct.Note

    double open() const { return util::roundQuantity(ordered - delivered); }
};

// The PO's lines with Status 0 whose product has stock above 0 at the site,
// less the hidden ones, ordered by product.
std::vector<OpenLine> openLines(db::Database& db, const QString& po, StockSite site,
                                const QSet<qint64>& hidden = {});

struct Customer {
    QString kdCust, company, city;
};
// The customer of the PO's first order line (whatever its status); false when
// the PO has no line or its order names no customer.
bool poCustomer(db::Database& db, const QString& po, Customer& out);
// The customer and PO of a stored D.O's first line; false when it has no line.
bool deliveryOrderCustomer(db::Database& db, const QString& deliverableId, Customer& out, QString& po);

// The D.O lock: the note of the first thread product ("Not Reset" locks).
QString deliveryLock(db::Database& db);
bool isLocked(const QString& lockValue);

// The lines of a stored D.O for the reprint grid.
db::Result reprintLines(db::Database& db, const QString& deliverableId);

struct DeliveryLineInput {
    qint64 seqId = 0;
    double quantity = 0;
};

struct DeliveryInput {
    StockSite site = StockSite::Main;
    QString po;
    QString kdCust;
    QDateTime deliveryDate; // the D.O day plus the time of day chosen
    QDateTime now;          // TglCetak of the lines
    std::vector<DeliveryLineInput> lines;
    // Main site: the print table SJ_Temp gets the D.O's lines under this key.
    QString runKey;
};

struct DeliverySaved {
    QString number;
    int lines = 0;
};

// A D.O refused for a reason the user is told about; nothing was written.
class DeliveryRefused : public std::runtime_error {
public:
    enum class Reason {
        NoCustomer,    // no customer code for the lines
        NoLines,       // nothing to deliver
        BadQuantity,   // a quantity that is not a whole number above 0
        LineChanged,   // a line is no longer open for that much (another D.O took it), or not of the PO
        NumbersUsedUp, // the series ends at 99999999
    };
    DeliveryRefused(Reason r, QString detail = {})
        : std::runtime_error("delivery refused"), reason_(r), detail_(std::move(detail)) {}
    Reason reason() const { return reason_; }
    // The line's key; for BadQuantity the product of the line.
    const QString& detail() const { return detail_; }

private:
    Reason reason_;
    QString detail_;
};

// Stores the header and one line per input line under the next number of the
// series, closes each order line once delivered >= ordered, and moves the
// site's stock and QuantityInOrder through the stock book (stock may go below 0).
// One transaction; a taken number or a busy database runs it again.
DeliverySaved postDeliveryOrder(db::Database& db, const DeliveryInput& in);

// The print table of the main window: this run's rows of SJ_Temp become the
// lines of the D.O. Returns the number of lines.
int fillPrintTable(db::Database& db, const QString& runKey, const QString& deliverableId,
                   const QDateTime& now);

// The division code of the PO's first order header ("" when none).
QString poDivisionCode(db::Database& db, const QString& po);

} // namespace delivery
