// The second site's product master (its stock edit under the stock lock) and
// the raw-material master.
#include "AppTest.h"
#include "db/RowAsRead.h"
#include "masterdata/FrmSProduct_smr.h"

#include <QGroupBox>
#include <QLineEdit>

using namespace testsupport;
using namespace masterdata;
using platform::Answer;

namespace {

// Seeds the three products the tests below work on: two finished ones of Type 1, the second locked
// by PassKey 1, and one raw material of Type 2. The highest ProductFeatureID is 9, on P0000002,
// and the tests that create a product rely on it: the next key must be 10.
class SecondSite : public AppTest {
protected:
    SecondSite() {
        db().exec("INSERT INTO SProduct (ProductID, Type, Name, Warna, StokSmg, PassKey, ProductFeatureID, "
                  "ConID) VALUES "
                  "('P0000001', 1, 'Fine A', 'Red', 50, 0, 7, '12'), ('P0000002', 1, 'Fine B', 'Blue', 80, "
                  "1, 9, '07'), "
                  "('RM00001', 2, 'Raw', NULL, 0, 0, 3, NULL)");
    }
    // Reads the stored column past the window, so a box showing the right figure cannot hide a
    // write that did not happen.
    double smg(const char* id) {
        return db()
            .value("SELECT StokSmg FROM SProduct WHERE ProductID = ?", {QString::fromLatin1(id)})
            .toDouble();
    }
    // A control that is absent counts as unusable instead of crashing the test. isHidden() reports
    // only a control that was itself hidden, so a button inside a hidden frame still passes here;
    // that is why the tests ask about FraStock separately.
    static bool usable(QObject* f, const char* name) {
        auto* w = f->findChild<QWidget*>(QLatin1String(name));
        return w && w->isEnabled() && !w->isHidden();
    }
};

// The lock is tested twice, once when the stock edit begins and once when it is saved, because the
// row may be locked between the two.
TEST_F(SecondSite, LockedStockRefusesTheEditAndALockSetMeanwhileRefusesTheSave) {
    signInAs("BUDI", "warehouse", "5");
    auto* w = open("FrmSProduct_smr");
    EXPECT_FALSE(control(w, "Frame1")->isEnabled()); // level 5: only the stock frame
    EXPECT_TRUE(usable(w, "CmdAddStock"));
    click(w, "CmdNext"); // P0000002, locked
    EXPECT_EQ(text(w, "TxtProdID"), "P0000002");
    click(w, "CmdAddStock");
    EXPECT_EQ(lastBox().text, FrmSProduct_smr::kLocked);
    EXPECT_EQ(lastBox().title, "WARNING PROTECTION DATA..!!");
    EXPECT_FALSE(control(w, "TxtQuantity")->isEnabled());

    click(w, "CmdFirst");
    click(w, "CmdAddStock");
    EXPECT_TRUE(usable(w, "CmdSave"));
    EXPECT_TRUE(control(w, "TxtQuantity")->isEnabled());
    EXPECT_FALSE(control(w, "TxtName")->isEnabled());
    // The edit opens with the whole old stock selected, 50 as seeded.
    EXPECT_EQ(control<QLineEdit>(w, "TxtQuantity")->selectedText(), "50");
    type(w, "TxtQuantity", "65");
    // Written directly to the table after CmdAddStock has already accepted the row, so only a
    // second look at PassKey during the save can refuse it.
    db().exec(
        "UPDATE SProduct SET PassKey = 1 WHERE ProductID = 'P0000001'"); // the stock lock runs meanwhile
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, FrmSProduct_smr::kLocked);
    // The refused 65 reaches neither the table nor the screen: the box goes back to the stored 50,
    // and the level 5 layout returns with Frame1 disabled and the stock frame shown.
    EXPECT_EQ(smg("P0000001"), 50);
    EXPECT_EQ(text(w, "TxtQuantity"), "50");
    EXPECT_FALSE(control(w, "Frame1")->isEnabled());
    EXPECT_FALSE(control(w, "FraStock")->isHidden());
}

TEST_F(SecondSite, StockEditWritesTheStockAndGivesBackTheUsersLayout) {
    signInAs("ANI", "admin", "0");
    auto* w = open("FrmSProduct_smr");
    click(w, "CmdAddStock");
    // While the stock is being edited the stock frame is hidden and moving to another record is
    // blocked, so the typed figure cannot end up on a different product.
    EXPECT_TRUE(control(w, "FraStock")->isHidden());
    EXPECT_FALSE(control(w, "CmdNext")->isEnabled());
    type(w, "TxtQuantity", "65");
    click(w, "CmdSave");
    EXPECT_EQ(smg("P0000001"), 65);
    EXPECT_TRUE(control(w, "Frame1")->isEnabled()); // not the level-5 layout
    EXPECT_TRUE(usable(w, "CmdEdit"));
    EXPECT_FALSE(control(w, "FraStock")->isHidden());
    EXPECT_TRUE(control(w, "CmdNext")->isEnabled());

    // An ordinary edit keeps the key and leaves the stock to the stock book.
    click(w, "CmdEdit");
    // The id is read-only and not disabled: it is the key the save finds the row by.
    EXPECT_TRUE(control<QLineEdit>(w, "TxtProdID")->isReadOnly());
    EXPECT_FALSE(control(w, "TxtQuantity")->isEnabled());
    type(w, "TxtName", "Fine A2");
    // The stock goes from 65 to 70 behind the open edit, so the row no longer matches what the
    // window read.
    db().exec("UPDATE SProduct SET StokSmg = 70 WHERE ProductID = 'P0000001'"); // a delivery meanwhile
    click(w, "CmdSave");
    // The product changed since the window read it: nothing saved, the stored stock shown.
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this product", false));
    EXPECT_EQ(db().value("SELECT Name FROM SProduct WHERE ProductID = 'P0000001'").toString(), "Fine A");
    EXPECT_EQ(text(w, "TxtQuantity"), "70");
    // The refusal has re-read the row, so the same name typed again is now compared with current
    // values and is saved. The stock must still be 70 afterwards; a save that wrote back the stock
    // it first read would make it 65.
    type(w, "TxtName", "Fine A2");
    click(w, "CmdSave");
    EXPECT_EQ(db().value("SELECT Name FROM SProduct WHERE ProductID = 'P0000001'").toString(), "Fine A2");
    EXPECT_EQ(smg("P0000001"), 70);
}

