// The lot-card and lot-left windows through their controls, and the inventory
// window's buttons that open them.
#include "planning/LotCardWindows.h"
#include "AppTest.h"
#include "WindowChecks.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QTableWidget>
#include <functional>

using namespace planning;

namespace {

// Drives the lot-card window FrmLot and the lot-left window FrmSlot by control name, with clicks,
// typing, key presses and queued answers to message boxes, and checks both what the controls show
// and which rows LOT and LotLeft hold afterwards. LotWindows sets a fixed clock, a signed-in user,
// three machines and two groups before a window opens, because the windows build their lists from
// those rows. LotClerks puts two windows on the same card, so a save or delete can meet a change
// made after the card was read. Answers and preset values must be in place before the click or the
// opening that uses them.
class LotWindows : public testsupport::AppTest {
protected:
    LotWindows() {
        clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
        signInAs("pc1", "PC", "1");
        db().exec("INSERT INTO Mesin (MesinID) VALUES ('M01'), ('M02'), ('M03')");
        db().exec("INSERT INTO Grp (Grps) VALUES ('G1'), ('G2')");
    }
    static bool shown(QObject* f, const char* name) { return control(f, name)->isVisible(); }
    // Nothing is checked here, so a refused save goes unnoticed unless the caller looks at the
    // window or the table. The machine and group are ones the fixture has inserted.
    void addCard(QObject* f, const QString& id, const QString& colour) {
        click(f, "CmdAdd");
        type(f, "TxtLotID", id);
        type(f, "Combo1", "M02");
        type(f, "Combo2", "G1");
        type(f, "TxtColor", colour);
        click(f, "CmdSave");
    }
    // A click on entry k of a combo's list.
    static void choose(QObject* f, const QString& combo, int k) {
        auto* c = control<QComboBox>(f, combo);
        // Qt sends activated only when a user picks an entry, not when code sets the index, so the
        // signal is emitted by hand after the index is in place.
        c->setCurrentIndex(k);
        emit c->activated(k);
    }
    static QStringList entries(QObject* f, const QString& combo) {
        QStringList out;
        auto* c = control<QComboBox>(f, combo);
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
        return out;
    }
};

TEST_F(LotWindows, LotCardsAddedFoundMovedAndDeleted) {
    auto* f = open<FrmLot>("FrmLot");
    ASSERT_TRUE(f);
    showOnScreen(f);
    EXPECT_EQ(f->windowTitle(), "Form1");
    // One entry for each machine and group row of the fixture, with no blank entry on top.
    EXPECT_EQ(control<QComboBox>(f, "Combo1")->count(), 3);
    EXPECT_EQ(control<QComboBox>(f, "Combo2")->count(), 2);
    EXPECT_FALSE(shown(f, "cmdViewLot"));
    // An empty table: moving does nothing, Delete asks nothing.
    for (const char* b : {"CmdFirst", "CmdPrev", "CmdNext", "CmdLast", "CmdDelete"})
        click(f, b);
    EXPECT_TRUE(ui().boxes().empty());

    addCard(f, "A12", "RED");
    EXPECT_TRUE(f->browsing());
    EXPECT_TRUE(shown(f, "CmdAdd"));
    EXPECT_FALSE(shown(f, "CmdSave"));
    EXPECT_FALSE(control(f, "FraMaster")->isEnabled());
    addCard(f, "1234", "BLUE");
    // Added as A12, 1234, Z9, the cards are stepped through by id: 1234, A12, Z9. The moves and
    // searches below rely on that order.
    addCard(f, "Z9", "GREEN");
    auto* grid = control<QTableWidget>(f, "DataGrid1");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), "LotID");
    // The date is not typed anywhere: it comes from the clock the fixture set.
    EXPECT_EQ(db().value("SELECT Date FROM LOT WHERE LotID = 'Z9'").toDate(), QDate(2026, 2, 10));

    // Activation reads the table again without listing the cards twice.
    f->activate();
    f->activate();
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(text(f, "TxtLotID"), "Z9") << "the current card stays current";

    // The ends stay the ends.
    click(f, "CmdNext");
    EXPECT_EQ(text(f, "TxtLotID"), "Z9");
    // First lands on 1234 although A12 was added before it, and Prev from there stays put.
    click(f, "CmdFirst");
    click(f, "CmdPrev");
    EXPECT_EQ(text(f, "TxtLotID"), "1234");

    // Find searches every card, also one before the current card.
    click(f, "CmdLast");
    // The answer is queued before the click, since the search asks while the click is still being
    // handled. Lower case a12 finds the card stored as A12.
    ui().expectInput(QStringLiteral("a12"));
    click(f, "CmdFind");
    EXPECT_EQ(lastBox().text, "Input the ID you want to search !");
    EXPECT_EQ(lastBox().title, "Mirta Search");
    EXPECT_EQ(text(f, "TxtLotID"), "A12");
    EXPECT_EQ(text(f, "TxtColor"), "RED");
    // The whole answer is compared as one id, so the quotes and the OR do not widen the search. No
    // card has that id, and A12 stays the current card.
    ui().expectInput(QStringLiteral("1234' OR '1'='1"));
    click(f, "CmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
    EXPECT_EQ(text(f, "TxtLotID"), "A12");
    // A null string stands for an answer left empty. The prompt itself is recorded as a box, so
    // one more box means the prompt alone; a "Data not Found !" after it would make two.
    ui().expectInput(QString());
    const size_t boxes = ui().boxes().size();
    click(f, "CmdFind");
    EXPECT_EQ(ui().boxes().size(), boxes + 1) << "an empty answer ends the search";

    // A refused save keeps the edit state and the boxes; Cancel shows the stored card again.
    click(f, "CmdEdit");
    EXPECT_TRUE(control(f, "FraMaster")->isEnabled());
    // A12 is the current card after the search, and Z9 belongs to the third card, so this save is
    // a rename onto a taken id. The stored GREEN checked below shows that Z9 was not overwritten
    // with BLACK.
    type(f, "TxtLotID", "Z9");
    type(f, "TxtColor", "BLACK");
    click(f, "CmdSave");
    EXPECT_EQ(lastBox().text, "Data Already Exists or check character size");
    EXPECT_FALSE(f->browsing());
    EXPECT_EQ(text(f, "TxtColor"), "BLACK");
    click(f, "CmdCancel");
    EXPECT_TRUE(f->browsing());
    EXPECT_EQ(text(f, "TxtColor"), "RED");
    EXPECT_EQ(db().value("SELECT Color FROM LOT WHERE LotID = 'Z9'").toString(), "GREEN");

    // Delete asks, then removes the current card only.
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdDelete");
    EXPECT_EQ(lastBox().text, "Are you sure you want to Delete Record with ID A12");
    EXPECT_EQ(lastBox().buttons, platform::Buttons::YesNo);
    EXPECT_EQ(grid->rowCount(), 3);
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdDelete");
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(db().value("SELECT 1 FROM LOT WHERE LotID = 'A12'").isValid());

    // Enter and Escape do nothing; E&XIT closes.
    pressKey(f, "TxtLotID", Qt::Key_Return);
    pressKey(f, "DataGrid1", Qt::Key_Escape);
    EXPECT_FALSE(f->isUnloaded());
    click(f, "CmdExit");
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(LotWindows, LotsLeftEnteredWithTheComboKeysAndSaved) {
    auto* f = open<FrmSlot>("FrmSlot");
    ASSERT_TRUE(f);
    // The number in a caption does not follow the control index throughout: index 0 is MESIN 1,
    // but index 12 is MESIN 15 and index 17 is MESIN 13. Code that needs the reading order has to
    // go by the caption.
    EXPECT_EQ(text(f, "Label1(0)"), "MESIN 1");
    EXPECT_EQ(text(f, "Label1(12)"), "MESIN 15");
    EXPECT_EQ(text(f, "Label1(17)"), "MESIN 13");
    EXPECT_EQ(text(f, "Label1(20)"), "MESIN 21");
    // Groups count from 0, so three machines fill groups 0 to 2.
    EXPECT_FALSE(control(f, "CboColorID(3)")->isEnabled()) << "three machines: group 3 has none";

    // Three characters of colour move on to the item; four and five do not, six do.
    auto* item1 = control(f, "CboItemID(1)");
    type(f, "CboColorID(1)", "RED");
    EXPECT_EQ(f->focusWidget(), item1);
    // Focus has moved to the item box by now; it is put back so that staying on the colour at four
    // and five characters can be seen.
    control(f, "CboColorID(1)")->setFocus();
    type(f, "CboColorID(1)", "REDD");
    type(f, "CboColorID(1)", "REDDI");
    EXPECT_EQ(f->focusWidget(), control(f, "CboColorID(1)"));
    type(f, "CboColorID(1)", "REDDIS");
    EXPECT_EQ(f->focusWidget(), item1);

    // Enter in the item combo adds the pair; with no colour it adds nothing.
    type(f, "CboColorID(1)", "RED");
    type(f, "CboItemID(1)", "I-1");
    pressKey(f, "CboItemID(1)", Qt::Key_Return);
    type(f, "CboColorID(1)", "BLU");
    type(f, "CboItemID(1)", "I-2");
    pressKey(f, "CboItemID(1)", Qt::Key_Return);
    type(f, "CboColorID(1)", "GRN");
    type(f, "CboItemID(1)", "I-3");
    // Key_Enter is the keypad key and has a code of its own in Qt, so both it and Key_Return must
    // add the pair.
    pressKey(f, "CboItemID(1)", Qt::Key_Enter);
    // Adding I-3 emptied the colour box, so I-4 has no colour to go with and is not listed.
    type(f, "CboItemID(1)", "I-4");
    pressKey(f, "CboItemID(1)", Qt::Key_Return);
    EXPECT_EQ(entries(f, "CboColorID(1)"), QStringList({"RED", "BLU", "GRN"}));
    EXPECT_EQ(entries(f, "CboItemID(1)"), QStringList({"I-1", "I-2", "I-3"}));
    EXPECT_EQ(text(f, "CboColorID(1)"), "");

    // A chosen item is changed with Enter; F3 on a colour removes the pair.
    control(f, "TxtGroup")->setFocus();
    // A colour and an item belong together by their position in the two lists: entry 1 is I-2, so
    // BLU appears beside it.
    choose(f, "CboItemID(1)", 1);
    EXPECT_EQ(text(f, "CboColorID(1)"), "BLU");
    EXPECT_EQ(f->focusWidget(), control(f, "TxtGroup")) << "a chosen entry is no typing";
    type(f, "CboColorID(1)", "NAV");
    type(f, "CboItemID(1)", "I-22");
    // Because entry 1 was chosen, Enter replaces BLU and I-2 in place; both lists keep three
    // entries in the same order.
    pressKey(f, "CboItemID(1)", Qt::Key_Return);
    EXPECT_EQ(entries(f, "CboColorID(1)"), QStringList({"RED", "NAV", "GRN"}));
    EXPECT_EQ(entries(f, "CboItemID(1)"), QStringList({"I-1", "I-22", "I-3"}));
    control(f, "TxtGroup")->setFocus();
    // RED has three characters and would move the focus if typed; picked from the list it must
    // not.
    choose(f, "CboColorID(1)", 0);
    EXPECT_EQ(f->focusWidget(), control(f, "TxtGroup"));
    pressKey(f, "CboColorID(1)", Qt::Key_F3);
    EXPECT_EQ(entries(f, "CboColorID(1)"), QStringList({"NAV", "GRN"}));
    EXPECT_EQ(entries(f, "CboItemID(1)"), QStringList({"I-22", "I-3"}));
    // F3 on an item removes the item only: the last colour is saved without one.
    choose(f, "CboItemID(1)", 0);
    // Only the item list shrinks, so the positions shift: the colours are NAV, GRN and the items
    // just I-3. NAV now goes with I-3 and GRN with nothing, which is what the saved rows show
    // below.
    pressKey(f, "CboItemID(1)", Qt::Key_F3);
    EXPECT_EQ(entries(f, "CboItemID(1)"), QStringList({"I-3"}));

    type(f, "CboColorID(0)", "YEL");
    type(f, "CboItemID(0)", "I-9");
    pressKey(f, "CboItemID(0)", Qt::Key_Return);
    type(f, "TxtGroup", "G2");
    // The day differs from the clock's 10 February, so finding the rows under the 9th at the end
    // proves that the date box decides, not today.
    control<QDateTimeEdit>(f, "TxtDate")->setDate(QDate(2026, 2, 9));
    click(f, "Command1");
    EXPECT_TRUE(f->isUnloaded());
    // Sorted by colour the rows are GRN, NAV, YEL. Group 1 saved under M02 and group 0 under M01,
    // so the group index picks the machine in the order of the ids.
    const db::Result r =
        db().query("SELECT MesinID, ColorID, InventoryItemID, grp FROM LotLeft ORDER BY ColorID");
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0, 1).toString(), "GRN");
    EXPECT_EQ(r.at(0, 2).toString(), "") << "the colour whose item was removed";
    EXPECT_EQ(r.at(1, 0).toString(), "M02");
    EXPECT_EQ(r.at(1, 2).toString(), "I-3");
    EXPECT_EQ(r.at(2, 0).toString(), "M01");
    EXPECT_EQ(r.at(2, 3).toString(), "G2");
    EXPECT_EQ(lotsLeftOn(db(), QDate(2026, 2, 9)).size(), 3u);
}

