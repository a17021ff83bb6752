/*
 * Posts work efforts straight through the planning calls, without a window, and checks the stored
 * rows, the refusals and the products' quantity in produce. A work effort is a parent row W plus
 * four stage rows A to D with the same digits, so row counts come in fives. The fixture tests
 * start from a seeded database in which both products stand at 1000, and the expected stock
 * figures build on that. The two concurrency tests set up a shareable database of their own,
 * because two callers have to post into it at the same moment.
 */
#include "../sales/Concurrent.h"
#include "AtOnce.h"
#include "Consistent.h"
#include "PlanningFixture.h"
#include "TestDb.h"
#include "db/RowAsRead.h"
#include "planning/SubWorkEfforts.h"
#include "planning/TypedFigures.h"
#include "planning/WorkEfforts.h"

#include <QSet>
#include <gtest/gtest.h>
#include <limits>
#include <mutex>

using namespace planningtest;
using planning::PlanningRefused;
using testsupport::TestDb;

namespace {

// Turns a refusal into its reason so that a test can compare it. If nothing is thrown, the failure
// is recorded first, so the NotFound returned afterwards cannot make a test that expects NotFound
// pass. Other exceptions go through to the test.
PlanningRefused::Reason refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const PlanningRefused& r) {
        return r.reason();
    }
    ADD_FAILURE() << "not refused";
    return PlanningRefused::Reason::NotFound;
}

class PlanningPostings : public ::testing::Test {
protected:
    PlanningPostings() { seed(d); }
    // Must stay declared before d: members are initialised in this order, and d is bound to the
    // database t holds. The constructor body seeds once both exist.
    TestDb t;
    db::Database& d = t.db();
};

