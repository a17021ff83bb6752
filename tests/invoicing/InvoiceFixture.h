#pragma once
// Customers in groups with and without a tax number, products, and D.O lines
// as the delivery posting leaves them (the order's division code in Unitprice).
#include "db/Database.h"

#include <QDateTime>
#include <vector>

namespace invoicetest {

inline const QDateTime kPosted(QDate(2026, 3, 9), QTime(10, 30));
inline const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 0));

inline void addCustomer(db::Database& d, const QString& kd, const QString& company, const QString& group,
                        const QVariant& npwp) {
    d.exec("INSERT INTO Grup (KodeGrp, Grp, Npwp, Alamat, Kota) VALUES (?, ?, ?, 'Jl. Raya 1', 'Bandung')",
           {group, company + " Group", npwp});
    d.exec("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Alamat, Kota, Status, Kd_Grup) "
           "VALUES ('8', ?, ?, 'Jl. Industri 5', 'Bandung', 1, ?)",
           {kd, company, group});
}

inline void addProduct(db::Database& d, const QString& id, const QString& name,
                       const QString& color = "RED01") {
    d.exec("INSERT INTO SProduct (ProductID, Type, Name, jenis, Panjang, Satuan, Color, Coun, Quantity, "
           "QuantityInOrder) VALUES (?, 1, ?, 'TKT', '5000', 'CONE', ?, '40/2', 0, 0)",
           {id, name, color});
}

struct Line {
    QString product;
    double quantity;
};
// A D.O of the customer; the lines' keys (No).
inline std::vector<qint64> addDeliveryOrder(db::Database& d, const QString& no, const QString& kd,
                                            const std::vector<Line>& lines,
                                            const QDateTime& posted = kPosted) {
    d.exec(
        "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) VALUES (?, 'PO-1', ?)",
        {no, posted});
    std::vector<qint64> nos;
    for (const auto& l : lines) {
        d.exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, Quantity, "
               "ProductID, "
               "TglCetak, Unitprice) VALUES (?, 'PO-1', ?, ?, ?, ?, 'A1')",
               {no, kd, l.quantity, l.product, posted});
        nos.push_back(d.value("SELECT MAX(No) FROM SOrderDeliveryDetail").toLongLong());
    }
    return nos;
}

// Customer C0001 (group with NPWP), C0002 (group with an empty NPWP), two products,
// D.O 00000001 of C0001 with 10 of P1 and 5 of P2.
inline std::vector<qint64> seed(db::Database& d) {
    addCustomer(d, "C0001", "PT Benang Jaya", "G1", "01.234.567.8-901.000");
    addCustomer(d, "C0002", "CV Kecil", "G2", "");
    addProduct(d, "BNG00001", "Benang Jahit Merah");
    addProduct(d, "BNG00002", "Benang Jahit Biru", "996");
    return addDeliveryOrder(d, "00000001", "C0001", {{"BNG00001", 10}, {"BNG00002", 5}});
}

} // namespace invoicetest
