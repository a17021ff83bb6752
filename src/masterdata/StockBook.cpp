/*
 * Keeps the stock columns of SProduct by turning each business step, such as an order line, a
 * receipt or a delivery, into signed changes of named columns. The steps go through move(), which
 * adds the matching change of QuantityTMP, and on to write(), which makes one UPDATE of them;
 * exportPacked goes to write() directly. setStock, recounted and setSecondSiteStock run SQL of
 * their own. Every change needs an open transaction on the Database, and an ID that matches no row
 * raises ProductNotFound, except in recounted, which passes over it.
 */
#include "masterdata/StockBook.h"

#include "util/Numbers.h"

#include <QStringList>
#include <algorithm>

namespace masterdata {

const char* stockColumnName(StockColumn c) {
    switch (c) {
    case StockColumn::Quantity:
        return "Quantity";
    case StockColumn::QuantityInOrder:
        return "QuantityInOrder";
    case StockColumn::QuantityInProduce:
        return "QuantityInProduce";
    case StockColumn::StokAwal:
        return "StokAwal";
    case StockColumn::Masuk:
        return "Masuk";
    case StockColumn::Keluar:
        return "Keluar";
    case StockColumn::Adjust:
        return "Adjust";
    case StockColumn::StokSmg:
        return "StokSmg";
    case StockColumn::StokSmg_Keluar:
        return "StokSmg_Keluar";
    case StockColumn::QuantityTMP:
        return "QuantityTMP";
    }
    // Reached only by a value outside the enum. With no default case above, compilers can warn
    // when a new column is added without a name.
    return "";
}

ProductNotFound::ProductNotFound(const QString& productId)
    : db::Error(db::Error::Kind::Constraint, QStringLiteral("Product %1 does not exist").arg(productId)),
      productId_(productId) {}

void StockBook::requirePosting() const {
    if (!db_.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A stock move was asked for outside a posting"));
}

// A delivery of 5 given as Quantity -5 and Keluar +5 goes on to write() with a third move,
// QuantityTMP -5. The loop reads the caller's list and appends to the copy, so the growing vector
// is never the one being walked.
void StockBook::move(const QString& productId, std::initializer_list<StockMove> moves) {
    std::vector<StockMove> all(moves);
    const auto names = [&](StockColumn c) {
        return std::any_of(all.begin(), all.end(), [c](const StockMove& m) { return m.column == c; });
    };
    if (!names(StockColumn::QuantityTMP))
        for (const StockMove& m : moves)
            if (m.column == StockColumn::Quantity) all.push_back({StockColumn::QuantityTMP, m.delta});
    write(productId, all);
}

// Name a column once per call: each move becomes a SET term of its own, and two terms for one
// column do not add up.
void StockBook::write(const QString& productId, const std::vector<StockMove>& moves) {
    requirePosting();
    QStringList sets;
    db::Params params;
    for (const auto& m : moves) {
        const QString col = QString::fromLatin1(stockColumnName(m.column));
        // The sum is left to the database, which reads the stored value at the moment of the
        // update; only the change travels as a parameter.
        sets << col + QStringLiteral(" = ") +
                    db_.roundedQuantity(QStringLiteral("COALESCE(%1, 0) + ?").arg(col));
        params.push_back(util::roundQuantity(m.delta));
    }
    // The ID goes in last because its placeholder stands in the WHERE, after those of the SET.
    params.push_back(productId);
    // With no move the statement still tells whether the product exists.
    const QString set =
        sets.isEmpty() ? QStringLiteral("ProductID = ProductID") : sets.join(QStringLiteral(", "));
    if (db_.exec(QStringLiteral("UPDATE SProduct SET %1 WHERE ProductID = ?").arg(set), params) == 0)
        throw ProductNotFound(productId);
}

void StockBook::orderLineAdded(const QString& productId, double qty) {
    move(productId, {{StockColumn::QuantityInOrder, qty}});
}

// Within one product only the difference is booked: a line going from 10 to 4 moves the column by
// -6. Between two products the second move can throw after the first has run, so the caller must
// let the exception end the posting.
void StockBook::lineChanged(StockColumn column, const QString& oldProductId, double oldQty,
                            const QString& newProductId, double newQty) {
    if (oldProductId.compare(newProductId, Qt::CaseInsensitive) == 0) {
        move(newProductId, {{column, newQty - oldQty}});
        return;
    }
    move(oldProductId, {{column, -oldQty}});
    move(newProductId, {{column, newQty}});
}

void StockBook::orderLineChanged(const QString& oldProductId, double oldQty, const QString& newProductId,
                                 double newQty) {
    lineChanged(StockColumn::QuantityInOrder, oldProductId, oldQty, newProductId, newQty);
}

void StockBook::orderLineRemoved(const QString& productId, double qty) {
    move(productId, {{StockColumn::QuantityInOrder, -qty}});
}

void StockBook::workEffortPlanned(const QString& productId, double cones) {
    move(productId, {{StockColumn::QuantityInProduce, cones}});
}

void StockBook::workEffortChanged(const QString& oldProductId, double oldCones, const QString& newProductId,
                                  double newCones) {
    lineChanged(StockColumn::QuantityInProduce, oldProductId, oldCones, newProductId, newCones);
}

void StockBook::workEffortCancelled(const QString& productId, double plannedCones) {
    move(productId, {{StockColumn::QuantityInProduce, -plannedCones}});
}

// With 100 cones produced and 96 planned, Quantity, QuantityTMP and Masuk rise by 100 and
// QuantityInProduce falls by 96.
void StockBook::warehouseReceipt(const QString& productId, double producedCones, double plannedCones) {
    move(productId, {{StockColumn::Quantity, producedCones},
                     {StockColumn::Masuk, producedCones},
                     {StockColumn::QuantityInProduce, -plannedCones}});
}

void StockBook::warehouseReceiptTakenBack(const QString& productId, double producedCones,
                                          double plannedCones) {
    warehouseReceipt(productId, -producedCones, -plannedCones);
}

void StockBook::deliveredMainSite(const QString& productId, double qty) {
    move(productId,
         {{StockColumn::Quantity, -qty}, {StockColumn::Keluar, qty}, {StockColumn::QuantityInOrder, -qty}});
}

// Quantity is not named here, so QuantityTMP stays as it is: goods from the second site do not
// touch the main site's free stock.
void StockBook::deliveredSecondSite(const QString& productId, double qty) {
    move(productId, {{StockColumn::StokSmg, -qty},
                     {StockColumn::StokSmg_Keluar, qty},
                     {StockColumn::QuantityInOrder, -qty}});
}

void StockBook::exportReadyPacked(const QString& productId, double qty) {
    move(productId, {{StockColumn::QuantityTMP, -qty}});
}

void StockBook::exportReadyGivenBack(const QString& productId, double qty) {
    move(productId, {{StockColumn::QuantityTMP, qty}});
}

// Calls write() and not move(), which would lower QuantityTMP a second time: 10 cones made ready
// already took 10 from it through exportReadyPacked.
void StockBook::exportPacked(const QString& productId, double qty) {
    write(productId,
          {{StockColumn::Quantity, -qty}, {StockColumn::Keluar, qty}, {StockColumn::QuantityInOrder, -qty}});
}

void StockBook::adjusted(const QString& productId, double qty, bool reduce) {
    move(productId, {{StockColumn::Quantity, reduce ? -qty : qty}, {StockColumn::Adjust, qty}});
}

// With Quantity 100, QuantityTMP 80 and StokAwal 60, a typed 120 makes the difference +20 and
// leaves them at 120, 100 and 80.
void StockBook::setStock(const QString& productId, double qty) {
    requirePosting();
    // Every side of the SET reads the row as it was, so the difference is the old one.
    const double stock = util::roundQuantity(qty);
    const auto byDifference = [&](const char* column) {
        return QStringLiteral("%1 = ").arg(QLatin1String(column)) +
               db_.roundedQuantity(
                   QStringLiteral("COALESCE(%1, 0) + ? - COALESCE(Quantity, 0)").arg(QLatin1String(column)));
    };
    if (db_.exec(QStringLiteral("UPDATE SProduct SET %1, %2, Quantity = ? WHERE ProductID = ?")
                     .arg(byDifference("QuantityTMP"), byDifference("StokAwal")),
                 {stock, stock, stock, productId}) == 0)
        throw ProductNotFound(productId);
}

// Writes absolute figures, so running it twice with the same list gives the same result. An empty
// list sends no statement.
void StockBook::recounted(const std::vector<Recount>& products) {
    requirePosting();
    // Whole cones, as every posting books them.
    const auto cones = [](double c) { return double(util::roundHalfEven(c)); };
    if (db_.isSQLite()) {
        for (const Recount& p : products)
            db_.exec(QStringLiteral("UPDATE SProduct SET QuantityInOrder = ?, QuantityInProduce = ? "
                                    "WHERE ProductID = ?"),
                     {util::roundQuantity(p.inOrder), cones(p.inProduce), p.productId});
        return;
    }
    // On a server a statement per product is a round trip per product: the
    // figures go in a few hundred products at a time.
    constexpr size_t kChunk = 500;
    // 1200 products go out as 500, 500 and 200, with three parameters each.
    for (size_t from = 0; from < products.size(); from += kChunk) {
        const size_t to = std::min(products.size(), from + kChunk);
        QString rows;
        db::Params params;
        for (size_t i = from; i < to; ++i) {
            // The casts of the first row give the VALUES columns their types, and the later rows
            // follow them. Typing the ID as citext keeps the match with ProductID free of case.
            rows += i == from ? QStringLiteral("(CAST(? AS citext), CAST(? AS DOUBLE PRECISION), "
                                               "CAST(? AS DOUBLE PRECISION))")
                              : QStringLiteral(", (?, ?, ?)");
            params.push_back(products[i].productId);
            params.push_back(util::roundQuantity(products[i].inOrder));
            params.push_back(cones(products[i].inProduce));
        }
        db_.exec(QStringLiteral("UPDATE SProduct SET QuantityInOrder = v.column2, QuantityInProduce = "
                                "v.column3 FROM (VALUES %1) AS v WHERE SProduct.ProductID = v.column1")
                     .arg(rows),
                 params);
    }
}

// The lock is tested in the UPDATE itself, so no other user can set it between test and write.
// Only when no row was written does a second query tell a locked product from a missing one.
bool StockBook::setSecondSiteStock(const QString& productId, double qty) {
    requirePosting();
    if (db_.exec(QStringLiteral(
                     "UPDATE SProduct SET StokSmg = ? WHERE ProductID = ? AND COALESCE(PassKey, 0) <> 1"),
                 {util::roundQuantity(qty), productId}) > 0)
        return true;
    if (!db_.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {productId}).isValid())
        throw ProductNotFound(productId);
    return false;
}

} // namespace masterdata
