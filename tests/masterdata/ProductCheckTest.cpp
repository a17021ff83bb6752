// The product checks: attributes, open work efforts and open "SO/" order
// quantity of a thread product; the older check through part and inventory item.
#include "masterdata/ProductCheck.h"
#include "AppTest.h"
#include "masterdata/FrmCheckSProduct2.h"

#include <QListWidget>

using namespace testsupport;
using namespace masterdata;

namespace {

class ProductCheck : public AppTest {
protected:
    ProductCheck() {
        // P0000001 carries the part, work and orders the tests add up. P0000002 has no part and no
        // orders, which gives the empty results: an order quantity of 0 and "Not Found" in the
        // older check.
        db().exec("INSERT INTO SProduct (ProductID, Type, Name, jenis, Panjang, Satuan, Color, Coun, "
                  "Quantity, Note, ConID, "
                  "Grup, EksIm, PartID) VALUES "
                  "('P0000001', 1, 'Fine A', '50/3', '5000', 'Cones', 'RED01', '40', 1200, 'Reset', '12', "
                  "'FINE-U', 0, 'PRT001'), "
                  "('P0000002', 1, 'Fine B', '60/2', '3000', 'Cones', 'BLU02', '30', 10, 'Reset', '07', "
                  "'LOFTY', 2, NULL)");
        // W00003 is finished, so its 999 must appear in no list and no sum.
        db().exec("INSERT INTO SWorkEffort (WorkEffortID, QtyToProduce, Finish) VALUES ('W00001', 500, 0), "
                  "('W00002', 300, 0), ('W00003', 999, 1)");
        db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', "
                  "'P0000001'), "
                  "('W00002', 'P0000001'), ('W00003', 'P0000001')");
        // Only lines with an "SO/" number and status 0 count, each with what is still undelivered:
        // 1000 - 400 = 600 for SO/0001 and 200 for SO/0002, together 800. SO/0003 has status 1 and
        // EXP/0001 has another prefix.
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, Status) VALUES "
                  "('SO/0001', 'P0000001', 1000, 400, 0), ('SO/0002', 'P0000001', 200, 0, 0), "
                  "('SO/0003', 'P0000001', 700, 0, 1), ('EXP/0001', 'P0000001', 900, 0, 0)");
    }
};

TEST_F(ProductCheck, OpenWorkAndOpenOrders) {
    const auto we = openWorkEfforts(db(), "P0000001");
    ASSERT_EQ(we.size(), 2u);
    // The checks by position rely on W00001 coming before W00002.
    EXPECT_EQ(we[0].workEffortId, "W00001");
    EXPECT_EQ(we[1].qtyToProduce, 300);
    EXPECT_EQ(openOrderQuantity(db(), "P0000001"), 800);
    // A product without order lines gives 0, not a missing value.
    EXPECT_EQ(openOrderQuantity(db(), "P0000002"), 0);
}

TEST_F(ProductCheck, WindowLooksUpAtEightKeepsAtSevenClearsAtSix) {
    auto* w = open("FrmCheckSProduct2");
    type(w, "TxtProductID", "P0000001");
    EXPECT_EQ(text(w, "TxtProductName"), "Fine A");
    EXPECT_EQ(text(w, "TxtQuantity"), "1200");
    EXPECT_EQ(text(w, "TxtComment"), "Reset");
    EXPECT_EQ(text(w, "TxtStatus"), "Lokal");
    // Text1 adds up the open work, 500 + 300. The order box below also shows 800, but from 600 +
    // 200; the larger figures at the end of the test tell the two boxes apart.
    EXPECT_EQ(text(w, "Text1"), "800");
    EXPECT_EQ(text(w, "TxtQuantityInOrders"), "800");
    auto* list = control<QListWidget>(w, "List1");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "W00001\t500");

    pressKey(w, "TxtProductID", Qt::Key_Backspace); // seven characters: the product stays
    EXPECT_EQ(text(w, "TxtProductName"), "Fine A");
    // At six characters the name and the list are emptied, so nothing of the former product stays
    // beside a partial code.
    pressKey(w, "TxtProductID", Qt::Key_Backspace);
    EXPECT_EQ(text(w, "TxtProductName"), "");
    EXPECT_EQ(list->count(), 0);

    type(w, "TxtProductID", "P0000002");
    EXPECT_EQ(text(w, "TxtStatus"), "Ekspor");
    EXPECT_TRUE(messages().isEmpty());

    // Quantities past six digits are shown whole, as plain numbers.
    db().exec("UPDATE SWorkEffort SET QtyToProduce = 1234567.5 WHERE WorkEffortID = 'W00001'");
    // The work now adds up to 1234567.5 + 300 = 1234867.5 and the orders to 2345678 - 400 + 200 =
    // 2345478. Both have more digits than a default six-digit number format would keep.
    db().exec("UPDATE SOrderItem SET Quantity = 2345678 WHERE OrderID = 'SO/0001'");
    type(w, "TxtProductID", "P0000001");
    EXPECT_EQ(list->item(0)->text(), "W00001\t1234567.5");
    EXPECT_EQ(text(w, "Text1"), "1234867.5");
    EXPECT_EQ(text(w, "TxtQuantityInOrders"), "2345478");
}

