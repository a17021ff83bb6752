/*
 * Finds the product and thread behind a typed number, by two separate routes. The production route
 * reads EDITWE on one connection and uses its Item as the key into produk on another; the outcome
 * tells how far it got. The work-effort route is a chain the caller runs step by step:
 * parentWorkEffort, workEffortProduct with its result, then productThread with that product. There
 * an absent row gives an empty optional, and database errors reach the caller.
 */
#include "labels/LabelLookups.h"

namespace labels {

ProductionProduct lookupProductionNumber(db::Connections& connections, const QString& productionNumber) {
    ProductionProduct p;
    // Both connections and both queries are used inside the try, so a db::Error from either
    // database ends as Unreachable with its text.
    try {
        db::Database& production = connections.get(kProductionConnection);
        const QVariant item = production.value(QStringLiteral("SELECT Item FROM EDITWE WHERE PRDCTNO = ?"),
                                               {productionNumber.trimmed()});
        if (!item.isValid()) {
            p.outcome = ProductionProduct::Outcome::NoProductionNumber;
            return p;
        }
        db::Database& product = connections.get(kProductConnection);
        const db::Result r =
            product.query(QStringLiteral("SELECT productid, conid, Color, colpalma, eksim FROM produk "
                                         "WHERE itemcodeacrd = ? AND itemprocess = '50ISP'"),
                          {item.toString()});
        if (r.empty()) {
            p.outcome = ProductionProduct::Outcome::NoProduct;
            return p;
        }
        p.outcome = ProductionProduct::Outcome::Found;
        p.productId = r.at(0, 0).toString();
        p.conId = r.at(0, 1).toString();
        p.color = r.at(0, 2).toString();
        p.colPalma = r.at(0, 3).toString();
        // A NULL leaves eksim unset; toInt would turn it into 0, which stands for the home market.
        if (!r.at(0, 4).isNull()) p.eksim = r.at(0, 4).toInt();
    } catch (const db::Error& e) {
        p.outcome = ProductionProduct::Outcome::Unreachable;
        p.error = e.message();
    }
    return p;
}

QString unreachableMessage(const QString& error) {
    return QStringLiteral("The production database cannot be read, so the production number cannot be "
                          "looked up:\n") +
           error;
}

std::optional<QString> parentWorkEffort(const QString& typedId) {
    const QString id = typedId.trimmed();
    // The size is tested first, so that an empty id is not indexed. "C12345" and "C0012345" both
    // give "W12345"; "C1234", with five characters, gives nothing.
    if (id.size() < 6 || (id[0] != QLatin1Char('C') && id[0] != QLatin1Char('c'))) return std::nullopt;
    return QStringLiteral("W") + id.right(5);
}

std::optional<QString> workEffortProduct(db::Database& db, const QString& parentId) {
    const QVariant v =
        db.value(QStringLiteral("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = ?"),
                 {parentId});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

std::optional<ProductThread> productThread(db::Database& db, const QString& productId) {
    const db::Result r =
        db.query(QStringLiteral("SELECT ConID, ColPalma FROM SProduct WHERE ProductID = ?"), {productId});
    if (r.empty()) return std::nullopt;
    return ProductThread{r.at(0, 0).toString(), r.at(0, 1).toString()};
}

} // namespace labels