// One call has to write the parent, its four stages, the party, product, machine and item rows,
// and the stock; the checks below take them table by table.
TEST_F(PlanningPostings, CreationWritesTheWholeWorkEffort) {
    const auto saved = planning::createWorkEffort(d, fixtureInput(), kUser);
    EXPECT_EQ(saved.workEffortId, "W00001");
    EXPECT_FALSE(saved.renumbered);

    auto rows = d.query("SELECT WorkEffortID, PartOfWorkEffort, CorespondingPoid, Ch, QtyToProduceChis, "
                        "QtyToProduce, Startdate, CompleteDate, SchedStartDate, Finish, QtyProduced "
                        "FROM SWorkEffort ORDER BY WorkEffortID");
    // Stops here on a wrong count, since the loops below index five rows.
    ASSERT_EQ(rows.size(), 5);
    // Sorting by id puts the stages at 0 to 3 and the parent last at 4, which is why the loops
    // below run to 4 and row 4 is checked by itself.
    const char* ids[] = {"A00001", "B00001", "C00001", "D00001", "W00001"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.at(i, 0).toString(), ids[i]);
        EXPECT_EQ(rows.at(i, 2).toString(), "PO-77");
        EXPECT_EQ(rows.at(i, 4).toDouble(), 25.0) << ids[i];
        EXPECT_EQ(rows.at(i, 9).toInt(), 0);
        EXPECT_EQ(rows.at(i, 10).toDouble(), 0.0);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows.at(i, 1).toString(), "W00001");
        EXPECT_EQ(rows.at(i, 3).toDouble(), 25.0);
        EXPECT_TRUE(rows.at(i, 5).isNull()) << "stage rows carry no cones";
        EXPECT_EQ(rows.at(i, 6).toDateTime().date(), QDate(2026, 2, 12));
        EXPECT_EQ(rows.at(i, 7).toDateTime().date(), QDate(2026, 2, 19));
    }
    const QDateTime start(QDate(2026, 2, 12), QTime(9, 0));
    EXPECT_EQ(rows.at(0, 8).toDateTime(), start) << "dyeing takes the start";
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(rows.at(i, 8).isNull()) << "the later stages start when handed over";
    EXPECT_TRUE(rows.at(4, 1).isNull());
    EXPECT_EQ(rows.at(4, 5).toDouble(), 100.0);
    EXPECT_EQ(rows.at(4, 8).toDateTime(), start);

    auto parent =
        d.query("SELECT SchedCompDate, SpecialTerms, Description, QtyOrder, Piece, Material, InputDate "
                "FROM SWorkEffort WHERE WorkEffortID = 'W00001'");
    // The input has no completion time: the start time of 9:00 is put on the completion date too.
    EXPECT_EQ(parent.at(0, 0).toDateTime(), QDateTime(QDate(2026, 2, 19), QTime(9, 0)));
    EXPECT_EQ(parent.at(0, 1).toString(), "1-C0001");
    EXPECT_EQ(parent.at(0, 2).toString(), "PT Benang Jaya");
    EXPECT_EQ(parent.at(0, 3).toString(), "120");
    EXPECT_EQ(parent.at(0, 4).toString(), "Cones");
    EXPECT_EQ(parent.at(0, 5).toString(), "POLYESTER");
    EXPECT_EQ(parent.at(0, 6).toDateTime().date(), kNow.date());

    auto parties =
        d.query("SELECT WorkEffortID, PartyID, FromDate FROM SWorkEffortPartyAssignment ORDER BY PartyID");
    // Party numbers follow the rows: 1 for the parent, then 2 to 5 for stages A to D.
    ASSERT_EQ(parties.size(), 5);
    const char* partyIds[] = {"W00001", "A00001", "B00001", "C00001", "D00001"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parties.at(i, 0).toString(), partyIds[i]);
        EXPECT_EQ(parties.at(i, 1).toString(), QString::number(i + 1));
        // The parent's assignment keeps the clock time of 10:15, while the stages' assignments
        // carry the date at midnight.
        EXPECT_EQ(parties.at(i, 2).toDateTime(), i == 0 ? kNow : QDateTime(kNow.date(), QTime(0, 0)));
    }
    EXPECT_EQ(d.value("SELECT ProductID FROM SWorkEffortInventoryProduced WHERE WorkEffortID = 'W00001'")
                  .toString(),
              kP1);
    EXPECT_EQ(d.value("SELECT FixedAssetID FROM SWorkEffortFixedAssetAssignment").toString(), kMachine);
    EXPECT_EQ(d.value("SELECT InventoryItemID FROM SWorkEffortInventoryAssignment").toString(), "")
        << "the row is written with an empty item";
    // 1000 seeded plus the 100 cones planned.
    EXPECT_EQ(inProduce(d, kP1), 1100.0);

    // Loading shows it again, a stage with its parent's product and quantities.
    const auto w = planning::loadWorkEffort(d, "W00001");
    ASSERT_TRUE(w);
    EXPECT_EQ(*w->productId, kP1);
    EXPECT_EQ(*w->machine, kMachine);
    EXPECT_EQ(w->cones.toDouble(), 100.0);
    const auto stage = planning::loadWorkEffort(d, "B00001");
    ASSERT_TRUE(stage);
    // A stage has no product of its own, so the loaded product stays unset and the parent's comes
    // in separate fields. Code that shows a stage has to read those.
    EXPECT_FALSE(stage->productId);
    EXPECT_EQ(*stage->parentProductId, kP1);
    EXPECT_EQ(stage->parentCones.toDouble(), 100.0);
    EXPECT_FALSE(planning::loadWorkEffort(d, "W00002"));
}

