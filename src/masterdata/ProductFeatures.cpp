#include "masterdata/ProductFeatures.h"

#include "db/RowAsRead.h"
#include "masterform/MasterRecords.h"
#include "util/Numbers.h"

namespace masterdata {

namespace {
// The group key as the column holds it: a whole number when it is one.
QVariant groupValue(const QString& text) {
    const double g = util::leadingNumber(text);
    if (g == double(qint64(g))) return QVariant(qint64(g));
    return QVariant(g);
}
} // namespace

db::Result featureLines(db::Database& db, const QString& groupKey) {
    if (groupKey.isEmpty()) return {};
    return db.query(QStringLiteral("SELECT DProductFeature.Description, SProductFeature.Description "
                                   "FROM DProductFeature INNER JOIN SProductFeature "
                                   "ON DProductFeature.Type = SProductFeature.Type "
                                   "WHERE SProductFeature.ProductFeatureID = ?"),
                    {groupValue(groupKey)});
}

QStringList featureTypeNames(db::Database& db) {
    QStringList out;
    const db::Result r = db.query(QStringLiteral("SELECT Description FROM DProductFeature"));
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}

FeatureSave saveFeature(db::Database& db, const QString& groupKey, const QString& productId,
                        const QString& typeName, const QString& description) {
    if (typeName.isEmpty()) return FeatureSave::NoType;
    if (!masterform::MasterRecords::readsAsNumber(groupKey)) return FeatureSave::NoGroup;
    const QVariant group = groupValue(groupKey);
    return db.transact([&] {
        // The feature type is held until the row is written (on a server; SQLite's
        // writer holds the file): a second save of the same feature waits and then
        // replaces the first one's row instead of adding a second.
        db::lockForChange(db, QStringLiteral("DProductFeature"), QStringLiteral("Description"), typeName);
        const QVariant type =
            db.value(QStringLiteral("SELECT Type FROM DProductFeature WHERE Description = ?"), {typeName});
        if (!type.isValid()) return FeatureSave::NoType;
        const QVariant product = productId.isEmpty() ? QVariant() : QVariant(productId);
        // A product's feature is found by its product; an order line's, which has
        // none, by its own group, so two lines never take over each other's rows.
        const QString where =
            productId.isEmpty()
                ? QStringLiteral(
                      "ProductFeatureID = ? AND Type = ? AND (ProductID IS NULL OR ProductID = '')")
                : QStringLiteral("ProductID = ? AND Type = ?");
        const db::Params key = productId.isEmpty() ? db::Params{group, type} : db::Params{productId, type};
        const int replaced = db.exec(
            QStringLiteral("UPDATE SProductFeature SET ProductFeatureID = ?, Description = ? WHERE ") + where,
            [&] {
                db::Params p{group, description};
                p.insert(p.end(), key.begin(), key.end());
                return p;
            }());
        if (replaced > 0) return FeatureSave::Replaced;
        db.exec(QStringLiteral("INSERT INTO SProductFeature (ProductFeatureID, Type, Description, ProductID) "
                               "VALUES (?, ?, ?, ?)"),
                {group, type, description, product});
        return FeatureSave::Added;
    });
}

} // namespace masterdata
