/*
 * Moves dyeing lots between the database and the lot file's records. On the way in, storeLots
 * fills OKA_TRA, openLots lists what is unused, prefillOf turns one lot into planning values and
 * markLotUsed takes it off the list. On the way out, lotsToExport reads the view and exportLots
 * encodes, writes and logs the result. SWorkEffort_02Trans is filled from two sides, by that log
 * and by stageOpenWorkEfforts.
 */
#include "exchange/DyeingLots.h"

#include "exchange/InvoiceCsv.h"

namespace exchange {

namespace {

std::optional<double> numberOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// A value of the lot view as the file takes it: a number in plain decimals
// (the database may hold a whole quantity as 13.0; the file says 13), any
// other value as its text.
QString lotValue(const db::Cursor& c, int col) {
    switch (c.value(col).typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return plainNumber(c.value(col));
    default:
        return c.text(col);
    }
}

} // namespace

// The delete runs even when records is empty, which leaves the table empty and returns 0.
int storeLots(db::Database& db, const QString& runKey, const std::vector<LotRecord>& records) {
    return db.transact([&] {
        db.exec(QStringLiteral("DELETE FROM OKA_TRA"));
        const QString sql =
            QStringLiteral("INSERT INTO OKA_TRA (T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, Cek, RunKey) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
        for (const LotRecord& r : records) {
            // The ten values bind to T0 to T9 in array order, so the run key has to come last; Cek
            // is the literal 0 in the statement.
            db::Params p(r.begin(), r.end());
            p.push_back(runKey);
            db.exec(sql, p);
        }
        return int(records.size());
    });
}

std::vector<StoredLot> openLots(db::Database& db) {
    std::vector<StoredLot> out;
    // Not filtered by RunKey, so lots imported by an earlier run are still offered. The rows were
    // inserted in file order, which ordering by ID brings back.
    db::Cursor c = db.cursor(QStringLiteral("SELECT ID, T0, T1, T2, T3, T4, T5, T6, T7, T8, T9 FROM OKA_TRA "
                                            "WHERE Cek = 0 ORDER BY ID"));
    while (c.next()) {
        StoredLot l;
        l.id = c.integer(0);
        // Column 0 is the ID, hence the shift by one.
        for (int i = 0; i < kLinesPerLot; ++i)
            l.values[size_t(i)] = c.text(i + 1);
        out.push_back(std::move(l));
    }
    return out;
}

bool markLotUsed(db::Database& db, qint64 id) {
    return db.exec(QStringLiteral("UPDATE OKA_TRA SET Cek = 1 WHERE ID = ?"), {id}) > 0;
}

// "12" becomes "W00012" and "00012" gives the same id; an empty lot yields a bare "W".
std::optional<QString> workEffortIdOfLot(const QString& lot) {
    if (lot.size() > 5) return std::nullopt;
    if (lot.isEmpty()) return QStringLiteral("W");
    return QLatin1Char('W') + QString(5 - lot.size(), QLatin1Char('0')) + lot;
}

// Checks run in a fixed order and the first failure returns its message, so a caller sees one
// problem at a time. Panjang is checked only for an ordinary colour, since the special branch does
// not use it.
std::variant<PlanningPrefill, QString> prefillOf(const LotRecord& lot) {
    const QString& grp = lot[1];
    const QString& conId = lot[2];
    const QString& pjg = lot[3];
    const QString& col = lot[4];
    const QString& qty = lot[5];
    const QString& no = lot[7];
    const QString& spc = lot[8];

    PlanningPrefill p;
    const auto id = workEffortIdOfLot(no);
    if (!id) return QStringLiteral("Lot number %1 is longer than 5 characters").arg(no);
    p.workEffortId = *id;
    // The export view drops a leading "M" from the machine id; here it is put back.
    p.machine = QLatin1Char('M') + lot[0];

    const auto colour = numberOf(col);
    if (!colour) return QStringLiteral("Color \"%1\" is not a number").arg(col);
    const auto cheeses = numberOf(qty);
    if (!cheeses) return QStringLiteral("Qty \"%1\" is not a number").arg(qty);
    p.cheeses = *cheeses;

    if (*colour == 996) {
        // The special colour between its quotes, padded to six after the count.
        const qsizetype n = spc.size();
        // With n counting both quotes, 8 - n zeros fill the text up to six characters: "1234" in
        // quotes has n = 6 and becomes 001234 after the count. Below 3 there is nothing between
        // the quotes, and above 8 the padding would be negative, so the product id stays empty.
        if (n >= 3 && n <= 8) p.productId = conId + QString(8 - n, QLatin1Char('0')) + spc.mid(1, n - 2);
    } else {
        const auto length = numberOf(pjg);
        if (!length) return QStringLiteral("Panjang \"%1\" is not a number").arg(pjg);
        // The length part undoes lengthCode for whole thousands: "5" becomes "50", "15" stays
        // "15", and zero or less gives "00". Kind 1, count 5, colour 123 and length 5 make
        // 1512350.
        QString lengthPart;
        if (*length > 0 && *length < 10)
            lengthPart = pjg + QLatin1Char('0');
        else if (*length >= 10)
            lengthPart = pjg;
        else
            lengthPart = QStringLiteral("00");
        p.productId = grp + conId + col + lengthPart;
    }
    p.description = lot[9];
    return p;
}

int stageOpenWorkEfforts(db::Database& db) {
    return db.transact([&] {
        // The inner join leaves out a work effort whose parent has no produced product.
        return db.exec(QStringLiteral(
            "INSERT INTO SWorkEffort_02Trans (WorkEffortID, PartOfWorkEffort, QtyToProduceChis, ProductID) "
            "SELECT w.WorkEffortID, w.PartOfWorkEffort, w.QtyToProduceChis, ip.ProductID "
            "FROM SWorkEffort w INNER JOIN SWorkEffortInventoryProduced ip ON w.PartOfWorkEffort = "
            "ip.WorkEffortID "
            "WHERE w.Finish = 0 AND NOT EXISTS (SELECT 1 FROM SWorkEffort_02Trans t "
            "WHERE t.WorkEffortID = w.WorkEffortID)"));
    });
}

std::vector<LotToExport> lotsToExport(db::Database& db) {
    std::vector<LotToExport> out;
    // Most fields below are read by position, so the view's column order in ExchangeSchema.cpp and
    // these indexes must change together.
    db::Cursor c = db.cursor(QStringLiteral("SELECT * FROM xvr_WETrans"));
    const int part = c.column(QStringLiteral("PartOfWorkEffort"));
    const int product = c.column(QStringLiteral("ProductID"));
    while (c.next()) {
        LotToExport l;
        l.source.workEffortId = c.text(0);
        // Text for the file; the untouched database value is kept separately below for the log
        // table.
        l.source.cheeses = lotValue(c, 1);
        l.source.machine = lotValue(c, 3);
        l.source.conId = lotValue(c, 5);
        l.source.length = lotValue(c, 6);
        l.source.colour = lotValue(c, 7);
        l.source.comment = c.text(8);
        l.source.kind = c.text(9);
        l.workEffortId = c.text(0);
        // A negative index means the view has no such column, and the field is then left empty.
        l.partOfWorkEffort = part >= 0 ? c.text(part) : QString();
        l.cheeses = c.value(1);
        l.productId = product >= 0 ? c.text(product) : QString();
        out.push_back(std::move(l));
    }
    return out;
}

LotExportResult exportLots(db::Database& db, const std::vector<LotToExport>& lots, const QString& filePath) {
    LotExportResult result;
    std::vector<LotRecord> records;
    // Points into lots, in step with records, so that only lots that reached the file are logged.
    std::vector<const LotToExport*> written;
    for (const LotToExport& l : lots) {
        LotRecordOrError r = lotRecordOf(l.source);
        if (!r.record) {
            result.skipped << l.workEffortId + QStringLiteral(": ") + r.error;
            continue;
        }
        records.push_back(*r.record);
        written.push_back(&l);
    }
    // With no lot to write, the existing file is left as it is and no lock is taken; skipped still
    // tells why.
    if (records.empty()) return result;

    // The log follows the file: a lot is recorded only once its record is in
    // place, and a failed file records nothing.
    const auto lock = lockTransfer(filePath);
    writeFileInPlace(filePath, encodeLots(records));
    // The file is already in place at this point, so an error in here does not take it back.
    db.transact([&] {
        const QString sql = QStringLiteral("INSERT INTO SWorkEffort_02Trans (WorkEffortID, PartOfWorkEffort, "
                                           "QtyToProduceChis, ProductID) VALUES (?, ?, ?, ?)");
        for (const LotToExport* l : written)
            db.exec(sql, {l->workEffortId, l->partOfWorkEffort, l->cheeses, l->productId});
    });
    result.written = int(records.size());
    return result;
}

} // namespace exchange
