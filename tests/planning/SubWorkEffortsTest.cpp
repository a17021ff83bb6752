// Sub work efforts in each mode, a change made through the sub window, the
// id checked again at the save, and the special mark.
#include "planning/SubWorkEfforts.h"
#include "PlanningFixture.h"
#include "TestDb.h"
#include "db/RowAsRead.h"

#include <gtest/gtest.h>
#include <optional>

using namespace planningtest;
using planning::PlanningRefused;
using planning::SubWorkEffortMode;
using testsupport::TestDb;

namespace {

PlanningRefused::Reason refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const PlanningRefused& r) {
        return r.reason();
    }
    ADD_FAILURE() << "not refused";
    return PlanningRefused::Reason::NotFound;
}

// W00123: 600 cones, 150 cheeses of P1, no machine.
planning::SubWorkEffortInput subInput(SubWorkEffortMode mode, const QString& id = QStringLiteral("W00123")) {
    planning::SubWorkEffortInput in;
    in.workEffort = fixtureInput(id, false);
    in.workEffort.machine.clear();
    in.workEffort.cones = 600;
    in.workEffort.cheeses = 150;
    in.workEffort.customer = QString();
    in.mode = mode;
    return in;
}

class SubWorkEfforts : public ::testing::Test {
protected:
    SubWorkEfforts() { seed(d); }
    QVariant value(const char* sql) { return d.value(QString::fromLatin1(sql)); }
    TestDb t;
    db::Database& d = t.db();
};

