/*
 * Fills, shares and reads the tables behind the stock and checking reports through SQL on one
 * database handle. A check deletes the rows under its RunKey, draws a TakenNo, inserts fresh rows
 * and asks the progress callback whether to go on, all in one transaction. A refusal is thrown as
 * Stopped, which leaves the transaction and becomes an empty optional. Adopting a snapshot relies
 * on those numbers: the highest TakenNo marks the rows to copy. The remaining functions work on
 * the live order, product and work effort tables, and of these only the hand-over writes.
 */
#include "reports/Snapshots.h"

#include "db/NumberAllocator.h"

namespace reports {

namespace {

// Thrown inside a snapshot's transaction when the user stops it: nothing is kept.
struct Stopped {};

// Reads row 0 only, so the query's order decides which row counts. With no rows the result is an
// invalid QVariant, which lets a stage with nothing recorded still get its row.
QVariant first(const db::Result& r, const char* column) {
    return r.empty() ? QVariant() : r.value(0, QLatin1String(column));
}

// A stored time of day on its day.
QVariant dayAndTime(const QVariant& day, const QVariant& time) {
    // Without a day there is no moment, even if a time is present; without a time the day is
    // passed on as stored.
    if (day.isNull() || !day.isValid()) return {};
    const QDateTime d = day.toDateTime();
    if (time.isNull() || !time.isValid()) return d;
    // Only the clock part of the time value is used, whatever date it carries: day 2024-03-05 with
    // 1900-01-01 14:30 gives 2024-03-05 14:30.
    return QDateTime(d.date(), time.toDateTime().time());
}

// Everything other than DyeingControl falls to the order table, so a new Snapshot value needs its
// own case here and in the column choice of adoptLastSnapshot.
const char* tableOf(Snapshot s) {
    return s == Snapshot::DyeingControl ? "DyeingControl" : "SorderItem_02Trans";
}

// The number of a new check: above every check taken so far, from the shared
// allocator inside the check's posting, so two checks at once never share one.
qint64 nextTakenNo(db::Database& db, Snapshot s) {
    db::NumberSeries series;
    series.table = QLatin1String(tableOf(s));
    series.column = QStringLiteral("TakenNo");
    return db::NumberAllocator::nextValue(db, series);
}

} // namespace

bool adoptLastSnapshot(db::Database& db, Snapshot s, const QString& runKey) {
    // Each list serves as both the target and the source of the copy, so the order within it
    // cannot drift between the two. RunKey is left out because the copy gets a new one; a column
    // added to a snapshot table has to be added here too, or adopted rows lack it.
    static const QString dyeing = QStringLiteral(
        "WorkEffortID, PartOfWorkEffort, SchedStartDate, Ch, ProductID, BoxDate, MaterialDate, Proses1, "
        "Proses2, Proses3, Proses4, KirimDate, KirimQty, BClassQty, TakenNo");
    static const QString orders = QStringLiteral(
        "OrderID, ProductID, Quantity, OrderDate, EstDeliveryDate, Corespondingpoid, Deliver, NDeliver, "
        "ConID, Panjang, Color, KD_Cust, Perusahaan, TakenNo");
    const QString table = QLatin1String(tableOf(s));
    const QString& columns = s == Snapshot::DyeingControl ? dyeing : orders;
    return db.transact([&] {
        // Snapshots older than their numbering count as the oldest checks.
        const QVariant last = db.value(
            QStringLiteral("SELECT RunKey FROM %1 ORDER BY COALESCE(TakenNo, 0) DESC, RunKey LIMIT 1")
                .arg(table));
        // Leaves before the DELETE, so a run keeps its rows when there is nothing to adopt.
        if (!last.isValid() || last.isNull()) return false;
        // The run already holds the last check. Going on would delete the very rows that are to be
        // copied.
        if (last.toString() == runKey) return true;
        db.exec(QStringLiteral("DELETE FROM %1 WHERE RunKey = ?").arg(table), {runKey});
        // TakenNo is copied unchanged, so the copy ranks equal to its source and does not pass for
        // a newer check. If run A took number 7 and run B adopts it, both hold 7 and the lower
        // RunKey is picked next time, with the same figures.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, RunKey) SELECT %2, ? FROM %1 WHERE RunKey = ?")
                    .arg(table, columns),
                {runKey, last});
        return true;
    });
}

