#pragma once
// Work efforts planned through the planning posting and reported stage by
// stage through the stage rules, as the divisions' windows do.
#include "db/Database.h"
#include "planning/PlanningPostings.h"
#include "production/StageRules.h"

#include <gtest/gtest.h>

namespace stagetest {

inline const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30, 0));
inline const QString kMachine = QStringLiteral("MC-07");

// A product: grams per cone 250, per cheese 1000, stock 0, in production `inProduce`.
inline void addProduct(db::Database& d, const QString& id, const QString& conId = QStringLiteral("C1"),
                       double inProduce = 0) {
    static qint64 feature = 5000;
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, ProductFeatureID, Name, jenis, Panjang, Color, Grup, "
               "Berat, Chis, ConID, QuantityInProduce, Quantity, Masuk) VALUES (?, ?, ?, 'TKT', '5000', "
               "'RED', 'G1', 250, 1000, ?, ?, 0, 0)"),
           {id, ++feature, QStringLiteral("Thread ") + id, conId, inProduce});
}

inline void seedMachine(db::Database& d) {
    d.exec(QStringLiteral("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES (?, 'Jet dyer 7')"),
           {kMachine});
}

// A work effort of `cones` cones and cones/4 cheeses of the product, planned
// as production control plans it; gives the parent id.
inline QString plan(db::Database& d, const QString& product, double cones = 100) {
    planning::WorkEffortInput in;
    in.workEffortId = QStringLiteral("W00001");
    in.proposal = true;
    in.description = QStringLiteral("PT Benang Jaya");
    in.productId = product;
    in.machine = kMachine;
    in.cones = cones;
    in.cheeses = cones / 4;
    in.schedStart = kNow.date();
    in.schedComp = kNow.date().addDays(7);
    return planning::createWorkEffort(d, in, {QStringLiteral("pc1"), kNow}).workEffortId;
}

// A work effort of 100 cones (25 cheeses) of the product for the customer PO,
// scheduled from `start` for a week and entered at `entered`; gives the parent id.
inline QString planForPo(db::Database& d, const QString& po, const QDate& start, const QDateTime& entered,
                         const QString& product = QStringLiteral("P1")) {
    planning::WorkEffortInput in;
    in.workEffortId = QStringLiteral("W00001");
    in.proposal = true;
    in.poId = po;
    in.productId = product;
    in.machine = kMachine;
    in.cones = 100;
    in.cheeses = 25;
    in.schedStart = start;
    in.schedComp = start.addDays(7);
    return planning::createWorkEffort(d, in, {QStringLiteral("pc1"), entered}).workEffortId;
}

inline QString stage(QChar letter, const QString& parent) {
    return QString(letter) + parent.right(5);
}

inline const char* levelOf(QChar letter) {
    switch (letter.unicode()) {
    case 'A':
        return "2";
    case 'B':
        return "3";
    case 'C':
        return "4";
    default:
        return "5";
    }
}

// What the window hands the posting after the gate admitted the stage: the
// boxes as the fill left them, the produced cones typed.
inline production::StageReportInput inputFor(const production::GateResult& g, const QString& level,
                                             double produced) {
    production::StageReportInput in;
    in.workEffortId = g.stage.workEffortId;
    in.level = level;
    in.reportsSeen = g.reportsSeen;
    in.now = kNow;
    in.productId = g.stage.ownProductId ? *g.stage.ownProductId : g.stage.parentProductId.toString();
    in.description = g.stage.description.toString();
    in.machine = g.stage.machine.value_or(QString());
    in.toProduce = g.stage.parentCones.toDouble();
    in.toProduceCheeses = g.stage.parentCheeses.toDouble();
    in.produced = produced;
    in.producedCheeses = produced / 4;
    in.label = g.label.value_or(QString());
    in.schedComp = g.stage.schedComp.toDateTime().date();
    return in;
}

// Reports the stage of `letter` of the parent with `produced` cones; `edit`
// may change the input first.
template <class Edit>
production::StageReportSaved report(db::Database& d, QChar letter, const QString& parent, double produced,
                                    Edit edit) {
    const QString level = QString::fromLatin1(levelOf(letter));
    const production::GateResult g = production::stageGate(d, stage(letter, parent), level);
    EXPECT_EQ(g.kind, production::GateResult::Kind::Admitted)
        << stage(letter, parent).toStdString() << ": " << g.refusal.text.toStdString();
    production::StageReportInput in = inputFor(g, level, produced);
    edit(in);
    return production::postStageReport(d, in);
}
inline production::StageReportSaved report(db::Database& d, QChar letter, const QString& parent,
                                           double produced) {
    return report(d, letter, parent, produced, [](production::StageReportInput&) {});
}

inline QVariant col(db::Database& d, const QString& table, const QString& column, const QString& id,
                    const QString& key = QStringLiteral("WorkEffortID")) {
    return d.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {id});
}

inline int count(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toInt();
}

} // namespace stagetest