TEST_F(ProductCheck, UnknownCodeKeepsTheProductAndRebuildsTheRest) {
    auto* w = open("FrmCheckSProduct2");
    type(w, "TxtProductID", "P0000001");
    // Typing would pass through six characters or fewer and clear the product first. Written
    // whole, the code goes straight to the lookup, which fails: the old name stays, while the list
    // and both sums are rebuilt for the unknown code and come out empty.
    w->presetControl("TxtProductID", "text", "X0000001"); // written in one piece, as the pick list does
    EXPECT_EQ(messages(), QStringList{FrmCheckSProduct2::kNotFound});
    EXPECT_EQ(lastBox().title, "Mirta Security");
    EXPECT_EQ(text(w, "TxtProductName"), "Fine A");
    EXPECT_EQ(control<QListWidget>(w, "List1")->count(), 0);
    EXPECT_EQ(text(w, "Text1"), "0");
    EXPECT_EQ(text(w, "TxtQuantityInOrders"), "0");
}

TEST_F(ProductCheck, OlderCheckFollowsThePartToItsFirstItemWithAStatus) {
    db().exec("INSERT INTO SPart (PartID, Type, Name) VALUES ('PRT001', 1, 'Cone')");
    db().exec(
        "INSERT INTO SInventoryItemStatusType (InventoryItemStatusID, Description) VALUES ('1', 'Ready')");
    // INV002 is inserted first, so the order of insertion would give the wrong item. INV003 gets
    // no status row below.
    db().exec(
        "INSERT INTO SInventoryItem (InventoryItemID, PartID, QuantityOnhand, SerialNumber, QuantityOrders) "
        "VALUES ('INV002', 'PRT001', 9, 'SN2', 1), ('INV001', 'PRT001', 4, 'SN1', 2), ('INV003', 'PRT001', "
        "1, 'SN3', 0)");
    db().exec("INSERT INTO SInventoryItemStatus (InventoryItemID, InventoryItemStatusID, DateTime) VALUES "
              "('INV001', '1', ?), ('INV002', '1', ?)",
              {QDate(2014, 3, 1), QDate(2014, 3, 2)});
    auto* w = open("FrmCheckSProduct");
    click(w, "CmdCheck");
    EXPECT_EQ(lastBox().text, "Product ID can't null");
    EXPECT_EQ(lastBox().title, "Error");
    // This code has seven characters in all, so its name can only appear if the window looks it up
    // before the eighth.
    db().exec("INSERT INTO SProduct (ProductID, Type, Name) VALUES ('P000009', 1, 'Seven')");
    type(w, "TxtProductID", "P000009");
    EXPECT_EQ(text(w, "TxtProductName"), "Seven"); // the name at the seventh character
    // The product exists, but its PartID is null. The chain breaks at the part, and the user gets
    // the same message as for an unknown code.
    type(w, "TxtProductID", "P0000002");
    click(w, "CmdCheck");
    EXPECT_EQ(lastBox().text, "Product ID Not Found ");
    type(w, "TxtProductID", "P0000001");
    click(w, "CmdCheck");
    EXPECT_EQ(text(w, "TxtPartID"), "PRT001");
    EXPECT_EQ(text(w, "TxtInvItemID"), "INV001");
    EXPECT_EQ(text(w, "TxtQuanOnHand"), "4");
    EXPECT_EQ(text(w, "TxtInvStatus"), "Ready");
    // The stored date is 1 March 2014, shown with the day first.
    EXPECT_EQ(text(w, "TxtInvDate"), "01/03/2014");
    // This 2 is the QuantityOrders of item INV001. It is not the 800 of open order lines that the
    // other window shows in its box of the same name.
    EXPECT_EQ(text(w, "TxtQuantityInOrders"), "2");
}

} // namespace