TEST_F(SubWorkEfforts, EachModeWritesItsRows) {
    struct Case {
        SubWorkEffortMode mode;
        int finishedStages; // A, B, C, D in this order
        bool handedOverFromDyeing;
    };
    for (const Case& c :
         {Case{SubWorkEffortMode::FromDyeing, 1, true}, Case{SubWorkEffortMode::FromWarehouse, 0, false},
          Case{SubWorkEffortMode::ChangeLabel, 4, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        for (const char* t : {"SWorkEffort", "SWorkEffortPartyAssignment", "SWorkEffortFinish",
                              "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment"})
            d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        d.exec("UPDATE SProduct SET QuantityInProduce = 1000");

        const auto saved = planning::createSubWorkEffort(d, subInput(c.mode), kUser);
        EXPECT_EQ(saved.workEffortId, "W00123");
        EXPECT_FALSE(saved.renumbered);
        EXPECT_EQ(inProduce(d, kP1), 1600.0);

        auto rows =
            d.query("SELECT WorkEffortID, PartOfWorkEffort, Ch, QtyToProduceChis, SubWE, "
                    "COALESCE(Finish, 0), QtyToProduce, QtyProduced, QtyProducedCHIS, SchedStartDate, "
                    "SchedCompDate, QtyOrder FROM SWorkEffort ORDER BY WorkEffortID");
        ASSERT_EQ(rows.size(), 5);
        for (int i = 0; i < 4; ++i) {
            const QString id = rows.at(i, 0).toString();
            EXPECT_EQ(id, QString(QChar("ABCD"[i])) + "00123");
            EXPECT_EQ(rows.at(i, 1).toString(), "W00123");
            EXPECT_EQ(rows.at(i, 2).toDouble(), 150.0);
            EXPECT_EQ(rows.at(i, 3).toDouble(), 150.0);
            EXPECT_EQ(rows.at(i, 4).toInt(), 1);
            EXPECT_EQ(rows.at(i, 11).toString(), "120");
            const bool finished =
                c.mode == SubWorkEffortMode::ChangeLabel || (i == 0 && c.handedOverFromDyeing);
            EXPECT_EQ(rows.at(i, 5).toInt(), finished ? 1 : 0) << id.toStdString();
        }
        // The parent: open, planned, marked, no InputDate.
        EXPECT_TRUE(rows.at(4, 1).isNull());
        EXPECT_EQ(rows.at(4, 4).toInt(), 1);
        EXPECT_EQ(rows.at(4, 5).toInt(), 0);
        EXPECT_EQ(rows.at(4, 6).toDouble(), 600.0);
        EXPECT_EQ(rows.at(4, 3).toDouble(), 150.0);
        EXPECT_EQ(rows.at(4, 9).toDateTime(), QDateTime(QDate(2026, 2, 12), QTime(0, 0)));
        EXPECT_TRUE(value("SELECT InputDate FROM SWorkEffort WHERE WorkEffortID = 'W00123'").isNull());

        if (c.handedOverFromDyeing) {
            EXPECT_EQ(rows.at(0, 6).toDouble(), 600.0);
            EXPECT_EQ(rows.at(0, 7).toDouble(), 600.0);
            EXPECT_EQ(rows.at(0, 8).toDouble(), 150.0);
            EXPECT_EQ(rows.at(0, 10).toDateTime(), kNow);
            EXPECT_EQ(rows.at(1, 9).toDateTime(), kNow) << "winding starts now";
            auto finish = d.query("SELECT WorkEffortID, FinishDate FROM SWorkEffortFinish");
            ASSERT_EQ(finish.size(), 1);
            EXPECT_EQ(finish.at(0, 0).toString(), "A00123");
            EXPECT_EQ(finish.at(0, 1).toDate(), kNow.date());
        } else {
            EXPECT_EQ(count(d, "SWorkEffortFinish"), 0);
            EXPECT_TRUE(rows.at(0, 6).isNull());
            EXPECT_TRUE(rows.at(1, 9).isNull());
        }
        // Only a lot dyed again has a dyeing start: the dyeing lists go by it.
        if (c.mode == SubWorkEffortMode::FromWarehouse)
            EXPECT_EQ(rows.at(0, 9).toDateTime(), QDateTime(QDate(2026, 2, 12), QTime(0, 0)));
        else
            EXPECT_TRUE(rows.at(0, 9).isNull()) << "nothing is dyed";
        for (int i = 2; i < 4; ++i)
            EXPECT_TRUE(rows.at(i, 9).isNull());

        auto parties =
            d.query("SELECT WorkEffortID, PartyID FROM SWorkEffortPartyAssignment ORDER BY PartyID");
        ASSERT_EQ(parties.size(), 5);
        const char* partyIds[] = {"W00123", "A00123", "B00123", "C00123", "D00123"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(parties.at(i, 0).toString(), partyIds[i]);
            EXPECT_EQ(parties.at(i, 1).toString(), QString::number(i + 1));
        }
        EXPECT_EQ(value("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = 'W00123'")
                      .toString(),
                  kP1);
        EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffortFixedAssetAssignment WHERE FixedAssetID IS NULL OR "
                        "FixedAssetID = ''")
                      .toInt(),
                  1)
            << "no machine needed";
    }
}

TEST_F(SubWorkEfforts, TheIdIsCheckedAgainAtTheSave) {
    // The proposal was W00001; another planner saved it meanwhile.
    planning::createWorkEffort(d, fixtureInput(), kUser);
    auto in = subInput(SubWorkEffortMode::FromWarehouse, "W00001");
    in.workEffort.proposal = true;
    auto saved = planning::createSubWorkEffort(d, in, kUser);
    EXPECT_EQ(saved.workEffortId, "W00002");
    EXPECT_TRUE(saved.renumbered);
    // A typed id whose stage is taken is not reused either.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('B00500')");
    saved = planning::createSubWorkEffort(d, subInput(SubWorkEffortMode::FromWarehouse, "W00500"), kUser);
    EXPECT_EQ(saved.workEffortId, "W00003");
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE SubWE = 1").toInt(), 10);
}

