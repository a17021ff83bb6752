/*
 * Sets warehouse receipts aside for open export lines and later posts the rows made that way as a
 * packing list. A line and a free receipt go through proposeReady for a suggested quantity, then
 * makeReady takes the receipt and writes a row to SOrderItemEXPReady, which from then on counts
 * against the line's remainder. From there a row leaves in one of two ways: postPackingList turns
 * it into a delivery line, or giveBackReady undoes it. The receipt's Flag, the ready row and the
 * stock book have to move together, so the steps run inside a transaction, and giveBackReady
 * relies on its caller's.
 */
#include "export/ExportPacking.h"

#include "export/ExportOrders.h"
#include "export/ExportShipping.h"
#include "masterdata/StockBook.h"
#include "sales/OrderPostings.h"
#include "util/Numbers.h"

#include <algorithm>
#include <cmath>

namespace exporting {

// Gives nullopt for a closed line as well as a missing one, because of the Status = 0 test. The
// product is joined with LEFT JOIN, so a line whose product is gone still comes back, with perBox
// and berat 0; proposeReady then refuses it with NoBoxSize.
std::optional<ReadyLine> readyLine(db::Database& db, qint64 orderItemSeqId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT i.ProductID, i.CorespondingPoid, i.Quantity, COALESCE(i.Ndeliver, 0), "
                       "COALESCE(p.QtyPerBoxB, 0), COALESCE(p.Berat, 0), "
                       "(SELECT COALESCE(SUM(r.Quantity), 0) FROM SOrderItemEXPReady r "
                       "WHERE r.OrderItemSeqID = i.OrderItemSeqID) "
                       "FROM SOrderItemEXP i LEFT JOIN SProduct p ON p.ProductID = i.ProductID "
                       "WHERE i.OrderItemSeqID = ? AND i.Status = 0"),
        {orderItemSeqId});
    if (r.empty()) return std::nullopt;
    ReadyLine l;
    l.orderItemSeqId = orderItemSeqId;
    l.productId = r.at(0, 0).toString();
    l.po = r.at(0, 1).toString();
    l.ordered = r.at(0, 2).toDouble();
    l.delivered = r.at(0, 3).toDouble();
    l.perBox = r.at(0, 4).toDouble();
    l.berat = r.at(0, 5).toDouble();
    l.pending = r.at(0, 6).toDouble();
    // With 500 ordered, 200 delivered and 120 on ready rows, 180 remain. The floor of 0 matters
    // when delivered and pending together exceed the ordered quantity.
    l.remain =
        std::max(0.0, util::QuantitySum().add(l.ordered).subtract(l.delivered).subtract(l.pending).value());
    return l;
}

// Flag 0 marks a receipt as free and makeReady sets it to 1. Nothing is held by this read, so a
// listed receipt may be gone by the time it is chosen; makeReady therefore tests the same
// conditions again.
db::Result freeReceipts(db::Database& db, const QString& productId) {
    return db.query(QStringLiteral("SELECT WorkEffortID, ProductID, KdLBL, Qty, ID FROM WEForReportDiv "
                                   "WHERE ProductID = ? AND Flag = 0 AND WorkEffortID LIKE 'D%' ORDER BY ID"),
                    {productId});
}

// Rounds the receipt down to full boxes and caps that at the remainder. A receipt of 100 with 24
// per box gives 4 boxes, 96 cones; with 200 remaining the proposal is 96, with 50 remaining it is
// 50, which need not fill a box. At 250 grams a cone, 96 cones are 24 kg. A receipt smaller than
// one box gives 0.
ReadyProposal proposeReady(double perBox, double receiptQty, double remain, double berat) {
    // Written as a negated comparison together with isfinite, so that 0, negative, NaN and
    // infinite sizes are all refused before the division.
    if (!std::isfinite(perBox) || !(perBox > 0)) throw ReadyRefused(ReadyRefused::Reason::NoBoxSize);
    const double whole = std::floor(receiptQty / perBox) * perBox;
    ReadyProposal p;
    p.ready = std::max(0.0, util::compareQuantities(remain, whole) >= 0 ? whole : remain);
    p.kg = p.ready * berat / 1000;
    return p;
}

