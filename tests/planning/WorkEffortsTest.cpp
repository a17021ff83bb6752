#include "planning/WorkEfforts.h"
#include "../sales/Concurrent.h"
#include "TestDb.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace planning;
using testsupport::TestDb;

namespace {

TEST(WorkEffortIds, IdsStagesAndParties) {
    EXPECT_EQ(parentId(42), "W00042");
    const WorkEffortCodes c = codesFor("W00042");
    EXPECT_EQ(c.stages[0], "A00042");
    EXPECT_EQ(c.stages[3], "D00042");
    struct Case {
        const char* typed;
        const char* parent;
    };
    for (const Case& k : {Case{"C00042", "W00042"}, Case{"c00042", "W00042"}, Case{"D12345", "W12345"},
                          Case{"W0042 ", "W0042"}, Case{"X", "WX"}})
        EXPECT_EQ(parentOf(k.typed), k.parent) << k.typed;
    EXPECT_EQ(stageId('B', "W00042"), "B00042");

    const char* parties[] = {"1", "2", "3", "4", "5"};
    int i = 0;
    for (QChar l : QString("WABCD")) {
        EXPECT_EQ(stagePartyId(l), parties[i]) << i;
        EXPECT_EQ(stageLetterOfLevel(parties[i]), l);
        ++i;
    }
    EXPECT_EQ(stagePartyId('E'), "");
    EXPECT_TRUE(stageLetterOfLevel("6").isNull());
}

TEST(WorkEffortIds, States) {
    EXPECT_EQ(workEffortState(0, "", true), WorkEffortState::Open);
    EXPECT_EQ(workEffortState(1, "", false), WorkEffortState::StageFinished);
    EXPECT_EQ(workEffortState(1, "", true), WorkEffortState::Closed);
    EXPECT_EQ(workEffortState(1, kLotOutName, true), WorkEffortState::Cancelled);
    EXPECT_EQ(workEffortState(0, kReturnedName, false), WorkEffortState::Returned);
    EXPECT_EQ(workEffortState(2, "", false), WorkEffortState::StageFinished) << "any value but 0 is finished";
}

TEST(WorkEffortIds, NextNumberFromTheHighestParent) {
    TestDb t;
    auto& d = t.db();
    auto next = [&] { return d.transact([&] { return nextWorkEffortCodes(d); }); };
    // Stage rows never count; none of the parents gives W00001.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('A00077'), ('D00078')");
    EXPECT_EQ(proposedWorkEffortCodes(d).parent, "W00001");
    const WorkEffortCodes first = next();
    EXPECT_EQ(first.parent, "W00001");
    EXPECT_EQ(first.stages[0], "A00001");
    EXPECT_EQ(first.stages[1], "B00001");
    EXPECT_EQ(first.stages[2], "C00001");
    EXPECT_EQ(first.stages[3], "D00001");

    struct Case {
        const char* highest;
        const char* expected;
    };
    for (const Case& c : {Case{"W00009", "W00010"}, Case{"W00099", "W00100"}, Case{"W00999", "W01000"},
                          Case{"W09999", "W10000"}, Case{"W12345", "W12346"}}) {
        d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES (?)", {c.highest});
        EXPECT_EQ(next().parent, c.expected) << "after " << c.highest;
    }
    // The number space ends at W99999: creation is refused instead of repeating a number.
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W99999')");
    EXPECT_THROW(next(), db::Error);
    EXPECT_THROW(nextWorkEffortCodes(d), db::Error) << "outside a posting";
}

TEST(WorkEffortIds, NewRowsStartOpen) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('A00001', 'W00001')");
    const auto r = d.query("SELECT Finish, QtyProduced FROM SWorkEffort");
    EXPECT_EQ(r.at(0, 0).toInt(), 0);
    EXPECT_EQ(r.at(0, 1).toDouble(), 0.0);
    EXPECT_FALSE(r.at(0, 0).isNull());
}

TEST(WorkEffortIds, ConnectionsCreatingAtOnceGetDistinctNumbers) {
    testsupport::SharedDb s;
    std::vector<std::string> errors;
    const int failed = s.run(
        4, 10,
        [](db::Database& d) {
            const WorkEffortCodes c = nextWorkEffortCodes(d);
            d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES (?)", {c.parent});
            for (const QString& st : c.stages)
                d.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES (?, ?)",
                       {st, c.parent});
        },
        &errors);
    ASSERT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    auto& d = s.db();
    EXPECT_EQ(d.value("SELECT count(*) FROM SWorkEffort").toInt(), 200);
    EXPECT_EQ(d.value("SELECT MAX(WorkEffortID) FROM SWorkEffort WHERE WorkEffortID LIKE 'W%'").toString(),
              "W00040");
}

TEST(ConesAndCheeses, Conversions) {
    struct Case {
        const char* productId;
        double berat, chis; // as stored in SProduct
        double cones;       // converted to cheeses and the cheeses back
        std::optional<double> cheeses;
    };
    const Case cases[] = {
        {"P0000001", 250, 1000, 100, 25},
        {"P0000001", 250, 1000, 30, 7.5}, // fractions stay
        {"P00001", 250, 1000, 4, 1},      // six characters are enough
        {"P0000001", 250, 0, 100, 0},     // no cheese weight
        {"P0000001", 0, 1000, 100, 0},
        {"P0000001", -5, 1000, 100, 0},
        {"P0000001", 0.4, 1000, 100, 0},         // under half a gram is no weight
        {"P0000001", 0.5, 1000, 100, 0},         // half to the even neighbour: 0
        {"P0000001", 1.5, 1000, 100, 0.2},       // 2 grams
        {"P0000001", 250.5, 999.5, 100, 25},     // 250 and 1000
        {"P0001", 250, 1000, 100, std::nullopt}, // the window warns first
        {"", 250, 1000, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        const ConeWeights w = coneWeights(c.berat, c.chis);
        const auto chis = conesToChis(c.productId, w, c.cones);
        ASSERT_EQ(chis.has_value(), c.cheeses.has_value()) << c.productId << " " << c.berat;
        if (!chis) {
            EXPECT_FALSE(chisToCones(c.productId, w, 1).has_value());
            continue;
        }
        EXPECT_DOUBLE_EQ(*chis, *c.cheeses) << c.berat << "/" << c.chis;
        if (*chis != 0)
            EXPECT_DOUBLE_EQ(*chisToCones(c.productId, w, *chis), c.cones);
        else
            EXPECT_EQ(*chisToCones(c.productId, w, 25), 0.0);
    }
    // Heavy products convert without narrowing the weights.
    EXPECT_DOUBLE_EQ(*conesToChis("P0000001", coneWeights(40000, 80000), 10), 5);
}

} // namespace