std::optional<int> takeDyeingControl(db::Database& db, const QString& runKey, const QDate& from,
                                     const QDate& to, const SnapshotProgress& progress) {
    try {
        return db.transact([&]() -> int {
            db.exec(QStringLiteral("DELETE FROM DyeingControl WHERE RunKey = ?"), {runKey});
            const qint64 takenNo = nextTakenNo(db, Snapshot::DyeingControl);
            // The upper bound is the day after the last one, exclusive, so times during the last
            // day count: with `to` at 31 March, 31 March 23:59 is in and 1 April 00:00 is out. A
            // null SubWE counts as 0.
            const db::Result list = db.query(
                QStringLiteral("SELECT WorkEffortID, SchedStartDate, PartOfWorkEffort, QtyToProduceChis "
                               "FROM SWorkEffort WHERE WorkEffortID LIKE 'A%' "
                               "AND SchedStartDate >= ? AND SchedStartDate < ? "
                               "AND COALESCE(SubWE, 0) = 0 AND UserCancel IS NULL ORDER BY WorkEffortID"),
                {from, to.addDays(1)});
            const int total = list.size();
            for (int i = 0; i < total; ++i) {
                // Material and stage report are kept under the stage's own id, intake and product
                // under that of the work effort it is part of; swapping the two keys would leave
                // those columns empty or wrong.
                const QString stage = list.at(i, 0).toString();
                const QString parent = list.at(i, 2).toString();
                // Where a stage has several rows, the first one counts: the first
                // intake, the first stage report.
                const db::Result intake =
                    db.query(QStringLiteral("SELECT TglMasukNow FROM Lapinsdye WHERE PartOfWorkEffort = ? "
                                            "ORDER BY TglMasukNow"),
                             {parent});
                const db::Result material = db.query(
                    QStringLiteral("SELECT Tanggal, Jam, DyProsesDate, DyProsesDate2, DyProsesDate3, "
                                   "DyProsesDate4 FROM DyeingMaterial WHERE WorkEffortID = ?"),
                    {stage});
                const db::Result product =
                    db.query(QStringLiteral(
                                 "SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
                             {parent});
                const db::Result report =
                    db.query(QStringLiteral(
                                 "SELECT TglMasuk, Qty, BClassQty FROM WEForReportDiv WHERE WorkEffortID = ? "
                                 "ORDER BY ID"),
                             {stage});
                // One row goes in per listed stage, whatever the four lookups found. The values
                // must follow the column list: Ch takes list column 3, QtyToProduceChis.
                db.exec(QStringLiteral(
                            "INSERT INTO DyeingControl (WorkEffortID, PartOfWorkEffort, SchedStartDate, "
                            "Ch, ProductID, BoxDate, MaterialDate, Proses1, Proses2, Proses3, Proses4, "
                            "KirimDate, KirimQty, BClassQty, RunKey, TakenNo) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {stage, parent, list.at(i, 1), list.at(i, 3), first(product, "ProductID"),
                         first(intake, "TglMasukNow"),
                         dayAndTime(first(material, "Tanggal"), first(material, "Jam")),
                         first(material, "DyProsesDate"), first(material, "DyProsesDate2"),
                         first(material, "DyProsesDate3"), first(material, "DyProsesDate4"),
                         first(report, "TglMasuk"), first(report, "Qty"), first(report, "BClassQty"), runKey,
                         takenNo});
                // Asked after each insert, so a refusal at the last row still discards the whole
                // check. An empty range never calls it.
                if (progress && !progress(i + 1, total)) throw Stopped{};
            }
            return total;
        });
    } catch (const Stopped&) {
        // Only a stop ends here; a database error passes on to the caller.
        return std::nullopt;
    }
}

std::optional<int> takeOpenOrderLines(db::Database& db, const QString& runKey,
                                      const SnapshotProgress& progress) {
    try {
        return db.transact([&]() -> int {
            db.exec(QStringLiteral("DELETE FROM SorderItem_02Trans WHERE RunKey = ?"), {runKey});
            const qint64 takenNo = nextTakenNo(db, Snapshot::OpenOrderLines);
            // The joins are inner: a line lacking its product, order, organisation or customer
            // detail is not taken. The two placeholders in the select list give each row its
            // RunKey and TakenNo.
            const int n = db.exec(
                QStringLiteral("INSERT INTO SorderItem_02Trans (OrderID, ProductID, Quantity, OrderDate, "
                               "EstDeliveryDate, Corespondingpoid, Deliver, NDeliver, ConID, Panjang, Color, "
                               "KD_Cust, Perusahaan, RunKey, TakenNo) "
                               "SELECT o.OrderID, i.ProductID, i.Quantity, o.OrderDate, i.EstDeliveryDate, "
                               "i.CorespondingPoid, i.deliver, i.Ndeliver, p.ConID, p.Panjang, p.Color, "
                               "c.KD_Cust, c.Perusahaan, ?, ? "
                               "FROM SPartyDetail c "
                               "JOIN SOrganization g ON c.PersonID = g.PersonID "
                               "JOIN SOrder o ON g.OrgID = o.OrgID "
                               "JOIN SOrderItem i ON o.OrderID = i.OrderID "
                               "JOIN SProduct p ON i.ProductID = p.ProductID "
                               "WHERE i.OrderID LIKE 'SO%' AND i.Status = 0"),
                {runKey, takenNo});
            // A single statement does the work, so progress is reported once, at the end, and can
            // be 0 of 0. Refusing still undoes the insert.
            if (progress && !progress(n, n)) throw Stopped{};
            return n;
        });
    } catch (const Stopped&) {
        return std::nullopt;
    }
}

db::Result readyToDeliver(db::Database& db) {
    // The product is recorded on the parent work effort, hence the join through PartOfWorkEffort.
    // A stage whose parent has several products appears once for each.
    return db.query(QStringLiteral(
        "SELECT w.WorkEffortID AS WE, p.ProductID AS Produk, p.ConID, p.Color, w.Finish, w.SchedCompDate "
        "FROM SWorkEffortInventoryProduced ip "
        "JOIN SProduct p ON ip.ProductID = p.ProductID "
        "JOIN SWorkEffort w ON ip.WorkEffortID = w.PartOfWorkEffort "
        "WHERE w.WorkEffortID LIKE 'C%' AND w.QtyProduced > 0 AND w.Finish = 0 "
        "ORDER BY p.ConID, p.Color, w.WorkEffortID"));
}

bool handOver(db::Database& db, const QString& workEffortId, const QDateTime& now) {
    return db.transact([&] {
        // The conditions sit in the UPDATE itself, so its row count tells whether this call closed
        // the stage. A repeated call changes no row and returns before it could overwrite the sent
        // time.
        const int n = db.exec(QStringLiteral("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = ? "
                                             "AND WorkEffortID LIKE 'C%' AND Finish = 0"),
                              {workEffortId});
        if (n == 0) return false;
        // A stage without a report gives a null MIN and no row is stamped; the hand-over still
        // succeeds.
        db.exec(QStringLiteral("UPDATE WEForReportDiv SET Kirim = ? WHERE ID = "
                               "(SELECT MIN(ID) FROM WEForReportDiv WHERE WorkEffortID = ?)"),
                {now, workEffortId});
        return true;
    });
}

ColourStock colourStock(db::Database& db, const QString& count, const QString& colour) {
    ColourStock s;
    const QString orderFrom = QStringLiteral("FROM SOrderItem i JOIN SProduct p ON i.ProductID = p.ProductID "
                                             "WHERE i.Status = 0 AND p.ConID = ? AND p.Color = ?");
    s.orders = db.query(QStringLiteral("SELECT i.CorespondingPoid AS Corespondingpoid, i.Quantity AS Qty, "
                                       "i.Ndeliver ") +
                            orderFrom + QStringLiteral(" ORDER BY i.OrderItemSeqID"),
                        {count, colour});
    util::QuantitySum ordered, delivered, cheeses, cones;
    // Columns 1 and 2 are the ordered and delivered quantities in the SELECT above; a null
    // quantity reads as 0.
    for (int i = 0; i < s.orders.size(); ++i) {
        ordered.add(s.orders.at(i, 1).toDouble());
        delivered.add(s.orders.at(i, 2).toDouble());
    }
    s.ordered = ordered.value();
    s.delivered = delivered.value();
    // Unlike readyToDeliver, this joins on the work effort's own id, so it finds those that have
    // the product recorded directly on them.
    s.workEfforts =
        db.query(QStringLiteral("SELECT w.WorkEffortID, w.QtyToProduceChis, w.QtyToProduce "
                                "FROM SWorkEffortInventoryProduced ip "
                                "JOIN SWorkEffort w ON ip.WorkEffortID = w.WorkEffortID "
                                "JOIN SProduct p ON p.ProductID = ip.ProductID "
                                "WHERE w.Finish = 0 AND p.ConID = ? AND p.Color = ? ORDER BY w.WorkEffortID"),
                 {count, colour});
    for (int i = 0; i < s.workEfforts.size(); ++i) {
        cheeses.add(s.workEfforts.at(i, 1).toDouble());
        cones.add(s.workEfforts.at(i, 2).toDouble());
    }
    // Cheeses are only reported; remain() counts the cones. With stock 100, cones 50, ordered 80,
    // delivered 30 and safety stock 20 it gives 100 + 50 - 80 + 30 - 20 = 80.
    s.cheeses = cheeses.value();
    s.cones = cones.value();
    // Stock and safety stock are those of the first product of the count and colour.
    const db::Result p = db.query(QStringLiteral("SELECT Quantity, SavetyStock FROM SProduct "
                                                 "WHERE ConID = ? AND Color = ? ORDER BY ProductID"),
                                  {count, colour});
    // Without a product both stock figures stay 0, and hasProduct tells that apart from a product
    // whose stock is 0.
    if (!p.empty()) {
        s.hasProduct = true;
        s.stock = p.at(0, 0).toDouble();
        s.safetyStock = p.at(0, 1).toDouble();
    }
    return s;
}

} // namespace reports