// The order of steps counts: hold the line, read it, check the receipt and the quantity, take the
// receipt, then write the row and lower the stock figure. A refusal is thrown from inside the
// transaction, so a caller has to expect ReadyRefused as well as database errors.
qint64 makeReady(db::Database& db, const QString& runKey, const ReadyInput& in) {
    if (!sales::isWholeQuantity(in.ready)) throw ReadyRefused(ReadyRefused::Reason::NothingReady);
    return db.transact([&] {
        // The line (its order first) is held until the row is in: a second
        // clerk making the same line ready waits, then reads its remainder less
        // this row.
        sales::holdLine(db, exportBook().tables, in.orderItemSeqId);
        const auto line = readyLine(db, in.orderItemSeqId);
        if (!line) throw ReadyRefused(ReadyRefused::Reason::LineNotFound);
        const db::Result receipt =
            db.query(QStringLiteral(
                         "SELECT KdLBL, Qty FROM WEForReportDiv WHERE ID = ? AND ProductID = ? AND Flag = 0 "
                         "AND WorkEffortID LIKE 'D%'"),
                     {in.receiptId, line->productId});
        if (receipt.empty()) {
            // Asks again without the Flag test, to tell a receipt that somebody else has taken
            // from one that does not exist or does not belong to this product.
            const bool exists =
                db.value(QStringLiteral("SELECT 1 FROM WEForReportDiv WHERE ID = ? AND ProductID = ? "
                                        "AND WorkEffortID LIKE 'D%'"),
                         {in.receiptId, line->productId})
                    .isValid();
            throw ReadyRefused(exists ? ReadyRefused::Reason::ReceiptTaken : ReadyRefused::Reason::NoReceipt);
        }
        // The quantity must fit both the line and the receipt: with 180 remaining and a receipt of
        // 100, 120 is refused although the line could use it. A smaller quantity still takes the
        // whole receipt, since the Flag below has no notion of a part.
        if (util::compareQuantities(in.ready, line->remain) > 0 ||
            util::compareQuantities(in.ready, receipt.at(0, 1).toDouble()) > 0)
            throw ReadyRefused(ReadyRefused::Reason::OverRemainder);
        // Taken only while still free: a second user's take changes no row.
        if (db.exec(QStringLiteral("UPDATE WEForReportDiv SET Flag = 1 WHERE ID = ? AND Flag = 0"),
                    {in.receiptId}) != 1)
            throw ReadyRefused(ReadyRefused::Reason::ReceiptTaken);

        // OrderItemSeqID is a text column in ShippTMPEXP, hence the conversion to a string. Should
        // the run hold several rows for the line, the one with the highest NO is used.
        const db::Result ship = db.query(
            QStringLiteral(
                "SELECT EstDeliveryDate, deliver, Ndeliver, Stock, PersonID, Perusahaan, TMP, TglSp_List, "
                "OrderDate FROM ShippTMPEXP WHERE RunKey = ? AND OrderItemSeqID = ? ORDER BY NO DESC"),
            {runKey, QString::number(in.orderItemSeqId)});
        // Stays nine null values when the run has no shipping-list row for the line; the ready row
        // is then written with those columns NULL.
        QVariantList s(9);
        if (!ship.empty())
            for (int c = 0; c < 9; ++c)
                s[c] = ship.at(0, c);
        // The shipping list keeps PersonID as text and the ready table as a number. Empty text
        // becomes NULL here, as converting it would store customer 0.
        const QVariant person =
            s[4].toString().isEmpty() ? QVariant() : QVariant(s[4].toString().toLongLong());
        // Two different numbers go in: CorespondingPoid gets the order line's PO, while the column
        // PO gets in.packNo, by which monthFigures adds up the list in preparation. ReceiptID is
        // what lets giveBackReady free exactly this receipt.
        const qint64 id = db.insertReturningId(
            QStringLiteral(
                "INSERT INTO SOrderItemEXPReady (EstDeliveryDate, Quantity, kg, CorespondingPoid, deliver, "
                "Ndeliver, Stock, PersonID, Perusahaan, ProductID, TMP, TglSp_List, OrderDate, KdLBL, "
                "OrderItemSeqID, PO, ReceiptID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {s[0], in.ready, in.ready * line->berat / 1000, line->po, s[1], s[2], s[3], person, s[5],
             line->productId, s[6], s[7], s[8], receipt.at(0, 0), in.orderItemSeqId, in.packNo, in.receiptId},
            QStringLiteral("ID"));
        masterdata::StockBook(db).exportReadyPacked(line->productId, in.ready);
        return id;
    });
}