// The faults are put right one at a time, which fixes the order of the checks: the colour is
// reported first although the seven-character id is wrong too, then the id's length, then the
// duplicate.
TEST_F(SecondSite, NewProductChecksItsIdAndColourAndTakesItsKeys) {
    signInAs("ANI", "admin", "0");
    auto* w = open("FrmSProduct_smr");
    EXPECT_TRUE(control(w, "FraStock")->isVisibleTo(w));
    click(w, "CmdAdd");
    EXPECT_FALSE(control(w, "CmdNext")->isEnabled());
    type(w, "TxtProdID", "P000003");
    type(w, "TxtConID", "12");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, FrmSProduct_smr::kNoWarna);
    EXPECT_EQ(lastBox().title, "PERHATIAN");
    type(w, "CmbWarna", "Green");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, FrmSProduct_smr::kIdLength);
    type(w, "TxtProdID", "P0000001");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Product with P0000001 ID already Exist");
    type(w, "TxtProdID", "P0000003");
    click(w, "CmdSave");
    const auto r = db().query(
        "SELECT Type, KodeVUR, ProductFeatureID, Warna FROM SProduct WHERE ProductID = 'P0000003'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toInt(), 1);
    // The typed ConID 12 is stored in KodeVUR as FG0012, and the feature key is the highest seeded
    // one plus one, 9 + 1 = 10.
    EXPECT_EQ(r.at(0, 1).toString(), "FG0012");
    EXPECT_EQ(r.at(0, 2).toLongLong(), 10);
    EXPECT_EQ(r.at(0, 3).toString(), "Green");
    EXPECT_TRUE(usable(w, "CmdAdd"));
}

TEST_F(SecondSite, LevelOneHasNoStockFrame) {
    signInAs("PC", "production control", "1");
    auto* w = open("FrmSProduct_smr");
    EXPECT_TRUE(control(w, "FraStock")->isHidden());
    EXPECT_TRUE(control(w, "Frame1")->isEnabled());
    click(w, "CmdEdit");
    type(w, "TxtStatus", "1");
    // The label follows the status box as it is typed, before anything is saved.
    EXPECT_EQ(text(w, "LStatus"), "Ekspor");
}

TEST_F(SecondSite, FindShowsAnyTypeAndFallsBackToEveryProduct) {
    auto* w = open("FrmSProduct_smr");
    // The answer is queued before the click, since the prompt is raised and answered while the
    // click is being handled.
    ui().expectInput(QString("RM00001"));
    click(w, "cmdFind");
    EXPECT_EQ(text(w, "TxtName"), "Raw");
    ui().expectInput(QString("NOPE"));
    click(w, "cmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
    // A failed search does not stay on the raw material found before; the window returns to the
    // first product.
    EXPECT_EQ(text(w, "TxtProdID"), "P0000001");
}

// Keeps the rows of the base fixture, so a test starts with one raw material and with feature keys
// used up to 9 by the finished products.
class RawMaterial : public SecondSite {};

TEST_F(RawMaterial, CaptionCountsTheRowsAndANewOneGetsTypeAndFeatureKey) {
    db().exec("INSERT INTO SProduct (ProductID, Type, Name) VALUES ('RM00002', 2, 'Raw 2'), ('1234567', 2, "
              "'Raw 3')");
    auto* w = open("FrmSProdRowMat");
    // RM00001 from the fixture and the two rows added here make three; the Type 1 products are not
    // counted.
    EXPECT_EQ(w->windowTitle(), "Record 1 of 3");
    click(w, "CmdNext");
    click(w, "CmdNext");
    // One click more than there are records to move to: the window stays on the third.
    click(w, "CmdNext");
    EXPECT_EQ(w->windowTitle(), "Record 3 of 3");
    click(w, "CmdAdd");
    type(w, "TxtProdID", "RM000099");
    // The box holds seven characters, so the eighth is dropped: RM000099 becomes RM00009, and that
    // is the id saved.
    EXPECT_EQ(text(w, "TxtProdID"), "RM00009");
    type(w, "TxtGroup", "HANK");
    click(w, "CmdSave");
    const auto r =
        db().query("SELECT Type, Grup, ProductFeatureID FROM SProduct WHERE ProductID = 'RM00009'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toInt(), 2);
    EXPECT_EQ(r.at(0, 1).toString(), "HANK");
    // The key runs on across both types: 9 belongs to a finished product, and the raw materials
    // inserted above without a key do not count.
    EXPECT_EQ(r.at(0, 2).toLongLong(), 10);

    ui().expectInput(QString("RMX"));
    click(w, "cmdFind"); // letters: only a re-read
    EXPECT_EQ(messages(), QStringList{"Input the ID you want to search !"});
    // As text, 1234567 sorts before the RM ids.
    EXPECT_EQ(text(w, "TxtProdID"), "1234567");
    ui().expectInput(QString("999"));
    click(w, "cmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
    // A number that is not found leaves the boxes empty, unlike the finished-product window, which
    // falls back to its first record.
    EXPECT_EQ(text(w, "TxtProdID"), "");
}

} // namespace
