/*
 * Files materials arriving against a purchase order and adds them to the running totals of
 * Material_INV. saveMaterialLine checks the typed figures first, then in one posting confirms the
 * order line, settles the receipt number, inserts the Material_TRANS row and raises the totals.
 * Refusals inside the posting are thrown as small private types and turned into a MaterialSave
 * outside it. The other functions supply the lists, the preview number and the rule that picks
 * which totals to raise.
 */
#include "purchasing/MaterialReceipts.h"

#include "util/DateKeys.h"
#include "util/Numbers.h"

namespace purchasing {

namespace {
// Private exceptions: they carry a refusal out of the posting, so that nothing written in it is
// kept.
struct NumbersUsedUp {};
struct LineRefused {
    MaterialSave why;
};
} // namespace

QString materialReceiptPrefix(const QDate& day) {
    return QStringLiteral("MTR-IN/") + util::ddmmyy(day) + QLatin1Char('-');
}

// The day is part of the prefix, so the counter starts afresh for a new day; width 3 gives numbers
// such as MTR-IN/150126-007.
db::NumberSeries materialReceiptSeries(const QDate& day) {
    return {
        QStringLiteral("Material_TRANS"), QStringLiteral("TransID"), materialReceiptPrefix(day), 3, {}, {}};
}

QString proposedMaterialReceipt(db::Database& db, const QDate& day) {
    return db::NumberAllocator::proposed(db, materialReceiptSeries(day));
}

// The price here is the item's HARGA, not the UnitPrice of the order line that goodsOrderLines
// lists.
db::Result materialOrderLines(db::Database& db, const QString& orderId) {
    return db.query(
        QStringLiteral(
            "SELECT PurchaseDetail.ProductID, INVENT.NM_BARANG, INVENT.HARGA, PurchaseDetail.Quantity, "
            "INVENT.SATUAN, Purchase.SuppID "
            "FROM INVENT INNER JOIN PurchaseDetail ON INVENT.KD_BARANG = PurchaseDetail.ProductID "
            "INNER JOIN Purchase ON PurchaseDetail.OrderID = Purchase.OrderID "
            "INNER JOIN JNS_INV ON INVENT.KD_JENIS = JNS_INV.KD_JENIS "
            "INNER JOIN SUPP ON Purchase.SuppID = SUPP.KD_SUPP "
            "WHERE Purchase.OrderID = ? ORDER BY PurchaseDetail.ProductID"),
        {orderId});
}

// saveMaterialLine uses this as its test that the material exists.
std::optional<QString> materialName(db::Database& db, const QString& materialCode) {
    const QVariant v =
        db.value(QStringLiteral("SELECT Nama FROM Material_INV WHERE Kode = ?"), {materialCode});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

db::Result materialReceiptLines(db::Database& db, const QString& receipt) {
    return db.query(QStringLiteral("SELECT TransID, Tanggal, Jam, SuppID, PO, Kode, ProductID, Qty, Berat "
                                   "FROM Material_TRANS WHERE TransID = ? ORDER BY Jam"),
                    {receipt});
}

// One match is enough: supplier KMM005 makes a line raw whatever its material.
bool receivedAsRaw(const QString& materialCode, const QString& supplierCode) {
    return materialCode == QLatin1String("101024") || materialCode == QLatin1String("101022") ||
           supplierCode == QLatin1String("KMM005") || supplierCode == QLatin1String("IDC066");
}

MaterialOutcome saveMaterialLine(db::Database& db, const MaterialLine& line) {
    const auto pieces = util::readQuantity(line.pieces);
    if (!pieces || *pieces < 0) return {MaterialSave::BadPieces, {}};
    const auto weight = util::readQuantity(line.weight);
    if (!weight || *weight < 0) return {MaterialSave::BadWeight, {}};
    // One of the two may be 0: no pieces with a weight of 12.5 is accepted.
    if (*pieces == 0 && *weight == 0) return {MaterialSave::NothingReceived, {}};
    if (!materialName(db, line.material)) return {MaterialSave::UnknownMaterial, {}};

    // For 10 pieces weighing 250, a raw line adds 250 to IN_raw; otherwise IN_pcs gains 10 and
    // IN_kg 250. The pieces are filed in Material_TRANS either way.
    const bool raw = receivedAsRaw(line.material, line.supplier);
    try {
        const QString receipt = db.transact([&] {
            // Asked inside the posting because the order line may have been deleted since the user
            // picked it.
            if (!db.value(QStringLiteral("SELECT 1 FROM PurchaseDetail WHERE OrderID = ? AND ProductID = ?"),
                          {line.orderId, line.productId})
                     .isValid())
                throw LineRefused{MaterialSave::NoOrderLine};
            QString number = line.keptReceipt;
            if (number.isEmpty()) {
                const db::NumberSeries s = materialReceiptSeries(line.day);
                // A failed draw is judged by the length of the next number: the prefix has 14
                // characters, so 17 fit and a counter of 1000 makes 18. Other database errors pass
                // on unchanged.
                try {
                    number = db::NumberAllocator::next(db, s);
                } catch (const db::Error&) {
                    // The day's three digits are taken: the next one would not fit the column.
                    if (db::NumberAllocator::proposed(db, s).size() > s.prefix.size() + s.width)
                        throw NumbersUsedUp{};
                    throw;
                }
            }
            db.exec(QStringLiteral(
                        "INSERT INTO Material_TRANS (TransID, Tanggal, Jam, SuppID, PO, Kode, ProductID, "
                        "Qty, Berat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {number, line.day, line.now, line.supplier, line.orderId, line.material, line.productId,
                     *pieces, *weight});
            // Relative updates: two users receiving one material never lose an addition.
            const int n =
                raw ? db.exec(QStringLiteral("UPDATE Material_INV SET IN_raw = %1 WHERE Kode = ?")
                                  .arg(db.roundedQuantity(QStringLiteral("COALESCE(IN_raw, 0) + ?"))),
                              {*weight, line.material})
                    : db.exec(QStringLiteral("UPDATE Material_INV SET IN_pcs = %1, IN_kg = %2 WHERE Kode = ?")
                                  .arg(db.roundedQuantity(QStringLiteral("COALESCE(IN_pcs, 0) + ?")),
                                       db.roundedQuantity(QStringLiteral("COALESCE(IN_kg, 0) + ?"))),
                              {*pieces, *weight, line.material});
            // The material may have vanished since the check at the top; throwing here also takes
            // back the inserted row.
            if (n != 1) throw LineRefused{MaterialSave::UnknownMaterial};
            return number;
        });
        return {MaterialSave::Saved, receipt};
    } catch (const LineRefused& r) {
        return {r.why, {}};
    } catch (const NumbersUsedUp&) {
        return {MaterialSave::NumbersUsedUp, {}};
    }
}

} // namespace purchasing
