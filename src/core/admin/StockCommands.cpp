#include "admin/StockCommands.h"

#include "util/Numbers.h"

#include <QSet>
#include <algorithm>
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
        // Each short product with its open order lines (ordered less delivered) and
        // its open work efforts (cones). Each total is made in one pass over the
        // open rows and the products are read in their stored order: a look-up
        // per product, or products taken in code order, reaches rows all over the
        // file and grows faster than the products do. SQLite is kept from walking
        // the product index of the lines for the grouping, which would fetch them
        // from everywhere in the table.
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
        const db::Result r = db.query(
            QStringLiteral("SELECT p.ProductID, o.OpenQty, w.Cones FROM SProduct p "
                           "LEFT JOIN (SELECT ProductID, SUM(Quantity) - SUM(Ndeliver) AS OpenQty FROM %1 "
                           " WHERE Status = 0 GROUP BY ProductID) o ON o.ProductID = p.ProductID "
                           "LEFT JOIN (SELECT i.ProductID, SUM(w.QtyToProduce) AS Cones "
                           " FROM SWorkEffortInventoryProduced i "
                           " INNER JOIN SWorkEffort w ON w.WorkEffortID = i.WorkEffortID "
                           " WHERE w.Finish = 0 GROUP BY i.ProductID) w ON w.ProductID = p.ProductID "
                           "WHERE ")
                .arg(lines) +
            kShort);
        // Whole cones, counted in 64 bits however many open work efforts there are.
        auto cones = [&](int row) { return double(util::roundHalfEven(r.at(row, 2).toDouble())); };
        if (db.isSQLite()) {
            for (int row = 0; row < r.size(); ++row)
                db.exec("UPDATE SProduct SET QuantityInOrder = ?, QuantityInProduce = ? WHERE ProductID = ?",
                        {r.at(row, 1).toDouble(), cones(row), r.at(row, 0)});
            return qint64(r.size());
        }
        // On a server a statement per product is a round trip per product: the
        // figures go in a few hundred products at a time.
        constexpr int kChunk = 500;
        std::vector<int> written;
        for (int row = 0; row < r.size(); ++row)
            if (held.contains(r.at(row, 0).toString())) written.push_back(row);
        for (size_t from = 0; from < written.size(); from += kChunk) {
            const size_t to = std::min(written.size(), from + kChunk);
            QString rows;
            db::Params params;
            for (size_t i = from; i < to; ++i) {
                const int row = written[i];
                rows += i == from ? QStringLiteral("(CAST(? AS citext), CAST(? AS DOUBLE PRECISION), "
                                                   "CAST(? AS DOUBLE PRECISION))")
                                  : QStringLiteral(", (?, ?, ?)");
                params.push_back(r.at(row, 0));
                params.push_back(r.at(row, 1).toDouble());
                params.push_back(cones(row));
            }
            db.exec(QStringLiteral("UPDATE SProduct SET QuantityInOrder = v.column2, QuantityInProduce = "
                                   "v.column3 FROM (VALUES %1) AS v WHERE SProduct.ProductID = v.column1")
                        .arg(rows),
                    params);
        }
        return qint64(written.size());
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