TEST_F(LotWindows, ViewModeShowsTheDayOnceAndSavesNothing) {
    // Three lots on the viewed day and one on the day before. OLD must not show up in group 0, and
    // M03 fills group 2.
    saveLotsLeft(db(), {{"M01", "RED", "I1"}, {"M03", "BLU", "I2"}, {"M03", "GRN", "I3"}}, "G1",
                 QDate(2026, 2, 9));
    saveLotsLeft(db(), {{"M01", "OLD", "I0"}}, "G1", QDate(2026, 2, 8));
    platform::Form* f = windows().form("FrmSlot");
    ASSERT_TRUE(f);
    // The mode and the day are set on the form before it opens, so that they are there when it
    // loads its entries.
    f->presetVariable("ViewLot", true);
    f->presetVariable("TglLot", QDate(2026, 2, 9));
    f = open("FrmSlot");
    // Activating the opened window must leave each lot listed once.
    f->activate();
    EXPECT_EQ(entries(f, "CboColorID(0)"), QStringList({"RED"}));
    EXPECT_EQ(entries(f, "CboColorID(2)"), QStringList({"BLU", "GRN"}));
    EXPECT_EQ(entries(f, "CboItemID(2)"), QStringList({"I2", "I3"}));
    EXPECT_FALSE(control(f, "Frame2")->isEnabled());
    // In view mode the button neither closes the window nor adds rows: the four saved above stay
    // four.
    click(f, "Command1");
    EXPECT_FALSE(f->isUnloaded());
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM LotLeft").toInt(), 4);
}

