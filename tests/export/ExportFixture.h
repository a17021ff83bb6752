/*
 * Sets up export data for the tests. Customers and products are inserted directly, while orders
 * and receipts go through the program's own functions, so their numbers, keys and sums are those
 * real use would give. A customer and its products must be there before addOrder is called. The
 * line keys and receipt IDs it returns are what the tests pass on to change, remove or make ready.
 * Time and user are fixed, so stamps can be compared exactly.
 */
#pragma once
// An export customer, products with box sizes and cone weights, and export
// orders, receipts and ready rows made through the export rules.
#include "db/Database.h"
#include "export/ExportOrders.h"
#include "export/ExportPacking.h"
#include "production/DivisionReport.h"

#include <QDateTime>
#include <vector>

namespace exporttest {

inline const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 30, 0));
inline const QString kCust = QStringLiteral("KVM051");
inline const QString kRun = QStringLiteral("run-A");
// Built from kNow, which therefore has to stay above it. The name is in lower case on purpose: the
// tests expect it to be stored as EXP1.
inline const exporting::PostingUser kUser{QStringLiteral("exp1"), kNow};

inline qint64 addCustomer(db::Database& d, const QString& kd, const QString& company) {
    return d.insertReturningId(
        QStringLiteral("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Status, Kota, Alamat) "
                       "VALUES ('8', ?, ?, 1, 'Osaka', '1-2 Chuo')"),
        {kd, company}, QStringLiteral("PersonID"));
}

// stock: Quantity; free: QuantityTMP; perBox: QtyPerBoxB; berat: grams per cone.
inline void addProduct(db::Database& d, const QString& id, double stock, double free, double perBox = 24,
                       double berat = 50) {
    // Stock and free quantity are set apart, so a test can start with part of the stock already
    // taken. QuantityInOrder and Keluar start at 0 and not at NULL, so that amounts can be added
    // to them and taken off.
    d.exec(QStringLiteral("INSERT INTO SProduct (ProductID, Name, jenis, Panjang, Color, ConID, Quantity, "
                          "QuantityTMP, QtyPerBoxB, Berat, QuantityInOrder, Keluar) "
                          "VALUES (?, ?, 'PES', '5000', 'RED', 'K1', ?, ?, ?, ?, 0, 0)"),
           {id, QStringLiteral("Thread ") + id, stock, free, perBox, berat});
}

// A saved export order with one line per (product, quantity, due day); the line keys.
inline std::vector<qint64> addOrder(db::Database& d, const QString& po,
                                    const std::vector<std::tuple<QString, double, QDate>>& lines,
                                    const QString& kd = kCust) {
    exporting::HeaderInput h;
    h.orderId = exporting::proposedExportOrderNumber(d, kNow.date());
    h.proposal = true;
    h.po = po;
    h.kdCust = kd;
    h.orderDate = kNow;
    const auto saved = exporting::saveExportHeader(d, h, kUser);
    std::vector<qint64> keys;
    for (const auto& [product, qty, due] : lines) {
        exporting::LineInput l;
        // Uses the number the save returned, not the one proposed: a proposal may be taken by
        // another order in the meantime, and the save then picks the next.
        l.orderId = saved.orderId;
        l.po = po;
        l.productId = product;
        l.quantity = qty;
        l.estDeliveryDate = due;
        // Keys come back in the order of the given lines, so keys[0] belongs to the first product.
        keys.push_back(exporting::addExportLine(d, l).orderItemSeqId);
    }
    return keys;
}

// A warehouse receipt ("D" stage report) of the product; its ID.
inline qint64 addReceipt(db::Database& d, const QString& product, double qty, const QString& label,
                         const QString& we = QStringLiteral("D00001")) {
    production::DivisionReportRow r;
    r.workEffortId = we;
    r.tglMasuk = kNow;
    r.qty = qty;
    r.productId = product;
    const qint64 id = production::DivisionReport::add(d, r);
    // The label is written in a second step, after the report row exists and its ID is known.
    d.exec(QStringLiteral("UPDATE WEForReportDiv SET KdLBL = ? WHERE ID = ?"), {label, id});
    return id;
}

inline double num(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toDouble();
}
// The column name is spliced into the SQL and must be a literal from the test; the product ID is
// bound. NULL reads as 0.
inline double product(db::Database& d, const QString& column, const QString& id) {
    return num(d, QStringLiteral("SELECT COALESCE(%1, 0) FROM SProduct WHERE ProductID = ?").arg(column),
               {id});
}
inline int count(db::Database& d, const QString& table) {
    return d.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace exporttest
