// The stock lock: the three scopes, the question, and one statement for all.
#include "inventory/StockLock.h"
#include "AppTest.h"
#include "WindowChecks.h"
#include "controls/XP_ProgressBar.h"

using namespace testsupport;
using namespace inventory;
using platform::Answer;

namespace {

// Checks the lock that sets PassKey on SProduct rows, first through setStockLock and then through
// the FrmLockStock window. The fixture holds one product for each EksIm value and one without,
// plus a reject and a raw material, all unlocked. After a step the tests read the locked ids back
// as one sorted string, so a row too many shows as clearly as one too few. The window tests queue
// an answer before the click, because the question comes up while the click is running.
class StockLock : public AppTest {
protected:
    StockLock() {
        // Local, export, import, none, and a reject product and a raw material.
        db().exec("INSERT INTO SProduct (ProductID, Type, EksIm, PassKey) VALUES "
                  "('L1', 1, 0, 0), ('E1', 1, 1, 0), ('I1', 1, 2, 0), ('N1', 1, NULL, 0), "
                  "('AR00001', 4, 0, 0), ('RM1', 2, NULL, 0)");
    }
    QString locked() {
        const auto r = db().query("SELECT ProductID FROM SProduct WHERE PassKey = 1 ORDER BY ProductID");
        QStringList ids;
        for (int i = 0; i < r.size(); ++i)
            ids << r.at(i, 0).toString();
        return ids.join(',');
    }
};

TEST_F(StockLock, ScopesPickTheirProducts) {
    // Lokal goes by EksIm = 0 whatever the type, so it takes the reject AR00001 along with L1. N1
    // and RM1 have no EksIm and fall under neither Lokal nor Export.
    EXPECT_EQ(setStockLock(db(), LockScope::Lokal, true), 2);
    EXPECT_EQ(locked(), "AR00001,L1");
    EXPECT_EQ(setStockLock(db(), LockScope::Export, true), 1);
    EXPECT_EQ(locked(), "AR00001,E1,L1");
    // The result counts the rows in the scope, not those that changed: three of the six were
    // locked already.
    EXPECT_EQ(setStockLock(db(), LockScope::All, true), 6);
    EXPECT_EQ(locked(), "AR00001,E1,I1,L1,N1,RM1");
    EXPECT_EQ(setStockLock(db(), LockScope::Export, false), 1);
    EXPECT_EQ(locked(), "AR00001,I1,L1,N1,RM1");
    setStockLock(db(), LockScope::All, false);
    EXPECT_EQ(locked(), "");
    // Scope names must match exactly: a different case or spelling gives no scope.
    EXPECT_FALSE(lockScope("all"));
    EXPECT_FALSE(lockScope("Local"));
}

TEST_F(StockLock, WindowAsksThenLocksAndTellsWhenDone) {
    auto* w = open("FrmLockStock");
    EXPECT_EQ(text(w, "Combo1"), "All");
    EXPECT_TRUE(control(w, "Label1")->isHidden());
    type(w, "Combo1", "Lokal");
    ui().expectMessage(Answer::No);
    click(w, "CmdLock");
    EXPECT_EQ(locked(), "");
    EXPECT_EQ(lastBox().text, "Anda yakin akan mengunci access edit stock LOKAL ...? ");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    // The process text and the bar are already there after a No, although no product was locked.
    EXPECT_EQ(text(w, "Label2"), "Data sedang dalam proses Penguncian / Locked");
    EXPECT_FALSE(control(w, "ProgressBar1")->isHidden());

    ui().expectMessage(Answer::Yes);
    click(w, "CmdLock");
    EXPECT_EQ(locked(), "AR00001,L1");
    EXPECT_EQ(lastBox().text, "Finish !!");
    // The bar ends at the number of products locked.
    EXPECT_EQ(control<controls::XP_ProgressBar>(w, "XP_ProgressBar1")->Value(), 2);

    type(w, "Combo1", "All");
    ui().expectMessage(Answer::Yes);
    click(w, "CmdUnlock");
    EXPECT_EQ(locked(), "");
    // The last message is the closing one, so the question stands just before it.
    EXPECT_EQ(messages().at(messages().size() - 2),
              "Anda yakin akan membuka kunci access edit semua stock GBJ ...? ");
    EXPECT_EQ(text(w, "Label2"), "Data sedang dalam proses Unlocked");
}

// A run shows its texts and bars in the room the window kept for them: the
// scope and the buttons stay where they stood, and the process text shows whole.
TEST_F(StockLock, ARunShowsItsTextsWithoutMovingTheScopeOrTheButtons) {
    auto* w = open("FrmLockStock");
    showOnScreen(w);
    // Taken before the click, so that the comparison below sees only what the run changed.
    const WindowShape opened = shapeOf(*w);
    ui().expectMessage(Answer::No);
    click(w, "CmdLock");
    EXPECT_EQ(text(w, "Label2"), "Data sedang dalam proses Penguncian / Locked");
    EXPECT_EQ(shapeChangedBy(QStringLiteral("Lock"), opened, *w).join('\n').toStdString(), "");
    EXPECT_EQ(textFaults(*w).join('\n').toStdString(), "");
}

TEST_F(StockLock, TypedScopeDoesNothingAndEmptyScopeStillFinishes) {
    auto* w = open("FrmLockStock");
    type(w, "Combo1", "Semua");
    // "Semua" is no known scope, so the click ends before any question and no answer is queued.
    click(w, "CmdLock");
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_TRUE(control(w, "Label1")->isHidden());
    // Removes E1, the only export product, so the run has zero rows to lock and must still report
    // that it finished.
    db().exec("DELETE FROM SProduct WHERE EksIm = 1");
    type(w, "Combo1", "Export");
    ui().expectMessage(Answer::Yes);
    click(w, "CmdLock");
    EXPECT_EQ(messages(),
              QStringList({"Anda yakin akan mengunci access edit stock EXPORT ...? ", "Finish !!"}));
    EXPECT_EQ(locked(), "");
}

} // namespace