// A colour of its column's twenty characters shows whole in every group, the
// window fits the screen, and the captions still run 1 to 21 across it.
TEST_F(LotWindows, ATwentyCharacterColourShowsWholeAndTheGroupsReadInOrder) {
    const QString colour = QStringLiteral("WWHDR-2207-BLUE-NAVY");
    ASSERT_EQ(colour.size(), 20);
    saveLotsLeft(db(), {{"M01", colour, "I1"}, {"M03", colour, "I2"}}, "G1", QDate(2026, 2, 9));
    platform::Form* f = windows().form("FrmSlot");
    ASSERT_TRUE(f);
    f->presetVariable("ViewLot", true);
    f->presetVariable("TglLot", QDate(2026, 2, 9));
    f = open("FrmSlot");
    // Qt settles a window's layout when it is shown, so the positions are measured only after
    // this.
    showOnScreen(f);
    // M01 and M03 are the first and third machine, so groups 0 and 2 hold the colour; entry 0 is
    // made current in both to have it displayed.
    for (const char* group : {"CboColorID(0)", "CboColorID(2)"})
        control<QComboBox>(f, group)->setCurrentIndex(0);
    EXPECT_EQ(text(f, "CboColorID(2)"), colour);
    // The faults are compared as text, so a failure prints each of them instead of a bare count.
    EXPECT_EQ(testsupport::windowFaults(*f).join('\n').toStdString(), "");
    // Each caption after the one before it: beside it, clear of its boxes, or on a line below.
    QHash<QString, QRect> groups; // caption -> where its colour box stands in the window
    // Keyed by caption because the control index does not give the reading order.
    for (int i = 0; i < FrmSlot::kGroups; ++i) {
        const QWidget* colourBox = control(f, QStringLiteral("CboColorID(%1)").arg(i));
        // A widget's own position is relative to its parent; mapping to the window gives all the
        // boxes one origin, so they can be compared.
        groups[text(f, QStringLiteral("Label1(%1)").arg(i))] =
            QRect(colourBox->mapTo(f, QPoint(0, 0)), colourBox->size());
    }
    for (int n = 2; n <= FrmSlot::kGroups; ++n) {
        const QRect before = groups[QStringLiteral("MESIN %1").arg(n - 1)];
        const QRect here = groups[QStringLiteral("MESIN %1").arg(n)];
        // QRect::right() is the last column inside the box: a box at 10 with width 50 ends at 59,
        // so the next may start at 60. A caption on a lower line may stand at any left position.
        EXPECT_TRUE((here.top() == before.top() && here.left() > before.right()) ||
                    here.top() > before.bottom())
            << "MESIN " << n;
    }
}

