/*
 * Carries open domestic order lines and their D.O lines from the main database into the order
 * database, and issues the order numbers used there. migrateToOrderDatabase() makes two passes:
 * the first writes CUSTOMORDER, the second finds those rows through rcOrderNo() and books
 * deliveries against them, so the passes cannot change places. Nothing is kept in memory between
 * calls; SHIPMENTLOG and the counter row in D_ORDERNO hold what a later run must know.
 */
#include "exchange/OrderDatabase.h"

#include <QSet>

namespace exchange {

namespace {

QString firstText(db::Database& d, const QString& sql, const db::Params& p) {
    const QVariant v = d.value(sql, p);
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// The largest number of seven digits; with the J it fills the eight characters of RCORDERNO.
constexpr qint64 kLastOrderNumber = 9999999;

} // namespace

// Reads the counter, steps it and returns the number as text: with NEXT_OD1 at 42, the row becomes
// 43 and 42 and the result is J0000042.
QString nextRcOrderNo(db::Database& orderDb) {
    return orderDb.transact([&] {
        // FOR UPDATE keeps the counter row locked until the transaction ends, so a second caller
        // waits for the new value. SQLite does not know the clause and would reject the statement.
        const QString lockClause = orderDb.isSQLite() ? QString() : QStringLiteral(" FOR UPDATE");
        const db::Result r = orderDb.query(
            QStringLiteral("SELECT NEXT_OD1, LAST_OD1 FROM D_ORDERNO WHERE K_NO = 1") + lockClause);
        // NEXT_OD1 is the number the next call issues; LAST_OD1 only reports the last one.
        qint64 n = 1;
        if (!r.empty() && !r.at(0, 0).isNull()) n = r.at(0, 0).toLongLong();
        if (n < 1) n = 1;
        // Tested before either write, so the throw leaves the counter untouched. 9999999 itself is
        // still issued; it sets NEXT_OD1 to 10000000, and the next call stops here.
        if (n > kLastOrderNumber)
            throw TransferError(
                QStringLiteral("The order numbers of the order database are used up (last J%1).")
                    .arg(kLastOrderNumber));
        if (r.empty())
            orderDb.exec(QStringLiteral("INSERT INTO D_ORDERNO (K_NO, NEXT_OD1, LAST_OD1) VALUES (1, ?, ?)"),
                         {n + 1, n});
        else
            orderDb.exec(QStringLiteral("UPDATE D_ORDERNO SET NEXT_OD1 = ?, LAST_OD1 = ? WHERE K_NO = 1"),
                         {n + 1, n});
        return QStringLiteral("J%1").arg(n, 7, 10, QLatin1Char('0'));
    });
}

QString itemCodeAcrd(db::Database& mainDb, const QString& productId) {
    return firstText(mainDb, QStringLiteral("SELECT ItemCodeAcrd FROM SProduct WHERE ProductID = ?"),
                     {productId});
}

QString custIdSol(db::Database& mainDb, const QString& kdCust) {
    if (kdCust.isEmpty()) return {};
    return firstText(mainDb, QStringLiteral("SELECT CustIDSol FROM SPartyDetail WHERE KD_Cust = ?"),
                     {kdCust});
}

QString itemProcess(db::Database& orderDb, const QString& item) {
    return firstText(orderDb, QStringLiteral("SELECT process FROM M_ITEM WHERE ITEM = ? AND VENDOR = 'NONE'"),
                     {item});
}

QString itemVendor(db::Database& orderDb, const QString& item) {
    return firstText(orderDb, QStringLiteral("SELECT VENDOR FROM M_ITEM WHERE ITEM = ? AND VENDOR = 'NONE'"),
                     {item});
}

// When several rows match the order and item, the lowest RCORDERNO comes first, so repeated calls
// settle on the same row.
QString rcOrderNo(db::Database& orderDb, const QString& orderId, const QString& item) {
    // An empty item code is the empty text; rows written before may hold null.
    return firstText(
        orderDb,
        QStringLiteral("SELECT RCORDERNO FROM CUSTOMORDER WHERE ORDERID = ? AND %1 = ? ORDER BY RCORDERNO")
            .arg(orderDb.caseBlind(QStringLiteral("COALESCE(ITEM, '')"))),
        {orderId, item});
}

MigrationResult migrateToOrderDatabase(db::Database& mainDb, db::Database& orderDb, const QDateTime& now) {
    MigrationResult result;
    // Milliseconds are cut off, 10:15:30.482 becoming 10:15:30, because the second pass looks for
    // a free RGSTD by equality and in whole seconds.
    const QDateTime stamp(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));