TEST_F(SubWorkEfforts, RefusalsWriteNothing) {
    auto noProduct = subInput(SubWorkEffortMode::FromDyeing);
    noProduct.workEffort.productId.clear();
    auto noId = subInput(SubWorkEffortMode::FromDyeing, QString());
    auto unknown = subInput(SubWorkEffortMode::FromDyeing);
    unknown.workEffort.productId = QStringLiteral("NOPE0001");
    auto stage = subInput(SubWorkEffortMode::FromDyeing, QStringLiteral("A00123"));
    using R = PlanningRefused::Reason;
    EXPECT_EQ(refusal([&] { planning::createSubWorkEffort(d, noProduct, kUser); }), R::NoIdOrProduct);
    EXPECT_EQ(refusal([&] { planning::createSubWorkEffort(d, noId, kUser); }), R::NoIdOrProduct);
    EXPECT_EQ(refusal([&] { planning::createSubWorkEffort(d, unknown, kUser); }), R::UnknownProduct);
    EXPECT_EQ(refusal([&] { planning::createSubWorkEffort(d, stage, kUser); }), R::NotAParentId);
    EXPECT_EQ(refusal([&] { planning::changeSubWorkEffort(d, subInput(SubWorkEffortMode::FromDyeing)); }),
              R::NotFound);
    EXPECT_EQ(count(d, "SWorkEffort"), 0);
    EXPECT_EQ(count(d, "SWorkEffortFinish"), 0);
    EXPECT_EQ(inProduce(d, kP1), 1000.0);
}

TEST_F(SubWorkEfforts, FailureHalfWayLeavesNothing) {
    // The dyeing register is written after the parent, stages, parties and
    // stock; the machine link last of all.
    for (const char* table : {"SWorkEffortFinish", "SWorkEffortFixedAssetAssignment"}) {
        SCOPED_TRACE(table);
        TestDb fresh;
        db::Database& f = fresh.db();
        seed(f);
        f.execScript(QStringLiteral("DROP TABLE ") + QLatin1String(table) +
                     (f.isPostgreSQL() ? QStringLiteral(" CASCADE") : QString()));
        EXPECT_THROW(planning::createSubWorkEffort(f, subInput(SubWorkEffortMode::FromDyeing), kUser),
                     db::Error);
        EXPECT_EQ(count(f, "SWorkEffort"), 0);
        EXPECT_EQ(count(f, "SWorkEffortPartyAssignment"), 0);
        EXPECT_EQ(count(f, "SWorkEffortInventoryProduced"), 0);
        EXPECT_EQ(inProduce(f, kP1), 1000.0);
    }
}

TEST_F(SubWorkEfforts, AChangeMovesTheStoredPlan) {
    struct Case {
        const char* what;
        const QString& product;
        double cones;
        double p1, p2; // QuantityInProduce after the change (P1 got 600 at creation)
    };
    const Case cases[] = {
        {"lowered", kP1, 450, 1450, 1000},
        {"raised", kP1, 700, 1700, 1000},
        {"other product", kP2, 600, 1000, 1600},
        {"other product and quantity", kP2, 450, 1000, 1450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"SWorkEffort", "SWorkEffortPartyAssignment", "SWorkEffortInventoryProduced"})
            d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        d.exec("UPDATE SProduct SET QuantityInProduce = 1000");
        planning::createSubWorkEffort(d, subInput(SubWorkEffortMode::FromWarehouse), kUser);
        auto in = subInput(SubWorkEffortMode::FromWarehouse);
        in.workEffort.productId = c.product;
        in.workEffort.cones = c.cones;
        planning::changeSubWorkEffort(d, in);
        planning::changeSubWorkEffort(d, in); // saved twice: counted once
        EXPECT_EQ(inProduce(d, kP1), c.p1);
        EXPECT_EQ(inProduce(d, kP2), c.p2);
        EXPECT_EQ(count(d, "SWorkEffort"), 5) << "no stage rows added";
        EXPECT_EQ(count(d, "SWorkEffortPartyAssignment"), 5);
        EXPECT_EQ(value("SELECT ProductID FROM SWorkEffortInventoryProduced").toString(), c.product);
        EXPECT_EQ(value("SELECT QtyToProduce FROM SWorkEffort WHERE WorkEffortID = 'W00123'").toDouble(),
                  c.cones);
    }
}

