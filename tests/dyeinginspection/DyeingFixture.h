/*
 * Builds the starting state of the dyeing tests through the production rules and keeps the
 * shortcuts for reading it back. The helpers depend on each other in order: the master rows come
 * first, then a planned lot, then its material request and processes, and only then an intake
 * input, because the intake gate refuses a stage without a request or a process. They share
 * nothing but the database passed in and the id that planning returns. Moments default to one
 * fixed time, so expected texts and dates can be written out as literals.
 */
#pragma once
// Lots planned through the planning posting, their material requested and
// processed through the material rules, as the dyeing division does it.
#include "db/Database.h"
#include "dyeinginspection/Defects.h"
#include "dyeinginspection/Intake.h"
#include "dyeinginspection/MaterialRequests.h"
#include "planning/PlanningPostings.h"
#include "production/StageRules.h"

#include <gtest/gtest.h>

namespace dyeingtest {

inline const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 30, 0));
inline const QString kProduct = QStringLiteral("BNG00001");
inline const QString kMachine = QStringLiteral("MC-07");

inline void seedMasters(db::Database& d) {
    d.exec(QStringLiteral("INSERT INTO SProduct (ProductID, ProductFeatureID, Name, jenis, Panjang, Color, "
                          "Grup, Berat, Chis, ConID, "
                          "QuantityInProduce, Quantity, Masuk) VALUES (?, 9001, 'Thread', 'TKT', '5000', "
                          "'RED', 'G1', 250, 1000, "
                          "'C1', 0, 0, 0)"),
           {kProduct});
    d.exec(QStringLiteral("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES (?, 'Jet dyer 7')"),
           {kMachine});
    for (const char* u : {"ANI", "BUDI"})
        d.exec(QStringLiteral(
                   "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, 'pw', 'dyeing', '2')"),
               {QString::fromLatin1(u)});
    d.exec(QStringLiteral(
        "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('CICI', 'pw', 'dyeing', "
        "'1')"));
}

// A lot of 120 cones and 30 cheeses; gives the parent id.
inline QString plan(db::Database& d, const QDateTime& when = kNow) {
    // The same proposed id is given on each call, yet tests plan several lots in one database. Use
    // the id that is returned, not W00001.
    planning::WorkEffortInput in;
    in.workEffortId = QStringLiteral("W00001");
    in.proposal = true;
    in.description = QStringLiteral("PT Benang Jaya");
    in.productId = kProduct;
    in.machine = kMachine;
    in.cones = 120;
    in.cheeses = 30;
    in.material = QStringLiteral("Polyester 40/2");
    in.schedStart = when.date();
    in.schedComp = when.date().addDays(7);
    return planning::createWorkEffort(d, in, {QStringLiteral("pc1"), when}).workEffortId;
}

// The stage letter replaces all but the last five characters: 'B' with W00001 gives B00001.
inline QString stage(QChar letter, const QString& parent) {
    return QString(letter) + parent.right(5);
}

// Requested and, `processes` times, processed.
inline void dye(db::Database& d, const QString& parent, int processes = 1, const QDateTime& when = kNow) {
    // The request has to come first, since a process of a stage that was never requested is
    // refused.
    dyeing::postRequest(d, stage('A', parent), when);
    // Processes are an hour apart: from 14:30 the first is at 15:30, the second at 16:30. Zero
    // leaves a bare request.
    for (int i = 0; i < processes; ++i)
        dyeing::postProcess(d, stage('A', parent), when.addSecs(3600 * (i + 1)));
}

// The dyeing division's stage report of the lot, as its stage window saves it:
// it plans the cones the next stages wait for and finishes the dyeing stage.
inline void reportDyeing(db::Database& d, const QString& parent, const QDateTime& when = kNow) {
    const production::GateResult g = production::stageGate(d, stage('A', parent), QStringLiteral("2"));
    // A failed ASSERT leaves only this helper, which must return void for it; the calling test
    // runs on.
    ASSERT_EQ(g.kind, production::GateResult::Kind::Admitted) << g.refusal.text.toStdString();
    production::StageReportInput in;
    in.workEffortId = g.stage.workEffortId;
    in.level = QStringLiteral("2");
    in.reportsSeen = g.reportsSeen;
    in.now = when;
    in.productId = kProduct;
    in.machine = kMachine;
    // Everything the parent plans is reported as produced, so the cones and cheeses have no
    // remainder.
    in.toProduce = in.produced = g.stage.parentCones.toDouble();
    in.toProduceCheeses = in.producedCheeses = g.stage.parentCheeses.toDouble();
    in.schedComp = when.date();
    production::postStageReport(d, in);
}

inline dyeing::IntakeInput intakeOf(db::Database& d, const QString& parent, const QString& inspector,
                                    const QDateTime& when = kNow) {
    // The gate is asked when the input is built, not when it is posted. Two inputs built before
    // either is posted therefore both claim to have seen no earlier intake.
    const dyeing::IntakeGateResult g = dyeing::intakeGate(d, stage('A', parent), QStringLiteral("2"));
    EXPECT_EQ(g.kind, dyeing::IntakeGateResult::Kind::Admitted) << g.refusal.text.toStdString();
    dyeing::IntakeInput in;
    in.workEffortId = g.stage.workEffortId;
    in.level = QStringLiteral("2");
    // The id of the intake the clerk was shown, or 0 for none; the posting uses it to notice an
    // intake saved in between.
    in.intakeSeen = g.before ? g.before->id : 0;
    in.productId = g.stage.ownProductId.value_or(g.stage.parentProductId.toString());
    in.inspector = inspector;
    in.bClassQty = in.wasteQty = QStringLiteral("0");
    in.description = g.stage.description.toString();
    in.now = when;
    return in;
}

inline QVariant col(db::Database& d, const QString& table, const QString& column, const QString& id,
                    const QString& key = QStringLiteral("WorkEffortID")) {
    // Table, column and key become part of the SQL text and must be plain identifiers; only the id
    // is bound.
    return d.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {id});
}

inline int count(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toInt();
}

} // namespace dyeingtest
