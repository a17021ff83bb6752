// Lot cards and lots left as rules: saving, renaming and refusing cards, the
// search by lot id, and the entries of one day.
#include "planning/LotCards.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace planning;

namespace {

// Calls the lot-card and lot-left functions directly on a test database, without a window, and
// checks the rows they leave or the refusal they throw. saveLotCard takes the id under which the
// card is stored, or none for a new card, and that decides between adding and changing. The lists
// are read back after the refusals and searches to show that no row was lost or added.
class LotCards : public ::testing::Test {
protected:
    testsupport::TestDb tdb;
    db::Database& db() { return tdb.db(); }
    const QDate today{2026, 2, 10};
    // The values fill LotCard by position, so a change in the order of its members has to be
    // followed here.
    LotCard card(const QString& id, const QString& colour = QStringLiteral("RED")) {
        return {id, "M01", "G1", "40", "5000", colour, "", "12", "dye hot", "4", {}};
    }
};

TEST_F(LotCards, SavedDatedRenamedAndRefusedWithoutLosingARow) {
    // Dated three days back, so that a later save can be seen to move the date.
    saveLotCard(db(), std::nullopt, card("A12"), today.addDays(-3));
    saveLotCard(db(), std::nullopt, card("1234"), today.addDays(-3));
    // A taken id, also in another case, and a text longer than its column are refused.
    EXPECT_THROW(saveLotCard(db(), std::nullopt, card("a12"), today), LotCardRefused);
    LotCard longCommand = card("B1");
    longCommand.command = QString(101, QLatin1Char('x'));
    EXPECT_THROW(saveLotCard(db(), std::nullopt, longCommand, today), LotCardRefused);
    // An id of nothing but spaces counts as no id.
    EXPECT_THROW(saveLotCard(db(), std::nullopt, card("  "), today), LotCardRefused);
    // Renaming A12 to the taken 1234 is refused, and so is changing a card that is not stored:
    // GONE is not added instead.
    EXPECT_THROW(saveLotCard(db(), QStringLiteral("A12"), card("1234"), today), LotCardRefused);
    EXPECT_THROW(saveLotCard(db(), QStringLiteral("GONE"), card("GONE"), today), LotCardRefused);

    // Saved again unchanged, a card takes today's date; its own id in another case is no clash.
    saveLotCard(db(), QStringLiteral("A12"), card("a12", "BLUE"), today);
    auto cards = lotCards(db());
    // Still two cards after five refusals, listed by id.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].lotId, "1234");
    EXPECT_EQ(cards[0].date, today.addDays(-3));
    EXPECT_EQ(cards[1].lotId, "a12");
    EXPECT_EQ(cards[1].color, "BLUE");
    EXPECT_EQ(cards[1].date, today);

    // A rename moves the row: with 1234 deleted, C7 is the only card left and a12 is gone.
    saveLotCard(db(), QStringLiteral("a12"), card("C7"), today);
    deleteLotCard(db(), QStringLiteral("1234"));
    cards = lotCards(db());
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].lotId, "C7");
}

TEST_F(LotCards, FindTakesTheAnswerAsOneValue) {
    for (const char* id : {"1234", "A12", "Z9"})
        saveLotCard(db(), std::nullopt, card(id), today);
    EXPECT_EQ(findLotCard(db(), "1234"), QStringLiteral("1234"));
    // The result is the id as stored, not as typed.
    EXPECT_EQ(findLotCard(db(), "a12"), QStringLiteral("A12"));
    // As LIKE patterns A1% and A_2 would both match A12, and compared as a number 1234.0 would
    // equal 1234; as plain text none of them is an id.
    for (const char* hostile : {"1234 OR 1=1", "' OR ''='", "A1%", "A_2", "1234.0"})
        EXPECT_FALSE(findLotCard(db(), hostile)) << hostile;
    EXPECT_EQ(lotCards(db()).size(), 3u);
}

TEST_F(LotCards, LotsLeftOfOneDayInTheOrderSaved) {
    // Inserted in reverse, so the sorted lists below cannot come from the insert order.
    db().exec("INSERT INTO Mesin (MesinID) VALUES ('M02'), ('M01')");
    db().exec("INSERT INTO Grp (Grps) VALUES ('G2'), ('G1')");
    EXPECT_EQ(machineIds(db()), QStringList({"M01", "M02"}));
    EXPECT_EQ(lotGroups(db()), QStringList({"G1", "G2"}));

    saveLotsLeft(db(), {{"M01", "RED", "I1"}, {"M01", "BLU", "I2"}, {"M02", "GRN", ""}}, "G1", today);
    // The days on either side of today hold lots too, so a date range one day too wide would
    // return more than three.
    saveLotsLeft(db(), {{"M01", "OLD", "I0"}}, "G1", today.addDays(-1));
    saveLotsLeft(db(), {{"M01", "NEW", "I9"}}, "G2", today.addDays(1));
    const auto day = lotsLeftOn(db(), today);
    ASSERT_EQ(day.size(), 3u);
    EXPECT_EQ(day[0].color, "RED");
    // I2 belongs to BLU, which sorts before RED but was saved after it: the order is that of
    // saving.
    EXPECT_EQ(day[1].item, "I2");
    EXPECT_EQ(day[2].machine, "M02");
    EXPECT_TRUE(lotsLeftOn(db(), today.addDays(5)).empty());
    // Three lots of today and one of yesterday; the G2 lot is not counted.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM LotLeft WHERE grp = 'G1'").toInt(), 4);
}

} // namespace