    // Phase 1: the open lines of the domestic orders.
    const db::Result lines = mainDb.query(QStringLiteral(
        "SELECT S.OrderID, S.OrderDate, S.PO, P.KD_Cust, S.UserEntry, SD.ProductID, SD.EstDeliveryDate, "
        "SD.Quantity, SD.Comment FROM SOrder S INNER JOIN SOrderItem SD ON S.OrderID = SD.OrderID "
        "INNER JOIN SOrganization O ON S.OrgID = O.OrgID INNER JOIN SPartyDetail P ON O.PersonID = "
        "P.PersonID "
        "WHERE S.OrderID LIKE 'SO/%' AND SD.Status = 0 ORDER BY S.OrderID, SD.OrderItemSeqID"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString orderId = lines.at(i, 0).toString();
        const QString item = itemCodeAcrd(mainDb, lines.at(i, 5).toString());
        const QString custom = custIdSol(mainDb, lines.at(i, 3).toString());
        const QString process = item.isEmpty() ? QString() : itemProcess(orderDb, item);
        const QString vendor = item.isEmpty() ? QString() : itemVendor(orderDb, item);
        const QVariant due = lines.at(i, 6);
        const QVariant quantity = lines.at(i, 7);
        orderDb.transact([&] {
            QString rc = rcOrderNo(orderDb, orderId, item);
            if (!rc.isEmpty()) {
                // SHIPQTY is not among the columns set, so quantities the second pass added in
                // earlier runs survive a refresh.
                orderDb.exec(
                    QStringLiteral("UPDATE CUSTOMORDER SET ORDERID = ?, DEMANDNO = RCORDERNO, ITEM = ?, "
                                   "process = ?, VENDOR = ?, Custom = ?, SCHCOMPDATE = ?, ORDERQTY = ?, "
                                   "PRDCTQTY = ?, STOCKALLOC = 0, DELIDATE = ?, REPDELIDATE = ?, "
                                   "RORDERDATE = ?, CUSTOMNO = ?, Unitprice = 0, Amount = 0, UPDTD = ?, "
                                   "UPDTWKCD = ?, Remark = ? WHERE RCORDERNO = ?"),
                    {orderId, item, process, vendor, custom, due, quantity, quantity, due, due,
                     lines.at(i, 1), lines.at(i, 2), stamp, lines.at(i, 4), lines.at(i, 8), rc});
                ++result.refreshed;
                return;
            }
            // Taken inside the transaction that also inserts the row, so the counter step and the
            // order line belong together.
            rc = nextRcOrderNo(orderDb);
            orderDb.exec(QStringLiteral(
                             "INSERT INTO CUSTOMORDER (RCORDERNO, ORDERID, DEMANDNO, ITEM, process, VENDOR, "
                             "Custom, SCHCOMPDATE, ORDERQTY, PRDCTQTY, STOCKALLOC, OFFCLF, ADDFLG, ORDERCL, "
                             "DELILT, DELIDATE, REPDELIDATE, RORDERDATE, CUSTOMNO, Unitprice, Amount, "
                             "SHIPQTY, CMPFLG, PRNFLG, URGENCYFLG, UPDTD, UPDTWKCD, Remark) VALUES (?, ?, "
                             "?, ?, ?, ?, ?, ?, ?, ?, 0, 1, 0, 0, 0, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, ?)"),
                         {rc, orderId, rc, item, process, vendor, custom, due, quantity, quantity, due, due,
                          lines.at(i, 1), lines.at(i, 2), stamp, lines.at(i, 4), lines.at(i, 8)});
            ++result.added;
        });
    }

    // Phase 2: each D.O line once, against one order line of its PO and product.
    const db::Result deliveries = mainDb.query(QStringLiteral(
        "SELECT SOD.DeliverableID, SOD.CorespondingPoid, SOD.ProductID, SOD.Quantity, SOD.TglCetak, "
        "SOD.EditReff, SOD.No "
        "FROM SOrderDeliveryDetail SOD WHERE EXISTS (SELECT 1 FROM SOrder SO INNER JOIN SOrderItem SOI "
        "ON SO.OrderID = SOI.OrderID WHERE SO.PO = SOD.CorespondingPoid AND SOI.ProductID = SOD.ProductID) "
        "ORDER BY SOD.DeliverableID, SOD.No"));
    QSet<QString> seen; // D.O, product and PO of the lines met so far
    for (int i = 0; i < deliveries.size(); ++i) {
        const QString doId = deliveries.at(i, 0).toString();
        const QString po = deliveries.at(i, 1).toString();
        const QString product = deliveries.at(i, 2).toString();
        const qint64 line = deliveries.at(i, 6).toLongLong();
        // Lines come in their D.O's order: the first of a D.O, product and PO is
        // the one an earlier version logged as line 0.
        const bool first = !seen.contains(doId + QChar(1) + product + QChar(1) + po);
        seen.insert(doId + QChar(1) + product + QChar(1) + po);
        if (orderDb
                .value(
                    QStringLiteral("SELECT 1 FROM SHIPMENTLOG WHERE DELIVERABLEID = ? AND PRODUCTID = ? AND "
                                   "CUSTOMNO = ? AND (DELIVERYLINE = ? OR DELIVERYLINE = ?)"),
                    {doId, product, po, line, first ? 0 : line})
                .isValid())
            continue;
        const QString item = itemCodeAcrd(mainDb, product);
        QString rc;
        // Several orders can share a PO and product; the first by OrderID that has a CUSTOMORDER
        // row takes the whole delivery line.
        db::Cursor orders = mainDb.cursor(
            QStringLiteral("SELECT DISTINCT SO.OrderID FROM SOrder SO INNER JOIN SOrderItem SOI ON "
                           "SO.OrderID = SOI.OrderID WHERE SO.PO = ? AND SOI.ProductID = ? "
                           "ORDER BY SO.OrderID"),
            {po, product});
        while (rc.isEmpty() && orders.next())
            rc = rcOrderNo(orderDb, orders.text(0), item);
        orders.close();
        // Nothing is logged for the line, so a later run tries it again.
        if (rc.isEmpty()) continue; // its order line was never copied
        const QVariant quantity = deliveries.at(i, 3);
        const QVariant worker = deliveries.at(i, 5);
        orderDb.transact([&] {
            // RCORDERNO and RGSTD form the key of SHIPMENTDATA, and the lines of a run start from
            // one stamp. A second delivery for the same order line finds 10:15:30 taken and is
            // stored under 10:15:31.
            QDateTime t = stamp;
            while (orderDb
                       .value(QStringLiteral("SELECT 1 FROM SHIPMENTDATA WHERE RCORDERNO = ? AND RGSTD = ?"),
                              {rc, t})
                       .isValid())
                t = t.addSecs(1);
            orderDb.exec(
                QStringLiteral("INSERT INTO SHIPMENTDATA (RCORDERNO, RGSTD, returnDate, ReturnTime, DRQTY, "
                               "WORKERCD, RCISCD, DELIQTY, RETURNQTY, UPDTD, UPDTWKCD, Remark) "
                               "VALUES (?, ?, ?, 0, ?, ?, 'EX01', ?, 0, ?, ?, '')"),
                {rc, t, deliveries.at(i, 4), quantity, worker, quantity, t, worker});
            // NULL plus a number is NULL in SQL, so a null SHIPQTY or a null quantity counts as 0:
            // null plus 25 gives 25.
            orderDb.exec(QStringLiteral("UPDATE CUSTOMORDER SET SHIPQTY = %1 WHERE RCORDERNO = ?")
                             .arg(orderDb.roundedQuantity(QStringLiteral("COALESCE(SHIPQTY, 0) + ?"))),
                         {quantity.isNull() ? QVariant(0.0) : quantity, rc});
            // Written in the same transaction as the delivery and the sum; without this row a
            // rerun would add the quantity again.
            orderDb.exec(
                QStringLiteral("INSERT INTO SHIPMENTLOG (DELIVERABLEID, DELIVERYLINE, PRODUCTID, CUSTOMNO, "
                               "RCORDERNO, RGSTD) VALUES (?, ?, ?, ?, ?, ?)"),
                {doId, line, product, po, rc, t});
            ++result.shipments;
        });
    }
    return result;
}

} // namespace exchange
