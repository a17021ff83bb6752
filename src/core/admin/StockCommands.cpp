#include "admin/StockCommands.h"

#include "util/Numbers.h"

#include <QHash>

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
    ctx.ui.message(what + QStringLiteral("\r\n") + e.message() +
                       QStringLiteral("\r\nNo product was changed."),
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
        const QStringList shortIds =
            productIds(db, QStringLiteral("SELECT p.ProductID FROM SProduct p WHERE ") + kShort +
                               QStringLiteral(" ORDER BY p.ProductID"));
        // Open work efforts that make the product, in cones.
        QHash<QString, double> inProduce;
        const db::Result produce =
            db.query(QStringLiteral("SELECT p.ProductID, SUM(w.QtyToProduce) FROM SProduct p "
                                    "INNER JOIN SWorkEffortInventoryProduced i ON i.ProductID = p.ProductID "
                                    "INNER JOIN SWorkEffort w ON w.WorkEffortID = i.WorkEffortID "
                                    "WHERE w.Finish = 0 AND ") +
                     kShort + QStringLiteral(" GROUP BY p.ProductID"));
        for (int i = 0; i < produce.size(); ++i)
            inProduce.insert(produce.at(i, 0).toString(), produce.at(i, 1).toDouble());
        // Open order lines: ordered less delivered.
        QHash<QString, double> onOrder;
        const db::Result orders =
            db.query(QStringLiteral("SELECT p.ProductID, SUM(o.Quantity), SUM(o.Ndeliver) FROM SProduct p "
                                    "INNER JOIN SOrderItem o ON o.ProductID = p.ProductID "
                                    "WHERE o.Status = 0 AND ") +
                     kShort + QStringLiteral(" GROUP BY p.ProductID"));
        for (int i = 0; i < orders.size(); ++i)
            onOrder.insert(orders.at(i, 0).toString(),
                           orders.at(i, 1).toDouble() - orders.at(i, 2).toDouble());
        for (const QString& id : shortIds) {
            // Whole cones, counted in 64 bits however many open work efforts there are.
            const qint64 cones = util::roundHalfEven(inProduce.value(id, 0.0));
            db.exec("UPDATE SProduct SET QuantityInOrder = ?, QuantityInProduce = ? WHERE ProductID = ?",
                    {onOrder.value(id, 0.0), double(cones), id});
        }
        return qint64(shortIds.size());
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

void colourStockControlCommand(AppContext& ctx) {
    try {
        recalcColourStock(ctx.db);
    } catch (const db::Error& e) {
        showFailure(ctx, QStringLiteral("The colour stock was not recalculated."), e);
        return;
    }
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/PCColorStockControl.rpt");
    r.selectionFormula = kShortageFormula;
    ctx.reports.runReport(r);
}

} // namespace core::admin