// Covers how an id is settled when it is proposed, typed, taken or malformed, and that a refused
// creation leaves rows and stock as they were.
TEST_F(PlanningPostings, CreationIdsAndRefusals) {
    planning::createWorkEffort(d, fixtureInput(), kUser);
    // The window proposed W00001 too: saved as the next number, and said so.
    auto again = planning::createWorkEffort(d, fixtureInput("W00001"), kUser);
    EXPECT_EQ(again.workEffortId, "W00002");
    EXPECT_TRUE(again.renumbered);
    // A typed free id (the dyeing lot's number) is kept; a typed taken one is redrawn.
    EXPECT_EQ(planning::createWorkEffort(d, fixtureInput("W00500", false), kUser).workEffortId, "W00500");
    // The redrawn number follows the highest one stored, W00500, and does not fill the gap at
    // W00003.
    EXPECT_EQ(planning::createWorkEffort(d, fixtureInput("W00002", false), kUser).workEffortId, "W00501");
    // Four work efforts of five rows.
    EXPECT_EQ(count(d, "SWorkEffort"), 20);

    // Taken after the four good creations, so that the refusals below can be measured against it.
    const int rowsBefore = count(d, "SWorkEffort");
    const double stockBefore = inProduce(d, kP1);
    // One entry spoils one thing in an otherwise valid input, so the reason that comes back can be
    // traced to that change. The name is printed when a case fails.
    struct Case {
        const char* what;
        std::function<void(planning::WorkEffortInput&)> change;
        PlanningRefused::Reason reason;
    };
    const Case cases[] = {
        {"no machine", [](auto& in) { in.machine = "  "; }, PlanningRefused::Reason::NoMachine},
        {"no product", [](auto& in) { in.productId.clear(); }, PlanningRefused::Reason::NoIdOrProduct},
        {"no id", [](auto& in) { in.workEffortId.clear(); }, PlanningRefused::Reason::NoIdOrProduct},
        {"unknown product", [](auto& in) { in.productId = "NOPE0001"; },
         PlanningRefused::Reason::UnknownProduct},
        {"stage id",
         [](auto& in) {
             // With proposal off the id counts as typed by the planner, and it is refused for its
             // shape instead of being replaced by a free number.
             in.workEffortId = "A00900";
             in.proposal = false;
         },
         PlanningRefused::Reason::NotAParentId},
        {"seven characters",
         [](auto& in) {
             in.workEffortId = "W009001";
             in.proposal = false;
         },
         PlanningRefused::Reason::NotAParentId},
        {"no start date", [](auto& in) { in.schedStart = QDate(); }, PlanningRefused::Reason::NoDates},
        {"no completion date", [](auto& in) { in.schedComp = QDate(); }, PlanningRefused::Reason::NoDates},
    };
    for (const Case& c : cases) {
        // A new input for each case, so that one case's damage does not reach the next.
        auto in = fixtureInput();
        c.change(in);
        EXPECT_EQ(refusal([&] { planning::createWorkEffort(d, in, kUser); }), c.reason) << c.what;
    }
    // A change needs its dates as well: dyeing control lists the job by its start.
    auto undated = fixtureInput("W00001", false);
    undated.schedStart = QDate();
    EXPECT_EQ(refusal([&] { planning::changeWorkEffort(d, undated); }), PlanningRefused::Reason::NoDates);
    // The refused change must not have blanked the start the dyeing stage already had.
    EXPECT_FALSE(d.value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00001'").isNull());
    // The end of the series.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W99999')");
    // W00001 is taken, so a new number has to be drawn, and after W99999 there is none left with
    // five digits.
    EXPECT_EQ(refusal([&] { planning::createWorkEffort(d, fixtureInput(), kUser); }),
              PlanningRefused::Reason::NumbersUsedUp);
    // The extra row is the W99999 inserted by hand above; the refused creations added none.
    EXPECT_EQ(count(d, "SWorkEffort"), rowsBefore + 1);
    EXPECT_EQ(inProduce(d, kP1), stockBefore);
}

// A save from a window that was loaded a while ago must not put old figures back over what others
// stored since. Both kinds of change run through the same steps.
TEST_F(PlanningPostings, AChangeWritesOnlyWhatThePlannerOwnsAndChanged) {
    // Both changes of a stored work effort: the planning window's and the sub window's.
    const std::pair<const char*, std::function<void(const planning::WorkEffortInput&)>> changes[] = {
        {"planning", [&](const planning::WorkEffortInput& in) { planning::changeWorkEffort(d, in); }},
        {"sub",
         [&](const planning::WorkEffortInput& in) {
             planning::SubWorkEffortInput s;
             s.workEffort = in;
             s.productLinks = true;
             planning::changeSubWorkEffort(d, s);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        // Frees the id W00001 for the second pass. Product links and stock from the first pass
        // remain, and this test does not check them.
        d.exec("DELETE FROM SWorkEffort");
        planning::createWorkEffort(d, fixtureInput(), kUser);
        // What the window showed when the planner loaded it.
        auto in = fixtureInput("W00001", false);
        // The shown values tell the posting what the planner saw. Description and completion date
        // are written when they differ from these, so equal values mean the planner left them
        // alone.
        in.shownDescription = in.description;
        in.shownSchedComp = in.schedComp;
        // Since then: the warehouse closed the job, another planner changed description and date.
        d.exec("UPDATE SWorkEffort SET QtyProduced = 96, QtyRejected = 4, QtyProducedCHIS = 24, "
               "QtyRejectedChis = 1, TTLDollarsAllowed = 50, TTLHoursAllowed = 7, Finish = 1, "
               "Description = 'Rush order', SchedCompDate = ? WHERE WorkEffortID = 'W00001'",
               {QDateTime(QDate(2026, 2, 25), QTime(9, 0))});
        // The one edit of this planner; it has to arrive while the fields changed by the others
        // stay.
        in.material = QStringLiteral("NYLON");
        change(in);
        auto w = d.query("SELECT QtyProduced, QtyRejected, QtyProducedCHIS, QtyRejectedChis, "
                         "TTLDollarsAllowed, TTLHoursAllowed, Description, SchedCompDate, Material "
                         "FROM SWorkEffort WHERE WorkEffortID = 'W00001'");
        EXPECT_EQ(w.at(0, 0).toDouble(), 96) << "the job stays off the open list";
        EXPECT_EQ(w.at(0, 1).toDouble(), 4);
        EXPECT_EQ(w.at(0, 2).toDouble(), 24);
        EXPECT_EQ(w.at(0, 3).toDouble(), 1);
        EXPECT_EQ(w.at(0, 4).toDouble(), 50);
        EXPECT_EQ(w.at(0, 5).toDouble(), 7);
        // The input still says PT Benang Jaya, but so does the shown description, so the other
        // planner's text is kept.
        EXPECT_EQ(w.at(0, 6).toString(), "Rush order");
        EXPECT_EQ(w.at(0, 7).toDateTime().date(), QDate(2026, 2, 25));
        EXPECT_EQ(w.at(0, 8).toString(), "NYLON");

        // Changed by this planner: written.
        in.description = QStringLiteral("Two shifts");
        in.schedComp = QDate(2026, 3, 2);
        // The shown values still hold what was first loaded. Description and date now differ from
        // them and therefore replace the other planner's entries.
        change(in);
        w = d.query("SELECT Description, SchedCompDate, QtyProduced FROM SWorkEffort WHERE WorkEffortID = "
                    "'W00001'");
        EXPECT_EQ(w.at(0, 0).toString(), "Two shifts");
        EXPECT_EQ(w.at(0, 1).toDateTime().date(), QDate(2026, 3, 2));
        // The second save leaves the warehouse's figure alone as well.
        EXPECT_EQ(w.at(0, 2).toDouble(), 96);
    }
}

// With a table missing, the posting breaks after earlier rows have been written. The zero counts
// show that these are rolled back together.
TEST_F(PlanningPostings, FailureHalfWayLeavesNothing) {
    // The machine assignment is written near the end of the posting.
    d.execScript(QStringLiteral("DROP TABLE SWorkEffortFixedAssetAssignment") +
                 (d.isPostgreSQL() ? QStringLiteral(" CASCADE") : QString()));
    // The error comes from the database, not from a planning check, so PlanningRefused would be
    // the wrong type here.
    EXPECT_THROW(planning::createWorkEffort(d, fixtureInput(), kUser), db::Error);
    EXPECT_EQ(count(d, "SWorkEffort"), 0);
    EXPECT_EQ(count(d, "SWorkEffortPartyAssignment"), 0);
    EXPECT_EQ(count(d, "SWorkEffortInventoryProduced"), 0);
    // Still the seeded 1000: the stock update belongs to the same transaction as the rows.
    EXPECT_EQ(inProduce(d, kP1), 1000.0);
}

// A figure no box could hold is refused before anything is written, by the
// creation and the change, of the planning window and of the sub window alike.
TEST_F(PlanningPostings, AFigurePastTheRangeOrNoFigureWritesNothing) {
    // Gives the two change calls a real work effort to refuse, and accounts for the 5 rows and the
    // 1100 in stock at the end.
    planning::createWorkEffort(d, fixtureInput(), kUser);
    const auto stored = planning::loadWorkEffort(d, "W00001");
    ASSERT_TRUE(stored);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The member pointer lets one loop put a bad value into one field at a time.
    struct Case {
        const char* what;
        double planning::WorkEffortInput::*field;
        double value;
    };
    const Case cases[] = {
        {"cones past the range", &planning::WorkEffortInput::cones, 1.5e20},
        {"cones NaN", &planning::WorkEffortInput::cones, nan},
        {"cones below 0", &planning::WorkEffortInput::cones, -5},
        {"cheeses infinite", &planning::WorkEffortInput::cheeses, inf},
        {"hours past the range", &planning::WorkEffortInput::hours, 1e300},
        {"dollars past the range", &planning::WorkEffortInput::dollars, 1.5e20},
        {"produced NaN", &planning::WorkEffortInput::producedCones, nan},
    };
    // The whole result is kept so that a change to a figure in one of the rows shows, not just a
    // change in their number.
    const auto before = d.query("SELECT WorkEffortID, QtyToProduce, QtyToProduceChis, Ch, TTLHoursAllowed, "
                                "TTLDollarsAllowed FROM SWorkEffort ORDER BY WorkEffortID");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // W00002 is free and the rest of the input is valid, so the bad figure is what stops the
        // creation.
        auto in = fixtureInput(QStringLiteral("W00002"), false);
        in.*c.field = c.value;
        EXPECT_THROW(planning::createWorkEffort(d, in, kUser), planning::FigureRefused);
        // Holds a copy of the input, so the id changed below does not reach it until workEffort is
        // assigned again.
        planning::SubWorkEffortInput sub{in, planning::SubWorkEffortMode::FromWarehouse, true, std::nullopt};
        EXPECT_THROW(planning::createSubWorkEffort(d, sub, kUser), planning::FigureRefused);
        in.workEffortId = QStringLiteral("W00001");
        // The row as read is handed over too, as a window does when it saves a work effort it has
        // loaded.
        EXPECT_THROW(planning::changeWorkEffort(d, in, &*stored), planning::FigureRefused);
        sub.workEffort = in;
        sub.asRead = stored;
        EXPECT_THROW(planning::changeSubWorkEffort(d, sub), planning::FigureRefused);
    }
    EXPECT_EQ(count(d, "SWorkEffort"), 5);
    EXPECT_EQ(d.query("SELECT WorkEffortID, QtyToProduce, QtyToProduceChis, Ch, TTLHoursAllowed, "
                      "TTLDollarsAllowed FROM SWorkEffort ORDER BY WorkEffortID")
                  .cells,
              before.cells);
    EXPECT_EQ(inProduce(d, kP1), 1100.0);
}

// Stock is corrected by what is stored, not by what the window last showed: the stored product
// gives its stored cones back and the new product takes the new ones.
TEST_F(PlanningPostings, EditMovesQuantityInProduceByTheStoredValues) {
    struct Case {
        const char* what;
        // A reference is enough, because the cases name the constants kP1 and kP2, which outlive
        // the table.
        const QString& product;
        double cones;
        double p1, p2; // QuantityInProduce after the edit (both start at 1000, P1 got 100)
    };
    const Case cases[] = {
        {"unchanged", kP1, 100, 1100, 1000},
        {"raised", kP1, 120, 1120, 1000},
        {"lowered", kP1, 80, 1080, 1000},
        {"other product", kP2, 100, 1000, 1100},
        {"other product and quantity", kP2, 150, 1000, 1150},
        {"other product, none", kP2, 0, 1000, 1000},
    };
    for (const Case& c : cases) {
        // Each case starts over: rows, product links and stock are reset by hand because the cases
        // share one database.
        d.exec("DELETE FROM SWorkEffort");
        d.exec("DELETE FROM SWorkEffortInventoryProduced");
        d.exec("UPDATE SProduct SET QuantityInProduce = 1000");
        planning::createWorkEffort(d, fixtureInput(), kUser);
        auto in = fixtureInput("W00001", false);
        in.productId = c.product;
        in.cones = c.cones;
        // For the last case but one, P1 goes from 1100 back to 1000 and P2 from 1000 to 1150.
        planning::changeWorkEffort(d, in);
        EXPECT_EQ(inProduce(d, kP1), c.p1) << c.what;
        EXPECT_EQ(inProduce(d, kP2), c.p2) << c.what;
        // Saving the same values again moves nothing more.
        planning::changeWorkEffort(d, in);
        // After the first save the stored cones equal the typed ones, so the difference is 0; in
        // the raised case 120 - 120 leaves 1120.
        EXPECT_EQ(inProduce(d, kP1), c.p1) << c.what << ", saved twice";
        EXPECT_EQ(inProduce(d, kP2), c.p2) << c.what << ", saved twice";
    }
}

// Follows one broad edit into the tables it touches, and checks as well which stored values it
// must leave alone.
TEST_F(PlanningPostings, EditRewritesStagesParentAndAssignments) {
    planning::createWorkEffort(d, fixtureInput(), kUser);
    // A finished dyeing stage, to show that the new cheeses are written to closed stages too.
    d.exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = 'A00001'");
    auto in = fixtureInput("W00001", false);
    in.cheeses = 30;
    in.machine = "MC-08";
    in.inventoryItem = "INV-1";
    in.description = "Changed";
    in.schedStart = QDate(2026, 3, 1);
    in.schedComp = QDate(2026, 3, 8);
    // An evening time would push the start into the next day if it were added twice: 19:00 + 19:00
    // is 14:00 on 2 March.
    in.startTime = QTime(19, 0);
    in.customer.reset(); // no PO picked: the stored customer stays
    planning::changeWorkEffort(d, in);

    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SWorkEffort WHERE Ch = 30 AND QtyToProduceChis = 30 "
                      "AND PartOfWorkEffort = 'W00001'")
                  .toInt(),
              4)
        << "every stage, finished or not";
    auto p = d.query(
        "SELECT Description, SpecialTerms, SchedStartDate, SchedCompDate, QtyToProduceChis, InputDate "
        "FROM SWorkEffort WHERE WorkEffortID = 'W00001'");
    EXPECT_EQ(p.at(0, 0).toString(), "Changed");
    EXPECT_EQ(p.at(0, 1).toString(), "1-C0001");
    EXPECT_EQ(p.at(0, 2).toDateTime(), QDateTime(QDate(2026, 2, 12), QTime(9, 0)))
        << "the parent's start stays";
    EXPECT_EQ(p.at(0, 3).toDateTime().date(), QDate(2026, 3, 8));
    EXPECT_EQ(p.at(0, 4).toDouble(), 30.0);
    // The day of entry belongs to the creation and does not move with an edit.
    EXPECT_EQ(p.at(0, 5).toDateTime().date(), kNow.date());
    EXPECT_EQ(d.value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'A00001'").toDateTime(),
              QDateTime(QDate(2026, 3, 1), QTime(19, 0)))
        << "the start time is added once";
    // The edit replaces the assignment; a second row would leave the work effort on two machines.
    EXPECT_EQ(count(d, "SWorkEffortFixedAssetAssignment"), 1);
    EXPECT_EQ(count(d, "SWorkEffortInventoryAssignment"), 1);
    EXPECT_EQ(d.value("SELECT FixedAssetID FROM SWorkEffortFixedAssetAssignment").toString(), "MC-08");
    EXPECT_EQ(d.value("SELECT InventoryItemID FROM SWorkEffortInventoryAssignment").toString(), "INV-1");

    // A picked PO brings its customer.
    in.customer = QStringLiteral("2-C0002");
    planning::changeWorkEffort(d, in);
    EXPECT_EQ(d.value("SELECT SpecialTerms FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
              "2-C0002");

    // A stage id or an unsaved id is no work effort to change.
    in.workEffortId = "A00001";
    EXPECT_EQ(refusal([&] { planning::changeWorkEffort(d, in); }), PlanningRefused::Reason::NotAParentId);
    in.workEffortId = "W00009";
    EXPECT_EQ(refusal([&] { planning::changeWorkEffort(d, in); }), PlanningRefused::Reason::NotFound);
    // The cones stayed at 100 through these edits, and the refused ones moved nothing.
    EXPECT_EQ(inProduce(d, kP1), 1100.0);
}

TEST_F(PlanningPostings, LotOutOnceAndRefusedTwice) {
    planning::createWorkEffort(d, fixtureInput(), kUser);
    planning::createWorkEffort(d, fixtureInput(), kUser); // W00002 stays open
    // 1000 seeded plus 100 for each of the two work efforts.
    EXPECT_EQ(inProduce(d, kP1), 1200.0);
    // Cancelled on the day after creation, so that the cancel date cannot be confused with the
    // entry date.
    planning::lotOut(d, "W00001", {"pc1", kNow.addDays(1)});
    // The shared digits pick out the parent and its four stages in one condition.
    auto rows = d.query("SELECT WorkEffortID, Finish, Name, TglCancel, UserCancel FROM SWorkEffort "
                        "WHERE WorkEffortID LIKE '%00001' ORDER BY WorkEffortID");
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.at(i, 1).toInt(), 1);
        EXPECT_EQ(rows.at(i, 2).toString(), "LOT OUT / CANCEL");
        // The cancel date is stored at midnight, although the user's clock says 10:15.
        EXPECT_EQ(rows.at(i, 3).toDateTime(), QDateTime(kNow.date().addDays(1), QTime(0, 0)));
        // The user is stored in capitals: pc1 becomes PC1.
        EXPECT_EQ(rows.at(i, 4).toString(), "PC1");
    }
    EXPECT_EQ(inProduce(d, kP1), 1100.0) << "the stored 100 cones go back";
    // The five rows of W00002; a lot out must not reach a neighbour.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SWorkEffort WHERE Finish = 0").toInt(), 5);

    EXPECT_EQ(refusal([&] { planning::lotOut(d, "W00001", kUser); }), PlanningRefused::Reason::AlreadyClosed);
    // A second lot out that went through would have brought this down to 1000.
    EXPECT_EQ(inProduce(d, kP1), 1100.0);
    // Closed by the warehouse: nothing to cancel either.
    d.exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = 'W00002'");
    // The parent's flag by itself is enough for the refusal; the stages of W00002 are still open.
    EXPECT_EQ(refusal([&] { planning::lotOut(d, "W00002", kUser); }), PlanningRefused::Reason::AlreadyClosed);
    EXPECT_EQ(refusal([&] { planning::lotOut(d, "W00003", kUser); }), PlanningRefused::Reason::NotFound);
    EXPECT_EQ(refusal([&] { planning::lotOut(d, "B00002", kUser); }), PlanningRefused::Reason::NotAParentId);
    // A cancelled work effort's edit moves no stock.
    auto in = fixtureInput("W00001", false);
    in.cones = 300;
    // No row as read is passed, so the edit itself is accepted. The stock still has to stay,
    // because the 100 cones were given back at the lot out.
    planning::changeWorkEffort(d, in);
    EXPECT_EQ(inProduce(d, kP1), 1100.0);
}