double readyForLine(db::Database& db, qint64 orderItemSeqId) {
    return db
        .value(QStringLiteral(
                   "SELECT COALESCE(SUM(Quantity), 0) FROM SOrderItemEXPReady WHERE OrderItemSeqID = ?"),
               {orderItemSeqId})
        .toDouble();
}

// Opens no transaction of its own: called outside one, a failure midway would leave some rows
// given back and others not. For each row it frees the receipt, raises the stock figure and
// deletes the row, so a second call finds nothing and returns 0.
double giveBackReady(db::Database& db, qint64 orderItemSeqId) {
    const db::Result rows =
        db.query(QStringLiteral("SELECT ID, ProductID, Quantity, ReceiptID, KdLBL FROM "
                                "SOrderItemEXPReady WHERE OrderItemSeqID = ? ORDER BY ID"),
                 {orderItemSeqId});
    masterdata::StockBook book(db);
    double cones = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QString product = rows.at(i, 1).toString();
        // A row with neither a receipt ID nor a label frees no receipt, but its cones are still
        // given back and the row is still removed.
        if (!rows.at(i, 3).isNull())
            db.exec(QStringLiteral("UPDATE WEForReportDiv SET Flag = 0 WHERE ID = ? AND Flag = 1"),
                    {rows.at(i, 3)});
        else if (!rows.at(i, 4).toString().isEmpty())
            // A row made before rows named their receipt: the first taken receipt of its label.
            db.exec(QStringLiteral("UPDATE WEForReportDiv SET Flag = 0 WHERE ID = (SELECT MIN(ID) FROM "
                                   "WEForReportDiv WHERE ProductID = ? AND KdLBL = ? AND Flag = 1 "
                                   "AND WorkEffortID LIKE 'D%')"),
                    {product, rows.at(i, 4)});
        const double qty = rows.at(i, 2).toDouble();
        // A product that no longer exists has no stock figure to raise. Letting the exception out
        // would block removing or cancelling the order line, so the row is deleted and its cones
        // are counted regardless.
        try {
            book.exportReadyGivenBack(product, qty);
        } catch (const masterdata::ProductNotFound&) {
        }
        db.exec(QStringLiteral("DELETE FROM SOrderItemEXPReady WHERE ID = ?"), {rows.at(i, 0)});
        cones += qty;
    }
    return cones;
}

db::Result readyRows(db::Database& db) {
    return db.query(QStringLiteral(
        "SELECT r.ID, r.CorespondingPoid AS CorespondingpoID, r.ProductID, r.Quantity AS qty, r.KdLBL, "
        "r.OrderItemSeqID, p.Berat, r.PersonID, r.PO FROM SOrderItemEXPReady r INNER JOIN SProduct p "
        "ON p.ProductID = r.ProductID ORDER BY r.CorespondingPoid, r.ProductID, r.ID"));
}

