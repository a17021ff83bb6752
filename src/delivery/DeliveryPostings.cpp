/*
 * Lists what a customer PO can still take from one site's stock and turns the chosen lines into a
 * stored delivery order. postDeliveryOrder checks the input first; then, in one transaction, it
 * holds the order lines, takes a number, writes the header, and for each line books the delivery,
 * moves stock and adds a detail row. A refusal thrown part-way leaves nothing stored. The print
 * table is filled from the stored detail rows, either by that posting or separately for an
 * existing order.
 */
#include "delivery/DeliveryPostings.h"

#include "delivery/DeliveryOrders.h"
#include "masterdata/StockBook.h"
#include "sales/OrderPostings.h"

#include <cmath>

namespace delivery {

namespace {

// The result is spliced into the SQL text, since a column name cannot be a bound parameter. The
// "p." prefix relies on the alias openLines gives SProduct.
const char* stockColumn(StockSite site) {
    return site == StockSite::Main ? "p.Quantity" : "p.StokSmg";
}

} // namespace

std::vector<OpenLine> openLines(db::Database& db, const QString& po, StockSite site,
                                const QSet<qint64>& hidden) {
    const QString stock = QLatin1String(stockColumn(site));
    // The rounded stock decides whether a line is listed, while the stock returned is the column
    // as stored: a remainder that rounds to 0 keeps the line out. A null Status counts as open,
    // and a line whose product row is missing drops out through the join.
    db::Cursor c = db.cursor(
        QStringLiteral("SELECT p.Grup, p.jenis, p.Panjang, p.Color, i.Quantity, COALESCE(i.Ndeliver, 0), "
                       "i.ProductID, %1, i.OrderItemSeqID, i.CorespondingPoid, p.Note "
                       "FROM SOrderItem i JOIN SProduct p ON p.ProductID = i.ProductID "
                       "WHERE i.CorespondingPoid = ? AND COALESCE(i.Status, 0) = 0 AND %2 > 0 "
                       "ORDER BY p.ProductID, i.OrderItemSeqID")
            .arg(stock, db.roundedQuantity(stock)),
        {po});
    std::vector<OpenLine> out;
    while (c.next()) {
        OpenLine l;
        l.seqId = c.integer(8);
        if (hidden.contains(l.seqId)) continue;
        l.grup = c.text(0);
        l.jenis = c.text(1);
        l.panjang = c.text(2);
        l.color = c.text(3);
        l.ordered = c.number(4);
        l.delivered = c.number(5);
        l.productId = c.text(6);
        l.stock = c.number(7);
        l.po = c.text(9);
        l.note = c.text(10);
        out.push_back(std::move(l));
    }
    return out;
}

// The inner joins need the whole chain from order line to customer. A line with a broken link is
// passed over for the next one of the PO, and when none is complete the result is false and out
// stays as it was.
bool poCustomer(db::Database& db, const QString& po, Customer& out) {
    const db::Result r =
        db.query(QStringLiteral("SELECT c.KD_Cust, c.Perusahaan, c.Kota FROM SOrderItem i "
                                "JOIN SOrder o ON o.OrderID = i.OrderID "
                                "JOIN SOrganization g ON g.OrgID = o.OrgID "
                                "JOIN SPartyDetail c ON c.PersonID = g.PersonID "
                                "WHERE i.CorespondingPoid = ? ORDER BY i.OrderItemSeqID LIMIT 1"),
                 {po});
    if (r.empty()) return false;
    out = {r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString()};
    return true;
}

// The customer is joined loosely: a code without a customer row still returns true, with company
// and city empty.
bool deliveryOrderCustomer(db::Database& db, const QString& deliverableId, Customer& out, QString& po) {
    const db::Result r = db.query(
        QStringLiteral("SELECT d.KD_Cust, c.Perusahaan, c.Kota, d.CorespondingPoid "
                       "FROM SOrderDeliveryDetail d LEFT JOIN SPartyDetail c ON c.KD_Cust = d.KD_Cust "
                       "WHERE d.DeliverableID = ? ORDER BY d.No LIMIT 1"),
        {deliverableId});
    if (r.empty()) return false;
    out = {r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString()};
    po = r.at(0, 3).toString();
    return true;
}

QString deliveryLock(db::Database& db) {
    return db.value(QStringLiteral("SELECT Note FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 1"))
        .toString();
}

// Blanks around the text and its case do not matter, so " not reset " locks too. With no thread
// product deliveryLock gives an empty text, which counts as unlocked.
bool isLocked(const QString& lockValue) {
    return lockValue.trimmed().compare(QLatin1String("Not Reset"), Qt::CaseInsensitive) == 0;
}

// A line whose product was deleted stays in the grid, with its four product columns null.
db::Result reprintLines(db::Database& db, const QString& deliverableId) {
    return db.query(
        QStringLiteral("SELECT p.Grup, p.jenis, p.Panjang, p.Color, d.Quantity, d.No, d.CorespondingPoid "
                       "FROM SOrderDeliveryDetail d LEFT JOIN SProduct p ON p.ProductID = d.ProductID "
                       "WHERE d.DeliverableID = ? ORDER BY d.No"),
        {deliverableId});
}

// When several orders carry the same PO, the one with the lowest OrderID decides.
QString poDivisionCode(db::Database& db, const QString& po) {
    return db
        .value(QStringLiteral("SELECT DivisiCode FROM SOrder WHERE PO = ? ORDER BY OrderID LIMIT 1"), {po})
        .toString();
}

namespace {

// The print table's statements, inside the caller's transaction.
int writePrintTable(db::Database& db, const QString& runKey, const QString& deliverableId,
                    const QDateTime& now) {
    // Only this run's rows are replaced; other runs print from the same table under their own
    // keys.
    db.exec(QStringLiteral("DELETE FROM SJ_Temp WHERE RunKey = ?"), {runKey});
    // The first two placeholders stand in the select list, so the values go in as print time, run
    // key, then D.O number. The print time replaces the TglCetak stored with the line.
    return db.exec(
        QStringLiteral("INSERT INTO SJ_Temp (DeliverableID, CorespondingPoid, KD_Cust, Quantity, "
                       "ProductID, TglCetak, Unitprice, RunKey) "
                       "SELECT DeliverableID, CorespondingPoid, KD_Cust, Quantity, ProductID, ?, "
                       "Unitprice, ? FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No"),
        {now, runKey, deliverableId});
}

} // namespace

// Needs a transaction of its own, so that a failed insert also brings back the rows just deleted.
// postDeliveryOrder already has one open and calls writePrintTable directly.
int fillPrintTable(db::Database& db, const QString& runKey, const QString& deliverableId,
                   const QDateTime& now) {
    return db.transact([&] { return writePrintTable(db, runKey, deliverableId, now); });
}

DeliverySaved postDeliveryOrder(db::Database& db, const DeliveryInput& in) {
    if (in.kdCust.trimmed().isEmpty()) throw DeliveryRefused(DeliveryRefused::Reason::NoCustomer);
    if (in.lines.empty()) throw DeliveryRefused(DeliveryRefused::Reason::NoLines);
    QSet<qint64> seen;
    for (const auto& l : in.lines) {
        // The product is looked up only to name it in the refusal; it is empty when the order line
        // no longer exists.
        if (!sales::isWholeQuantity(l.quantity))
            throw DeliveryRefused(
                DeliveryRefused::Reason::BadQuantity,
                db.value(QStringLiteral("SELECT ProductID FROM SOrderItem WHERE OrderItemSeqID = ?"),
                         {l.seqId})
                    .toString());
        // An order line may appear once per D.O: key 7 given twice is refused with detail "7",
        // even if both quantities together would fit.
        if (seen.contains(l.seqId))
            throw DeliveryRefused(DeliveryRefused::Reason::LineChanged, QString::number(l.seqId));
        seen.insert(l.seqId);
    }

    return db.transact([&] {
        // The lines it takes, their orders' headers first, as an order's own
        // postings take them: a cancel or a line's removal at the same moment
        // either ends before the D.O reads the line or finds what it delivered.
        std::vector<qint64> held;
        for (const auto& l : in.lines)
            held.push_back(l.seqId);
        sales::holdLines(db, sales::domesticTables(), held);
        // Kept inside the lambda because transact may run it again. A count held outside would
        // carry on from the abandoned attempt and could report 6 for three lines.
        DeliverySaved saved;
        try {
            saved.number = nextNumber(db);
        } catch (const db::Error& e) {
            // Kind Other alone does not prove the series is used up, so the proposal is asked as
            // well. Other errors go on unchanged, which lets transact see those it answers with
            // another run.
            if (e.kind() == db::Error::Kind::Other && proposedNumber(db).isEmpty())
                throw DeliveryRefused(DeliveryRefused::Reason::NumbersUsedUp);
            throw;
        }
        // Stored as Unitprice on each detail line, where it stays until invoicing writes the
        // price.
        const QString unitPrice = poDivisionCode(db, in.po);
        db.exec(
            QStringLiteral("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate, "
                           "StokSmr) VALUES (?, ?, ?, ?)"),
            {saved.number, in.po, in.deliveryDate,
             in.site == StockSite::Second ? QVariant(1) : QVariant(QMetaType(QMetaType::Int))});
        masterdata::StockBook stock(db);
        for (const auto& l : in.lines) {
            // PO and product are read again inside the transaction, so the stock moved is that of
            // the order line as it stands now, not as the window listed it.
            const db::Result line = db.query(
                QStringLiteral("SELECT ProductID, CorespondingPoid FROM SOrderItem WHERE OrderItemSeqID = ?"),
                {l.seqId});
            if (line.empty() || line.at(0, 1).toString().compare(in.po, Qt::CaseInsensitive) != 0)
                throw DeliveryRefused(DeliveryRefused::Reason::LineChanged, QString::number(l.seqId));
            const QString productId = line.at(0, 0).toString();
            // Re-checked in the statement itself: a line another D.O closed or
            // took from meanwhile changes no row, and the whole D.O is refused.
            if (!sales::deliverOnLine(db, l.seqId, l.quantity))
                throw DeliveryRefused(DeliveryRefused::Reason::LineChanged, QString::number(l.seqId));
            if (in.site == StockSite::Main)
                stock.deliveredMainSite(productId, l.quantity);
            else
                stock.deliveredSecondSite(productId, l.quantity);
            // The insert order gives the rows their rising No, which is the order reprints and
            // invoicing read them in.
            db.exec(
                QStringLiteral("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, "
                               "Quantity, ProductID, TglCetak, Unitprice) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {saved.number, in.po, in.kdCust, l.quantity, productId, in.now, unitPrice});
            ++saved.lines;
        }
        // Must follow the loop, because it copies the detail rows inserted there.
        if (in.site == StockSite::Main && !in.runKey.isEmpty())
            writePrintTable(db, in.runKey, saved.number, in.now);
        return saved;
    });
}

} // namespace delivery
