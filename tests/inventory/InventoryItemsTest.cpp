// Inventory items: the navigator of the item window, the status row of an
// item, and the update window that hands an item to the reject recorder.
#include "inventory/InventoryItems.h"
#include "AppTest.h"
#include "Consistent.h"
#include "inventory/FrmUpdateInv.h"

#include <QComboBox>
#include <functional>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;
using namespace inventory;

namespace {

// The four flags come in two pairs: the first pair is off on the first row and the second pair off
// on the last, so two rows at position 0 give {false, false, true, true}.
TEST(Navigator, GreysOutWhatCannotMove) {
    struct Case {
        int rows, position;
        NavigatorState state;
    };
    const NavigatorState none{}, all{true, true, true, true};
    // With no row or a single row nothing can move. A position outside the rows, such as -1 or 3
    // of three rows, leaves the four flags on, because a move from there still leads to a row.
    for (const Case& c :
         {Case{0, -1, none}, Case{1, 0, none}, Case{2, 0, {false, false, true, true}},
          Case{2, 1, {true, true, false, false}}, Case{3, 1, all}, Case{3, 3, all}, Case{3, -1, all}})
        EXPECT_EQ(navigatorState(c.rows, c.position), c.state) << c.rows << " " << c.position;
}

class InventoryItems : public AppTest {
protected:
    // Runs before each test of the fixture. INV001 has its details filled in, while INV002 has
    // NULLs and a facility, F99, that has no row in SFacility, so the lookups also meet absent
    // values.
    InventoryItems() {
        db().exec("INSERT INTO SFacility (FacilityID, Description) VALUES ('F01', 'Gudang Benang')");
        db().exec("INSERT INTO SInventoryItem (InventoryItemID, Description, SerialNumber, QuantityOnhand, "
                  "FacilityID, "
                  "ContainerID, ReorderQty, SafetyStock) VALUES ('INV001', 'Cones box', 'SN-9', 12.5, 'F01', "
                  "'C01', 5, 2), "
                  "('INV002', 'Loose', NULL, 3, 'F99', NULL, NULL, NULL)");
        db().exec("INSERT INTO SInventoryItemStatusType (InventoryItemStatusID, Description) VALUES ('1', "
                  "'Ready'), "
                  "('2', 'Hold')");
    }
};

// The second call for the same item replaces the status and date of the first, so the table holds
// one row with the later values and no history.
TEST_F(InventoryItems, AnItemKeepsOneStatusRow) {
    setItemStatus(db(), "INV001", "1", QDate(2014, 3, 1));
    setItemStatus(db(), "INV001", "2", QDate(2014, 3, 9));
    const auto r = db().query("SELECT InventoryItemStatusID, DateTime FROM SInventoryItemStatus");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), "2");
    EXPECT_EQ(r.at(0, 1).toDate(), QDate(2014, 3, 9));
}

TEST_F(InventoryItems, StatusWindowNeedsAStatusAndAnItem) {
    auto* w = open("FrmInvStatus");
    EXPECT_EQ(control<QComboBox>(w, "CboStatus")->count(), 2);
    // Neither box is filled, yet the message names the status: it is checked before the item. The
    // second click, with a status chosen, gets as far as the item check.
    click(w, "CmdOK");
    EXPECT_EQ(lastBox().text, "Cannot Proses Cause Status Empty");
    type(w, "CboStatus", "Hold");
    click(w, "CmdOK");
    EXPECT_EQ(lastBox().text, "Cannot Proses Cause Inventory Item Empty");
    w->presetControl("TxtInvID", "text", "INV002"); // as the pick list writes it
    control<QDateTimeEdit>(w, "DTPicker1")->setDate(QDate(2014, 4, 2));
    click(w, "CmdOK");
    EXPECT_TRUE(w->isUnloaded());
    // The id behind the description is stored: "Hold" was chosen in the box and '2' is written.
    EXPECT_EQ(
        db().value("SELECT InventoryItemStatusID FROM SInventoryItemStatus WHERE InventoryItemID = 'INV002'")
            .toString(),
        "2");
}

// An item removed by another user after it was picked gets no status row.
TEST_F(InventoryItems, StatusWindowMakesNoStatusForAnItemRemovedMeanwhile) {
    auto* w = open("FrmInvStatus");
    type(w, "CboStatus", "Hold");
    w->presetControl("TxtInvID", "text", "INV002");
    // The row goes after its id is already in the box, so only a check made while saving can
    // notice it.
    db().exec("DELETE FROM SInventoryItem WHERE InventoryItemID = 'INV002'");
    click(w, "CmdOK");
    EXPECT_EQ(lastBox().text, "Another user removed item INV002 meanwhile: nothing was saved.");
    // The refusal leaves the window open and empties the item box, so another item can be picked
    // without starting over.
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(text(w, "TxtInvID"), "");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SInventoryItemStatus").toInt(), 0);
}