TEST_F(SubWorkEfforts, AChangeOnAWorkEffortChangedSinceItWasReadIsRefused) {
    planning::createSubWorkEffort(d, subInput(SubWorkEffortMode::FromWarehouse), kUser);
    auto in = subInput(SubWorkEffortMode::FromWarehouse);
    in.asRead = planning::loadWorkEffort(d, "W00123");
    ASSERT_TRUE(in.asRead);
    auto other = subInput(SubWorkEffortMode::FromWarehouse);
    other.workEffort.cones = 700;
    planning::changeSubWorkEffort(d, other); // another planner, meanwhile
    in.workEffort.productId = kP2;
    EXPECT_THROW(planning::changeSubWorkEffort(d, in), db::RowChangedMeanwhile);
    EXPECT_EQ(value("SELECT ProductID FROM SWorkEffortInventoryProduced").toString(), kP1)
        << "nothing written";
    EXPECT_EQ(value("SELECT QtyToProduce FROM SWorkEffort WHERE WorkEffortID = 'W00123'").toDouble(), 700);
    in.asRead = planning::loadWorkEffort(d, "W00123"); // read again, the change goes through
    planning::changeSubWorkEffort(d, in);
    EXPECT_EQ(value("SELECT ProductID FROM SWorkEffortInventoryProduced").toString(), kP2);
}

// The dyeing lists read the dyeing stage's own start: a changed start moves a
// dyeing stage still to dye with its parent, at the hour it had.
TEST_F(SubWorkEfforts, AChangedStartMovesTheDyeingStageStillToDye) {
    const QDate moved(2026, 2, 20);
    const QDateTime planned(QDate(2026, 2, 12), QTime(0, 0));
    struct Case {
        const char* what;
        std::optional<SubWorkEffortMode> mode; // none: planned by the planning window
        bool dyed;                             // the dyeing stage reported before the change
        QDate start;                           // in the start box at the change
        QVariant dyeingStart;                  // afterwards
    };
    const Case cases[] = {
        {"from the warehouse", SubWorkEffortMode::FromWarehouse, false, moved, QDateTime(moved, QTime(0, 0))},
        {"planned, at its dyeing hour", std::nullopt, false, moved, QDateTime(moved, QTime(9, 0))},
        {"dyed already", SubWorkEffortMode::FromWarehouse, true, moved, planned},
        {"start box emptied", SubWorkEffortMode::FromWarehouse, false, QDate(), planned},
        {"from dyeing: nothing to dye", SubWorkEffortMode::FromDyeing, false, moved, QVariant()},
        {"change of label: nothing to dye", SubWorkEffortMode::ChangeLabel, false, moved, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* t : {"SWorkEffort", "SWorkEffortPartyAssignment", "SWorkEffortFinish",
                              "SWorkEffortInventoryProduced"})
            d.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        auto in = subInput(c.mode.value_or(SubWorkEffortMode::FromWarehouse));
        if (c.mode) {
            planning::createSubWorkEffort(d, in, kUser);
        } else {
            auto w = fixtureInput(QStringLiteral("W00123"), false);
            planning::createWorkEffort(d, w, kUser);
        }
        if (c.dyed) d.exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = 'A00123'");
        const QVariant windingStart = value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = "
                                            "'B00123'");
        in.workEffort.schedStart = c.start;
        planning::changeSubWorkEffort(d, in);

        const QVariant parent = value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00123'");
        if (c.start.isValid())
            EXPECT_EQ(parent.toDateTime(), QDateTime(c.start, QTime(0, 0)));
        else
            EXPECT_TRUE(parent.isNull());
        const QVariant dyeing = value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00123'");
        EXPECT_EQ(dyeing.toDateTime().toString(Qt::ISODate).toStdString(),
                  c.dyeingStart.toDateTime().toString(Qt::ISODate).toStdString());
        EXPECT_EQ(value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'B00123'"), windingStart)
            << "the later stages start when they are handed over";
    }
}

