/*
 * Holds the rules for thread products: checks on typed values, the texts and codes derived from
 * them, and the queries that step through the Type 1 rows. Most functions only read or compute;
 * bookTypedStock is the one that writes, and it does so through StockBook. threadProductMove
 * returns the SQL with its parameters and leaves running it to the caller.
 */
#include "masterdata/ProductRules.h"

#include "db/RowAsRead.h"
#include "masterdata/StockBook.h"

namespace masterdata {

QStringList colourDescriptions() {
    return {"Black", "Blue",   "Brown", "Cream",  "Gray",  "Green",
            "Navy",  "Orange", "Red",   "Violet", "White", "Yellow"};
}

void bookTypedStock(db::Database& db, const QString& productId, const QVariant& typed, const QVariant& read) {
    // An untouched figure is not booked. If 100 was read and another user has since brought the
    // stock to 80, saving the unchanged 100 leaves the 80 in place.
    if (db::sameStoredValue(typed, read)) return;
    StockBook(db).setStock(productId, typed.toDouble());
}

bool colourDescriptionMissing(const QString& warna) {
    // The placeholder entry counts as no choice, just like empty text.
    return warna.isEmpty() || warna == kNoColourDescription;
}

NewProductCheck checkNewProductId(db::Database& db, const QString& productId) {
    if (db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE Type = 1 AND ProductID = ?"), {productId})
            .isValid())
        return NewProductCheck::Exists;
    // Tested after the lookup, so a short code that is already in use reports Exists. Seven
    // characters are too few; eight or more pass.
    if (productId.size() < 8) return NewProductCheck::TooShort;
    return NewProductCheck::Ok;
}

std::optional<QString> kodeVur(db::Database& db, const QString& jenis, const QString& group) {
    const QVariant item =
        db.value(QStringLiteral("SELECT Keterangan FROM Code WHERE Kode = ? AND PC = 1 ORDER BY Idx"),
                 {jenis.trimmed()});
    // The code list decides first: a thread type without a row there gives nullopt, even for the
    // two fixed cases below.
    if (!item.isValid()) return std::nullopt;
    // These two codes override the list. With the seeded rows, "50/3" in FINE-U finds 101020 but
    // returns 101026, while "40/2" returns its listed 101022.
    if (group == QLatin1String("FINE-U")) {
        if (jenis == QLatin1String("50/3")) return QStringLiteral("101026");
        if (jenis == QLatin1String("60/2")) return QStringLiteral("101027");
    }
    return item.toString().trimmed();
}

QString labelColour(const QString& lblCol, const QString& colour) {
    return lblCol.isEmpty() ? colour : lblCol;
}

// Compares the status as text; any other value, empty included, gives an empty caption.
QString eksImCaption(const QString& status) {
    if (status == QLatin1String("0")) return QStringLiteral("Local");
    if (status == QLatin1String("1")) return QStringLiteral("Export");
    if (status == QLatin1String("2")) return QStringLiteral("Import");
    return {};
}

ProductQuery threadProductMove(ProductMove move, const QString& currentId) {
    switch (move) {
    case ProductMove::First:
        return {QStringLiteral("SELECT * FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 1"), {}};
    case ProductMove::Last:
        return {QStringLiteral("SELECT * FROM SProduct WHERE Type = 1 ORDER BY ProductID DESC LIMIT 1"), {}};
    // Compares with the key instead of counting rows, so it still works when the current product
    // has been deleted meanwhile. From the last product the query finds no row.
    case ProductMove::Next:
        return {QStringLiteral(
                    "SELECT * FROM SProduct WHERE ProductID > ? AND Type = 1 ORDER BY ProductID LIMIT 1"),
                {currentId}};
    case ProductMove::Previous:
        // The descending order makes LIMIT 1 pick the nearest smaller key: from P3 among P1, P2
        // and P3 it gives P2, where ascending order would give P1.
        return {
            QStringLiteral(
                "SELECT * FROM SProduct WHERE ProductID < ? AND Type = 1 ORDER BY ProductID DESC LIMIT 1"),
            {currentId}};
    }
    // Reached only by a value outside the four moves; the empty query satisfies the return type.
    return {};
}

} // namespace masterdata