TEST_F(LotWindows, TheInventoryWindowOpensBoth) {
    QStringList opened;
    // Both handlers are registered before the clicks, and the shared list records which window was
    // shown and in what order.
    windows().onShow("FrmLot", [&](platform::Form& f) { opened << f.windowTitle(); });
    windows().onShow("FrmSlot", [&](platform::Form& f) {
        opened << QStringLiteral("slot %1").arg(f.property("ViewLot").toBool());
    });
    auto* inv = open("FrmUpdateInv");
    click(inv, "CmdLotCard");
    click(inv, "CmdLotLeft");
    // The 0 is ViewLot as false: opened from the inventory window, the lot-left window is for
    // entry, not for viewing.
    EXPECT_EQ(opened, QStringList({"Form1", "slot 0"}));
}

// Two clerks on one database, each with the lot-card window on a connection of its own.
class LotClerks : public testsupport::TwoClerksTest {
protected:
    // Both clerks get the same user and time, so only the order of their actions sets them apart.
    // The card A12 inserted here is the one the Edit test works on; the test with cases replaces
    // it for each case.
    LotClerks() {
        for (auto* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
            signInAs(*c, "pc1", "PC", "1");
        }
        db().exec("INSERT INTO Mesin (MesinID) VALUES ('M01'), ('M02')");
        db().exec("INSERT INTO LOT (LotID, MesinID, Color, Amount) VALUES ('A12', 'M01', 'RED', '5')");
    }
    // A column name cannot be bound as a value, so it is put into the statement and must come from
    // a literal in the test. With the card gone the result is an empty string.
    QString stored(const char* column) {
        return db()
            .value(QStringLiteral("SELECT %1 FROM LOT WHERE LotID = 'A12'").arg(QLatin1String(column)))
            .toString();
    }
};