TEST_F(SubWorkEfforts, AChangeMarksAnOrdinaryWorkEffortAndKeepsItsTerms) {
    planning::createWorkEffort(d, fixtureInput(), kUser);
    auto in = subInput(SubWorkEffortMode::FromWarehouse, "W00001");
    in.workEffort.cones = 100;
    in.workEffort.customer.reset();
    in.workEffort.machine = QStringLiteral("MC-09");
    planning::changeSubWorkEffort(d, in);
    EXPECT_EQ(value("SELECT SubWE FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toInt(), 1);
    EXPECT_EQ(value("SELECT SpecialTerms FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
              "1-C0001");
    EXPECT_EQ(value("SELECT FixedAssetID FROM SWorkEffortFixedAssetAssignment").toString(), "MC-09");
    EXPECT_EQ(inProduce(d, kP1), 1100.0);

    // Another level writes the machine link only; the stored product keeps the plan.
    in.productLinks = false;
    in.workEffort.productId = kP2;
    in.workEffort.cones = 80;
    in.workEffort.inventoryItem = QStringLiteral("INV-1");
    planning::changeSubWorkEffort(d, in);
    EXPECT_EQ(value("SELECT ProductID FROM SWorkEffortInventoryProduced").toString(), kP1);
    EXPECT_EQ(value("SELECT InventoryItemID FROM SWorkEffortInventoryAssignment").toString(), "");
    EXPECT_EQ(inProduce(d, kP1), 1080.0);
    EXPECT_EQ(inProduce(d, kP2), 1000.0);

    // A cancelled work effort no longer counts as planned.
    planning::lotOut(d, "W00001", kUser);
    in.workEffort.cones = 500;
    planning::changeSubWorkEffort(d, in);
    EXPECT_EQ(inProduce(d, kP1), 1000.0);
}

TEST_F(SubWorkEfforts, NewSubWorkEffortAtAnotherLevelKeepsNoProductLinks) {
    auto in = subInput(SubWorkEffortMode::FromWarehouse);
    in.productLinks = false;
    in.workEffort.machine = kMachine;
    planning::createSubWorkEffort(d, in, kUser);
    EXPECT_EQ(count(d, "SWorkEffortInventoryProduced"), 0);
    EXPECT_EQ(count(d, "SWorkEffortInventoryAssignment"), 0);
    EXPECT_EQ(value("SELECT FixedAssetID FROM SWorkEffortFixedAssetAssignment").toString(), kMachine);
}

TEST_F(SubWorkEfforts, SpecialMark) {
    planning::createWorkEffort(d, fixtureInput(), kUser);
    planning::createWorkEffort(d, fixtureInput("W00002"), kUser);
    d.exec("UPDATE SWorkEffort SET Finish = 1, Name = 'Masalah' WHERE WorkEffortID = 'B00001'");
    auto marked = [&](const char* kelas) {
        return d.value("SELECT COUNT(*) FROM SWorkEffort WHERE Khusus = 1 AND Kelas = ?", {QString(kelas)})
            .toInt();
    };
    planning::markSpecial(d, "W00001", "B");
    EXPECT_EQ(marked("B"), 5) << "the parent and its four stages, whatever their state";
    planning::markSpecial(d, "W00001", "C");
    EXPECT_EQ(marked("B"), 0);
    EXPECT_EQ(marked("C"), 5);
    planning::markSpecial(d, "A00002", "E"); // a class not in the list, as typed
    EXPECT_EQ(marked("E"), 1);
    EXPECT_EQ(refusal([&] { planning::markSpecial(d, "W00404", "A"); }), PlanningRefused::Reason::NotFound);
    EXPECT_EQ(refusal([&] { planning::markSpecial(d, "", "A"); }), PlanningRefused::Reason::NotFound);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE Khusus = 1").toInt(), 6);
}

} // namespace