TEST_F(InventoryItems, UpdateWindowLooksUpAtSixCharacters) {
    auto* w = open("FrmUpdateInv");
    type(w, "TxtInvItemID", "INV00");
    // Five characters are an id still being typed, so there is no lookup and no message yet.
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_EQ(text(w, "TxtDesc"), "");
    type(w, "TxtInvItemID", "INV001");
    EXPECT_EQ(text(w, "TxtDesc"), "Cones box");
    EXPECT_EQ(text(w, "TxtFacility"), "Gudang Benang"); // the facility's description, not its id
    EXPECT_EQ(text(w, "TxtQuaOnHand"), "12.5");
    EXPECT_EQ(text(w, "TxtSavetyStock"), "2");
    EXPECT_EQ(text(w, "TxtReorQuan"), "5");
    // Six characters that match no item bring the message, clear the details of the item shown
    // before, and leave the id selected so that the next typing replaces it.
    type(w, "TxtInvItemID", "INV009");
    EXPECT_EQ(messages(), QStringList{FrmUpdateInv::kNotFound});
    EXPECT_EQ(text(w, "TxtDesc"), "");
    EXPECT_EQ(control<QLineEdit>(w, "TxtInvItemID")->selectedText(), "INV009");
    type(w, "TxtInvItemID", "INV002");
    EXPECT_EQ(text(w, "TxtFacility"), ""); // a facility that is not there
}

// An item shown, then its id no longer whole in the box: the details go with it, and
// ADD and REDUCE hand nothing over; a whole id again shows and hands over that item.
TEST_F(InventoryItems, ABoxWithoutAWholeIdShowsNoItemAndHandsNothingOver) {
    // Three ways of shortening a whole id, by key press, by retyping and by emptying, since the
    // details must go whichever way the text changed.
    const std::pair<const char*, std::function<void(QWidget*)>> cases[] = {
        {"one Backspace", [](QWidget* w) { pressKey(w, "TxtInvItemID", Qt::Key_Backspace); }},
        {"five typed over", [](QWidget* w) { type(w, "TxtInvItemID", "INV00"); }},
        {"emptied", [](QWidget* w) { type(w, "TxtInvItemID", ""); }},
    };
    QStringList handed;
    // Registered once, before the loop, because the recorder is expected to open a single time, at
    // the very end. If a shortened id opened it earlier, handed would show it.
    windows().onShow("FrmSInvItemVar", [&](platform::Form& f) { handed << text(&f, "TxtInvID"); });
    for (const auto& [what, shorten] : cases) {
        SCOPED_TRACE(what);
        auto* w = open("FrmUpdateInv");
        type(w, "TxtInvItemID", "INV001");
        ASSERT_EQ(text(w, "TxtDesc"), "Cones box");
        // Puts the cursor at the end with nothing selected, so Backspace takes away one character:
        // INV001 becomes INV00.
        control<QLineEdit>(w, "TxtInvItemID")->end(false);
        shorten(w);
        for (const char* box : {"TxtDesc", "TxtSerialNum", "TxtQuaOnHand", "TxtFacility", "TxtContID",
                                "TxtReorQuan", "TxtSavetyStock"})
            EXPECT_EQ(text(w, box), "") << box;
        click(w, "CmdAdd");
        EXPECT_EQ(lastBox().text, "Cannot Add cause Inventory Item ID is empty Or No Item Selected");
        click(w, "CmdReduce");
        EXPECT_EQ(lastBox().text, "Cannot Reduce cause Inventory Item ID is empty Or No Item Selected");
        EXPECT_TRUE(handed.isEmpty()) << handed.join(" ").toStdString();
        EXPECT_EQ(db().value("SELECT COUNT(*) FROM SInventoryItemVariance").toInt(), 0);
        testsupport::expectConsistent(db());
        // Empties the recorded boxes so that the next case is judged by its own messages.
        ui().clearBoxes();
    }
    auto* w = open("FrmUpdateInv");
    type(w, "TxtInvItemID", "INV001");
    pressKey(w, "TxtInvItemID", Qt::Key_Backspace);
    // The box still holds INV00, so this one key makes INV002 and the lookup runs again.
    QTest::keyClicks(control(w, "TxtInvItemID"), "2");
    EXPECT_EQ(text(w, "TxtDesc"), "Loose");
    click(w, "CmdAdd");
    EXPECT_EQ(handed, QStringList{"INV002"});
}

TEST_F(InventoryItems, AddAndReduceHandTheItemToTheRecorder) {
    auto* w = open("FrmUpdateInv");
    click(w, "CmdAdd");
    EXPECT_EQ(lastBox().text, "Cannot Add cause Inventory Item ID is empty Or No Item Selected");
    click(w, "CmdReduce");
    EXPECT_EQ(lastBox().text, "Cannot Reduce cause Inventory Item ID is empty Or No Item Selected");
    type(w, "TxtInvItemID", "INV001");
    QStringList handed;
    // One handler is registered for each of the two showings that follow.
    for (int i = 0; i < 2; ++i)
        windows().onShow("FrmSInvItemVar", [&](platform::Form& f) {
            // Joins id, quantity and WEID with slashes; "INV001//" therefore means that the item
            // was handed over while quantity and WEID were left empty.
            handed << text(&f, "TxtInvID") + "/" + text(&f, "TxtQuantity") + "/" +
                          f.property("WEID").toString();
        });
    click(w, "CmdAdd");
    // ButtonStatus tells the two buttons apart, true after ADD and false after REDUCE, as the
    // handed values are the same for both.
    EXPECT_TRUE(static_cast<FrmUpdateInv*>(w)->ButtonStatus);
    click(w, "CmdReduce");
    EXPECT_FALSE(static_cast<FrmUpdateInv*>(w)->ButtonStatus);
    EXPECT_EQ(handed, QStringList({"INV001//", "INV001//"}));
    // Handing an item over posts nothing: the quantity on hand stays at 12.5 after both clicks.
    EXPECT_EQ(
        db().value("SELECT QuantityOnhand FROM SInventoryItem WHERE InventoryItemID = 'INV001'").toDouble(),
        12.5);
}

} // namespace