TEST_F(LotClerks, ACardSaveOrDeleteNeverWritesOverAnotherClerksChange) {
    struct Case {
        const char* what;
        // Runs after A's window has read the card and before A presses the button.
        std::function<void(QObject* b)> byB;
        const char* byA; // the button A presses after changing the colour (or none)
        const char* expected;
        // Empty when the card is gone, which matches what stored() returns for a missing row.
        QString colour; // stored afterwards
    } cases[] = {
        {"both change the colour",
         [](QObject* b) {
             click(b, "CmdEdit");
             type(b, "TxtColor", "BLUE");
             click(b, "CmdSave");
         },
         "CmdSave",
         "Another user changed lot card A12 meanwhile: nothing was saved. The window now shows it as "
         "it is stored.",
         "BLUE"},
        {"B changes the amount, A the colour",
         [](QObject* b) {
             // B touches a field A leaves alone, and A's save is still refused: the two changes
             // are not merged. Stored afterwards are B's amount 7 and the old colour RED.
             click(b, "CmdEdit");
             type(b, "TxtAmount", "7");
             click(b, "CmdSave");
         },
         "CmdSave",
         "Another user changed lot card A12 meanwhile: nothing was saved. The window now shows it as "
         "it is stored.",
         "RED"},
        {"B deletes the card",
         [this](QObject* b) {
             // The question appears on B's side, so the answer is queued with B's ui and not with
             // A's.
             clerkB().ui().expectMessage(platform::Answer::Yes);
             click(b, "CmdDelete");
         },
         "CmdSave",
         "Another user removed lot card A12 meanwhile: nothing was saved.",
         {}},
        {"B changes the card A deletes",
         [](QObject* b) {
             // A never enters the edit state in this case: the delete is pressed on a window still
             // showing RED, and is refused even though A answers Yes.
             click(b, "CmdEdit");
             type(b, "TxtColor", "BLUE");
             click(b, "CmdSave");
         },
         "CmdDelete",
         "Another user changed lot card A12 meanwhile: nothing was saved. The window now shows it as "
         "it is stored.",
         "BLUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case may change or remove the card, so each one starts from the same row: RED, amount
        // 5.
        db().exec("DELETE FROM LOT");
        db().exec("INSERT INTO LOT (LotID, MesinID, Color, Amount) VALUES ('A12', 'M01', 'RED', '5')");
        auto* a = open<FrmLot>("FrmLot");
        auto* b = open<FrmLot>(clerkB(), "FrmLot");
        // A must press Edit before B acts, because Edit reads the stored card again. Pressed
        // afterwards, it would start from B's version and the save would go through.
        if (QLatin1String(c.byA) == QLatin1String("CmdSave")) {
            click(a, "CmdEdit");
            type(a, "TxtColor", "GREEN");
        }
        c.byB(b);
        // Read after B's change and before A's click, so it holds 5, 7 or nothing depending on the
        // case, and A's attempt must leave it as it is.
        const QString amount = stored("Amount");
        // Save asks nothing, so an answer is queued for Delete only.
        if (QLatin1String(c.byA) == QLatin1String("CmdDelete")) ui().expectMessage(platform::Answer::Yes);
        click(a, c.byA);
        // The refusal is the latest box, also after the delete question.
        EXPECT_EQ(lastBox().text, c.expected);
        EXPECT_EQ(stored("Color"), c.colour);
        EXPECT_EQ(stored("Amount"), amount) << "nothing of A's is written";
        EXPECT_TRUE(a->browsing());
        EXPECT_EQ(text(a, "TxtColor"), c.colour) << "A's window shows the card as it is stored";
        EXPECT_EQ(control<QTableWidget>(a, "DataGrid1")->rowCount(), c.colour.isEmpty() ? 0 : 1);
        // Closing both windows and dropping the recorded boxes keeps this case's state and
        // messages out of the next.
        a->unloadForm();
        b->unloadForm();
        ui().clearBoxes();
    }
}

// Edit starts from the card as stored now: another clerk's save while the
// window stood open is shown at Edit and the save on it goes through; a card
// removed meanwhile is told at Edit.
TEST_F(LotClerks, AnEditStartsFromTheCardAsStoredNow) {
    // Both windows open while the amount is 5, so A's copy is out of date once B has saved 7.
    auto* a = open<FrmLot>("FrmLot");
    auto* b = open<FrmLot>(clerkB(), "FrmLot");
    click(b, "CmdEdit");
    type(b, "TxtAmount", "7");
    click(b, "CmdSave");

    click(a, "CmdEdit");
    EXPECT_EQ(text(a, "TxtAmount"), "7");
    type(a, "TxtColor", "GREEN");
    // The save is accepted because it builds on the card with amount 7, so GREEN and 7 end up
    // stored together.
    click(a, "CmdSave");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(stored("Color"), "GREEN");
    EXPECT_EQ(stored("Amount"), "7");

    db().exec("DELETE FROM LOT");
    // Edit finds no row for A12, so the window stays in browsing and the card leaves the grid.
    click(a, "CmdEdit");
    EXPECT_EQ(lastBox().text, "Another user removed lot card A12 meanwhile: nothing was saved.");
    EXPECT_TRUE(a->browsing());
    EXPECT_EQ(control<QTableWidget>(a, "DataGrid1")->rowCount(), 0);
}

} // namespace
