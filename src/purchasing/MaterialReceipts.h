#pragma once
// Material receipts: materials that arrive against a purchase order, filed as
// Material_TRANS lines under a receipt number "MTR-IN/" + ddmmyy + "-" + a
// daily counter, each line raising the received totals of its material in
// Material_INV.
//
// The receipt number is taken under the series' lock when the first line is
// saved, in the same posting as that line, and then kept for the receipt's
// further lines: two users receiving on one day never share a number.
#include "db/Database.h"
#include "db/NumberAllocator.h"

#include <QDate>
#include <QDateTime>
#include <optional>

namespace purchasing {

// "MTR-IN/150126-"
QString materialReceiptPrefix(const QDate& day);
db::NumberSeries materialReceiptSeries(const QDate& day);
// The number the window shows before the first line is saved (no lock).
QString proposedMaterialReceipt(db::Database& db, const QDate& day);

// The lines of a purchase order as the receipt lists them (item, name, price,
// ordered quantity, unit, supplier); items, kinds and suppliers that the
// masters lack drop out, as in every purchase list.
db::Result materialOrderLines(db::Database& db, const QString& orderId);
std::optional<QString> materialName(db::Database& db, const QString& materialCode);
// The lines saved under a receipt number (Material_TRANS rows).
db::Result materialReceiptLines(db::Database& db, const QString& receipt);

// Whether a line raises IN_raw (weight only) instead of IN_pcs and IN_kg: two
// materials and two suppliers, compared exactly as typed.
bool receivedAsRaw(const QString& materialCode, const QString& supplierCode);

struct MaterialLine {
    QString keptReceipt; // the receipt's number once its first line is saved; empty before
    QDate day;           // today: the day of a new number and of the line
    QDateTime now;
    QString supplier;
    QString orderId;
    QString productId; // the purchase-order line's item
    QString material;  // Material_INV.Kode
    QString pieces;    // as typed
    QString weight;    // as typed
};

enum class MaterialSave {
    Saved,
    UnknownMaterial, // no Material_INV row for the code
    BadPieces,       // not a number, or below 0
    BadWeight,       // not a number, or below 0
    NothingReceived, // pieces and weight both 0
    NoOrderLine,     // the purchase-order line is not there (deleted meanwhile)
    NumbersUsedUp,   // the day's 999 numbers are taken
};

struct MaterialOutcome {
    MaterialSave result = MaterialSave::Saved;
    QString receipt; // the number the line was saved under
};

// Checks the line, then in one posting: the receipt number (a new one when
// none is kept), the Material_TRANS row and the relative update of the
// material's totals. Nothing is written unless all of it is.
MaterialOutcome saveMaterialLine(db::Database& db, const MaterialLine& line);

} // namespace purchasing