// Each row is judged at its turn, after the rows before it have been posted, so the order of
// readyIds can decide which rows are kept. An ID listed twice stops the posting if its first turn
// posted it, because the row is gone by the second.
PackingResult postPackingList(db::Database& db, const std::vector<qint64>& readyIds, const QDateTime& now,
                              const std::function<void(int)>& progress) {
    PackingResult out;
    if (readyIds.empty()) return out;
    db.transact([&] {
        // Cleared inside the body, so that running the body again would not add to the results of
        // an earlier attempt.
        out = PackingResult{};
        const QString number = packingListNumber(db, now.date());
        masterdata::StockBook book(db);
        int done = 0;
        for (const qint64 id : readyIds) {
            const db::Result r = db.query(
                QStringLiteral(
                    "SELECT r.Quantity, r.ProductID, r.OrderItemSeqID, r.CorespondingPoid, r.PersonID, "
                    "r.KdLBL, COALESCE(p.Berat, 0) FROM SOrderItemEXPReady r LEFT JOIN SProduct p "
                    "ON p.ProductID = r.ProductID WHERE r.ID = ?"),
                {id});
            if (r.empty())
                throw db::Error(
                    db::Error::Kind::Other,
                    QStringLiteral("Ready row %1 has been posted by another user meanwhile").arg(id));
            const double qty = r.at(0, 0).toDouble();
            const QString product = r.at(0, 1).toString();
            const qint64 seq = r.at(0, 2).toLongLong();
            // Asks for an open line and some stock above 0, not for stock covering qty. The inner
            // join also makes a row fail when the line's product is missing.
            const bool qualifies =
                db.value(
                      QStringLiteral("SELECT 1 FROM SOrderItemEXP i INNER JOIN SProduct p ON p.ProductID = "
                                     "i.ProductID WHERE i.OrderItemSeqID = ? AND i.Status = 0 AND %1 > 0")
                          .arg(db.roundedQuantity(QStringLiteral("p.Quantity"))),
                      {seq})
                    .isValid();
            if (!qualifies || !util::quantityAboveZero(qty)) {
                out.kept.push_back(id);
            } else {
                // The kg column receives cones times grams without dividing by 1000, unlike the
                // ready row: 96 cones of 250 grams are 24000 here and 24 there.
                db.exec(
                    QStringLiteral("INSERT INTO SOrderDeliveryDetailEXP (PackPO, CorespondingPoid, PersonID, "
                                   "Jumlah, ProductID, TglCetak, kg, KdLBL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {number, r.at(0, 3), r.at(0, 4), qty, product, now, qty * r.at(0, 6).toDouble(),
                     r.at(0, 5)});
                book.exportPacked(product, qty);
                db.exec(QStringLiteral("UPDATE SOrderItemEXP SET Ndeliver = %1 WHERE OrderItemSeqID = ?")
                            .arg(db.roundedQuantity(QStringLiteral("COALESCE(Ndeliver, 0) + ?"))),
                        {qty, seq});
                // Has to follow the update of Ndeliver, whose new value it compares. With 500
                // ordered and 380 delivered before, a row of 120 reaches 0 and closes the line; a
                // row of 100 leaves -20 and the line open. The Status = 0 test keeps a line from
                // being reported as closed twice.
                if (db.exec(QStringLiteral("UPDATE SOrderItemEXP SET Status = 1 WHERE OrderItemSeqID = ? "
                                           "AND Status = 0 AND %1 >= 0")
                                .arg(db.roundedQuantity(QStringLiteral("Ndeliver - Quantity"))),
                            {seq}) > 0)
                    out.closed.push_back(seq);
                // The row was read without a lock, so the count of deleted rows is the final
                // check: if another posting removed it in between, the exception abandons this
                // whole packing list rather than delivering the cones twice.
                if (db.exec(QStringLiteral("DELETE FROM SOrderItemEXPReady WHERE ID = ?"), {id}) != 1)
                    throw db::Error(
                        db::Error::Kind::Other,
                        QStringLiteral("Ready row %1 has been posted by another user meanwhile").arg(id));
                ++out.posted;
            }
            // Counts kept rows too, so the last call reports the full length of readyIds.
            if (progress) progress(++done);
        }
        // The header comes last because only now is it known whether any row was posted. Without
        // one, the number taken above stays unused and packPo stays empty.
        if (out.posted > 0) {
            db.exec(QStringLiteral("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES (?, ?)"),
                    {number, now});
            out.packPo = number;
        }
    });
    return out;
}

// The selection formula confines the report to one packing list; readyListReport sets none.
report::ReportRequest packingListReport(const QString& packPo) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\Report\\PackingListExp.rpt");
    r.selectionFormula = QStringLiteral("{SOrderDeliveryDetailEXP.PackPO} = ") + report::FormulaText(packPo);
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

report::ReportRequest readyListReport() {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\Report\\PackingListExpReady.rpt");
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

} // namespace exporting