// A planner raises a work effort from 100 to 150 cones while another clerk
// lots it out, at the same moment, in either order: the lot out gives back what
// the work effort plans when it closes it, and a change after it is refused
// (the window read it open), so nothing stays planned on a closed work effort.
TEST(PlanningConcurrency, LotOutBesideAChangeGivesBackWhatIsPlanned) {
    for (const bool changeFirst : {true, false}) {
        SCOPED_TRACE(changeFirst ? "the change first" : "the lot out first");
        // The product is added here with nothing in produce instead of through seed(), so the
        // expected end figure is simply 0.
        auto t = TestDb::shareable();
        auto& d = t->db();
        addProduct(d, kP1);
        d.exec(QStringLiteral("INSERT INTO SFixedAsset (FixedAssetID, Description) VALUES (?, 'Jet dyer 7')"),
               {kMachine});
        planning::createWorkEffort(d, fixtureInput(), kUser);
        // Read before either posting starts, so the change carries the open state even when the
        // lot out gets in first.
        const auto shown = planning::loadWorkEffort(d, "W00001");
        ASSERT_TRUE(shown);
        auto in = fixtureInput("W00001", false);
        in.cones = 150;
        // Cleared when the change finds its row altered; another exception is not caught here.
        bool changed = true;
        const auto change = [&](db::Database& x) {
            try {
                planning::changeWorkEffort(x, in, &*shown);
            } catch (const db::RowChangedMeanwhile&) {
                changed = false;
            }
        };
        const auto lotOut = [&](db::Database& x) { planning::lotOut(x, "W00001", kUser); };
        if (changeFirst)
            testsupport::postAtOnce(*t, change, lotOut);
        else
            testsupport::postAtOnce(*t, lotOut, change);
        EXPECT_EQ(changed, changeFirst);
        // Change first: 100 rises to 150 and the lot out returns 150. Lot out first: 100 is
        // returned and the change is refused. Both orders end at 0.
        EXPECT_EQ(inProduce(d, kP1), 0.0);
        EXPECT_EQ(d.value("SELECT Finish FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toInt(), 1);
        testsupport::expectConsistent(d);
    }
}

// Checks that drawing a number and writing its rows cannot interleave between two users in a way
// that hands out one id twice.
TEST(PlanningConcurrency, TwoCreatorsAtOnceGetDifferentIds) {
    testsupport::SharedDb shared;
    seed(shared.db());
    // Guards the id set and the counter, which both threads write.
    std::mutex m;
    QSet<QString> ids;
    int saves = 0;
    std::vector<std::string> errors;
    // Two callers make ten creations apiece, 20 in total.
    const int failed = shared.run(
        2, 10,
        [&](db::Database& d) {
            // Both windows show the same proposal.
            const auto s = planning::createWorkEffort(d, fixtureInput("W00001"), kUser);
            // Taken after the creation has returned; locking earlier would make the creations take
            // turns and the test would prove nothing.
            std::lock_guard<std::mutex> g(m);
            ids.insert(s.workEffortId);
            ++saves;
        },
        &errors);
    EXPECT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    // The set drops duplicates, so it matches the number of saves when no id was given twice.
    EXPECT_EQ(ids.size(), saves);
    auto& d = shared.db();
    // 20 work efforts of five rows.
    EXPECT_EQ(count(d, "SWorkEffort"), 100);
    EXPECT_EQ(count(d, "SWorkEffortPartyAssignment"), 100);
    // The highest number equals the number of creations, so no number was skipped.
    EXPECT_EQ(d.value("SELECT MAX(WorkEffortID) FROM SWorkEffort WHERE WorkEffortID LIKE 'W%'").toString(),
              "W00020");
    // 1000 + 20 x 100 cones.
    EXPECT_EQ(inProduce(d, kP1), 3000.0);

    // Both lot out the same work effort: the stock goes back once.
    std::atomic<int> refused{0};
    shared.run(2, 1, [&](db::Database& d2) {
        try {
            planning::lotOut(d2, "W00001", kUser);
        } catch (const PlanningRefused&) {
            ++refused;
        }
    });
    // One caller wins and the other is refused; the counter is atomic because either thread may be
    // the one to raise it.
    EXPECT_EQ(refused.load(), 1);
    // 3000 - 100; returning the stock twice would give 2800.
    EXPECT_EQ(inProduce(d, kP1), 2900.0);
}

} // namespace
