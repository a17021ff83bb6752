#pragma once
// Feature groups of products and order lines (SProductFeature): listing a
// group and writing one feature of it.
#include "db/Database.h"

#include <QString>
#include <vector>

namespace masterdata {

// The lines of one group: the feature type's name and the feature's text. A
// key that is empty lists nothing; a key is read as the number it begins with.
db::Result featureLines(db::Database& db, const QString& groupKey);

// The feature types' names, in the order the table holds them.
QStringList featureTypeNames(db::Database& db);

enum class FeatureSave {
    Added,
    Replaced,
    NoType,  // no feature type chosen (or the name is not in the table)
    NoGroup, // the group key is not a number
};

// Writes one feature: the row of the product (or, without a product, of the
// group) and the chosen type is replaced, otherwise a row is added.
FeatureSave saveFeature(db::Database& db, const QString& groupKey, const QString& productId,
                        const QString& typeName, const QString& description);

} // namespace masterdata
