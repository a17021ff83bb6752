/*
 * Fills a test database and hands out one valid work effort that the planning tests vary. Call
 * seed() before posting, since fixtureInput() refers to the product and the machine it inserts; a
 * test then posts through the planning calls and reads the outcome back with inProduce() and
 * count(). The clock time is fixed, so stored dates can be compared exactly.
 */
#pragma once
// Two products, a machine and a customer PO the planning tests post against.
#include "db/Database.h"
#include "planning/PlanningPostings.h"

#include <QDateTime>

namespace planningtest {

inline const QDateTime kNow(QDate(2026, 2, 10), QTime(10, 15, 0));
inline const QString kP1 = QStringLiteral("BNG00001");
inline const QString kP2 = QStringLiteral("BNG00002");
inline const QString kMachine = QStringLiteral("MC-07");
inline const planning::PlanningUser kUser{QStringLiteral("pc1"), kNow};

inline void addProduct(db::Database& d, const QString& id, double inProduce = 0) {
    // The counter lives as long as the test program, not the database, so products get feature ids
    // 2001, 2002 and so on without a repeat.
    static qint64 feature = 2000;
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, ProductFeatureID, Name, jenis, Panjang, Color, Grup, "
               "Berat, Chis, ConID, QuantityInProduce) VALUES (?, ?, ?, 'TKT', '5000', 'RED', 'G1', "
               "250, 1000, 'C1', ?)"),
           {id, ++feature, QStringLiteral("Thread ") + id, inProduce});
}

inline double inProduce(db::Database& d, const QString& product) {
    return d.value(QStringLiteral("SELECT QuantityInProduce FROM SProduct WHERE ProductID = ?"), {product})
        .toDouble();
}

inline int count(db::Database& d, const QString& table) {
    // A table name cannot be a bound parameter, so it is joined into the text; pass literal names.
    return d.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

inline void seed(db::Database& d) {
    addProduct(d, kP1, 1000);
    addProduct(d, kP2, 1000);
    d.exec(QStringLiteral("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES (?, 'Jet dyer 7')"),
           {kMachine});
}

// The fixture work effort: 100 cones of P1, 25 cheeses, on the machine.
inline planning::WorkEffortInput fixtureInput(const QString& id = QStringLiteral("W00001"),
                                              bool proposal = true) {
    planning::WorkEffortInput in;
    in.workEffortId = id;
    in.proposal = proposal;
    in.poId = QStringLiteral("PO-77");
    in.description = QStringLiteral("PT Benang Jaya");
    in.productId = kP1;
    in.machine = kMachine;
    in.cones = 100;
    // Agrees with the weights addProduct() stores: 100 cones x 250 / 1000 = 25 cheeses.
    in.cheeses = 25;
    in.qtyOrder = QStringLiteral("120");
    in.piece = QStringLiteral("Cones");
    in.material = QStringLiteral("POLYESTER");
    in.schedStart = QDate(2026, 2, 12);
    in.schedComp = QDate(2026, 2, 19);
    in.startTime = QTime(9, 0);
    in.customer = QStringLiteral("1-C0001");
    return in;
}

} // namespace planningtest
