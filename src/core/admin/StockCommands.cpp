#include "admin/StockCommands.h"

#include "masterdata/StockBook.h"

#include <QSet>
#include <vector>

namespace core::admin {

namespace {

// Stored figures that say a product is short; a missing figure never does.
const QString kShort =
    QStringLiteral("(p.Quantity + p.QuantityInProduce) < (p.QuantityInOrder + p.SavetyStock)");

QStringList productIds(db::Database& db, const QString& sql) {
    const db::Result r = db.query(sql);
    QStringList out;
    out.reserve(r.size());
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}

void report(const Progress& progress, qint64 done, qint64 total) {
    if (progress) progress(done, total);
}

void showFailure(AppContext& ctx, const QString& what, const db::Error& e) {
    ctx.ui.message(db::clerkMessage(e, what + QStringLiteral("\r\n") + e.message() +
                                           QStringLiteral("\r\nNo product was changed.")),
                   QStringLiteral("Failed"), platform::Icon::Stop);
}

} // namespace

qint64 countProducts(db::Database& db) {
    return db.value("SELECT count(*) FROM SProduct").toLongLong();
}

qint64 setDeliveryOrderAccess(db::Database& db, const QString& note, const Progress& progress) {
    return db.transact([&] {
        const QStringList ids =
            productIds(db, QStringLiteral("SELECT ProductID FROM SProduct ORDER BY ProductID"));
        qint64 done = 0;
        for (const QString& id : ids) {
            db.exec("UPDATE SProduct SET Note = ? WHERE ProductID = ?", {note, id});
            report(progress, ++done, ids.size());
        }
        return done;
    });
}

qint64 resetBeginningStock(db::Database& db, const Progress& progress) {
    return db.transact([&] {
        const QStringList ids = productIds(
            db, QStringLiteral("SELECT ProductID FROM SProduct WHERE Type = 1 ORDER BY ProductID"));
        qint64 done = 0;
        for (const QString& id : ids) {
            db.exec("UPDATE SProduct SET StokAwal = Quantity, Masuk = 0, Keluar = 0, Adjust = 0, Note = ? "
                    "WHERE ProductID = ? AND Type = 1",
                    {kUnprotected, id});
            report(progress, ++done, ids.size());
        }
        return done;
    });
}

qint64 recalcColourStock(db::Database& db) {
    return db.transact([&] {
        // Each short product with what the postings keep in its figures: the open
        // quantity (ordered less delivered) of its domestic order lines outside
        // the "SB/" series, which book nothing, and of its export lines; and the
        // cones of its open work efforts (the parents: their stages plan no cones
        // of their own). Each total is made in one pass over the open rows and
        // the products are read in their stored order: a look-up per product, or
        // products taken in code order, reaches rows all over the file and grows
        // faster than the products do. SQLite is kept from walking the product
        // index of the lines for the grouping, which would fetch them from
        // everywhere in the table.
        //
        // On a server the short products are held first, until the figures are
        // in: a posting that is booking one of them ends before the sums read
        // its lines, or waits and adds its booking to the figure written here
        // (figures written from sums read before its commit would drop it).
        // Only the products held are written; SQLite's writer holds the file.
        QSet<QString> held;
        if (db.isPostgreSQL()) {
            const db::Result h = db.query(QStringLiteral("SELECT p.ProductID FROM SProduct p WHERE ") +
                                          kShort + QStringLiteral(" ORDER BY p.ProductID FOR UPDATE"));
            for (int row = 0; row < h.size(); ++row)
                held.insert(h.at(row, 0).toString());
        }
        const QString lines =
            db.isSQLite() ? QStringLiteral("SOrderItem NOT INDEXED") : QStringLiteral("SOrderItem");
        const QString exportLines =
            db.isSQLite() ? QStringLiteral("SOrderItemEXP NOT INDEXED") : QStringLiteral("SOrderItemEXP");
        const QString open = QStringLiteral("COALESCE(Quantity, 0) > COALESCE(Ndeliver, 0)");
        const db::Result r = db.query(
            QStringLiteral(
                "SELECT p.ProductID, o.OpenQty, w.Cones FROM SProduct p "
                "LEFT JOIN (SELECT ProductID, SUM(OpenQty) AS OpenQty FROM ("
                " SELECT ProductID, COALESCE(Quantity, 0) - COALESCE(Ndeliver, 0) AS OpenQty FROM %1 "
                "  WHERE %3 AND OrderID NOT LIKE 'SB/%' "
                " UNION ALL SELECT ProductID, COALESCE(Quantity, 0) - COALESCE(Ndeliver, 0) FROM %2 WHERE %3"
                ") l GROUP BY ProductID) o ON o.ProductID = p.ProductID "
                "LEFT JOIN (SELECT i.ProductID, SUM(w.QtyToProduce) AS Cones "
                " FROM SWorkEffortInventoryProduced i "
                " INNER JOIN SWorkEffort w ON w.WorkEffortID = i.WorkEffortID "
                " WHERE w.Finish = 0 AND w.PartOfWorkEffort IS NULL GROUP BY i.ProductID) w "
                " ON w.ProductID = p.ProductID "
                "WHERE ")
                .arg(lines, exportLines, open) +
            kShort);
        std::vector<masterdata::StockBook::Recount> figures;
        figures.reserve(size_t(r.size()));
        for (int row = 0; row < r.size(); ++row) {
            const QString id = r.at(row, 0).toString();
            if (db.isPostgreSQL() && !held.contains(id)) continue;
            figures.push_back({id, r.at(row, 1).toDouble(), r.at(row, 2).toDouble()});
        }
        masterdata::StockBook(db).recounted(figures);
        return qint64(figures.size());
    });
}

void protectDeliveryOrders(AppContext& ctx, ProgressView& view, bool protect) {
    qint64 n = 0;
    try {
        n = countProducts(ctx.db);
    } catch (const db::Error& e) {
        ctx.ui.message(e.message(), QStringLiteral("Failed"), platform::Icon::Stop);
        return;
    }
    view.showProgress(n, QStringLiteral("Please wait ... System being Process of %1 data").arg(n));
    const QString question = protect ? QStringLiteral("You sure will lock access D.O ...? ")
                                     : QStringLiteral("You sure will open access D.O ...? ");
    if (ctx.ui.message(question, QStringLiteral("Mirta Security"), platform::Icon::Exclamation,
                       platform::Buttons::YesNo) == platform::Answer::Yes) {
        try {
            setDeliveryOrderAccess(ctx.db, protect ? kProtected : kUnprotected,
                                   [&](qint64 done, qint64) { view.setProgress(done); });
            ctx.ui.message(QStringLiteral("Finish"));
        } catch (const db::Error& e) {
            showFailure(ctx, QStringLiteral("The D.O access was not changed."), e);
        }
    }
    view.hideProgress();
}

void resetBeginningStockCommand(AppContext& ctx, ProgressView& view) {
    try {
        const qint64 n = ctx.db.value("SELECT count(*) FROM SProduct WHERE Type = 1").toLongLong();
        view.showProgress(n, {});
        const qint64 done = resetBeginningStock(ctx.db, [&](qint64 d, qint64) { view.setProgress(d); });
        // A full bar goes before the closing box.
        if (done > 0) view.hideProgress();
        ctx.ui.message(QStringLiteral("Finish"));
    } catch (const db::Error& e) {
        showFailure(ctx, QStringLiteral("The beginning stock was not reset."), e);
    }
    view.hideProgress();
}

void colourStockControlCommand(AppContext& ctx, const QString& command) {
    try {
        recalcColourStock(ctx.db);
    } catch (const db::Error& e) {
        showFailure(ctx, QStringLiteral("The colour stock was not recalculated."), e);
        return;
    }
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/PCColorStockControl.rpt");
    r.selectionFormula = kShortageFormula;
    r.command = command;
    (void)ctx.reports.runReport(r); // the command's last step: a failure has been shown
}

} // namespace core::admin
