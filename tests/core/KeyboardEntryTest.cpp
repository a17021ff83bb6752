// A clerk who works by the keyboard alone: a whole new purchase order and a
// whole new sales order, typed from the first box to the save with a date typed
// into each date box, are saved as typed; and the checks of leaving a box run
// when the clerk leaves it for another control of the window, never on a popup
// menu, another window or the window closing. The calendar of an empty date
// box opens at today.
#include "AppTest.h"
#include "Gestures.h"
#include "PurchaseFixture.h"
#include "SalesFixture.h"
#include "TabWalk.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace testsupport;

namespace {

// The press goes to the control that has the focus and may move the focus, so the release goes to
// whichever control holds it afterwards, as it would on a real keyboard. The window must have a
// focused control before the call; after the press there may be none, and then no release is sent.
void pressTab(QWidget* window) {
    QTest::keyPress(window->focusWidget(), Qt::Key_Tab);
    if (QWidget* to = window->focusWidget()) QTest::keyRelease(to, Qt::Key_Tab);
}

// Tab on to the control (at most a few presses), then type into it.
void tabTo(QWidget* window, const char* name, const QString& typed = {}) {
    // The name is tested before each press, so a control that already has the focus gets no Tab,
    // and a control more than six stops away fails the assertion below.
    for (int i = 0; i < 6 && focusedControl(window) != QLatin1String(name); ++i)
        pressTab(window);
    // A failed ASSERT returns from this helper only: the calling test goes on, and its later keys
    // go to whatever control has the focus.
    ASSERT_EQ(focusedControl(window).toStdString(), name);
    if (!typed.isEmpty()) QTest::keyClicks(window->focusWidget(), typed);
}

// A date box that holds a date: the clerk selects it all, deletes it and types another.
void retypeDate(QWidget* window, const QString& typed) {
    // Works on the focused control, so the caller must first have moved to the date box with
    // tabTo. The digits may come without separators: "05012027" is read day first as 05/01/2027.
    QTest::keyClick(window->focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window->focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(window->focusWidget(), typed);
}

class KeyboardEntry : public AppTest {
protected:
    // Opens the window by name and then looks it up, since the lookup may give null. Callers
    // assert the result before they use it.
    platform::Form* shown(const QString& name) {
        windows().showModeless(name);
        platform::Form* f = windows().existing(name);
        if (f) showOnScreen(f);
        return f;
    }
};

// The calendar of an empty date box opens at today's month, not at the least
// date that stands for the blank.
TEST_F(KeyboardEntry, AnEmptyDateBoxsCalendarOpensAtToday) {
    salestest::seed(db());
    purchasetest::seed(db());
    // The day is fixed so that the expected page of the calendar is known: 1 December 2026 must
    // give year 2026 and month 12 below.
    clock().setNow(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    const struct {
        const char* window;
        const char* user;
        const char* division;
        const char* level;
        const char* box;
    } boxes[] = {
        {"FrmPurchaseOrder", "PURWANTO", "purchasing", "11", "TxtOrderDate"},
        {"FrmPurchaseOrder", "PURWANTO", "purchasing", "11", "ShippDate"},
        {"FrmSOrderItem", "sales1", "sales", "6", "TxtOrderDate"},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(std::string(b.window) + " " + b.box);
        signInAs(b.user, b.division, b.level);
        platform::Form* f = shown(QLatin1String(b.window));
        ASSERT_TRUE(f);
        auto* d = control<QDateTimeEdit>(f, QLatin1String(b.box));
        // The least date is the box's blank, so this empties the box whatever date the window
        // opened with.
        d->setDateTime(d->minimumDateTime());
        // Six pixels in from the right edge at half height is where the box has its drop-down
        // button; a click further left would land in the text and open no calendar.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 6, d->height() / 2));
        QCalendarWidget* calendar = d->calendarWidget();
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 12);
        // The calendar sits in a popup window of its own, so that window is hidden, not just the
        // calendar in it, before the form under it is unloaded.
        calendar->window()->hide();
        EXPECT_EQ(d->dateTime(), d->minimumDateTime()) << "opening the calendar picks no day";
        f->forceUnload();
        // Carries out the pending deletions now, as no event loop does it between two rounds. The
        // first two rows open the same window, and the second must not meet the first one's
        // remains.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(KeyboardEntry, ANewPurchaseOrderIsSavedAsTypedWithItsTypedDates) {
    purchasetest::seed(db());
    clock().setNow(QDateTime(purchasetest::kToday, QTime(10, 0)));
    signInAs("PURWANTO", "purchasing", "11");
    platform::Form* f = shown("FrmPurchaseOrder");
    ASSERT_TRUE(f);
    // The order number is read before anything is typed, as it is the key by which the saved row
    // is found afterwards.
    const QString id = text(f, "TxtOrderID");
    ASSERT_TRUE(tabInto(f, "TxtOrderID"));
    tabTo(f, "TxtSupplier", purchasetest::kSupp);
    tabTo(f, "TxtCurrency", "1");
    tabTo(f, "TxtOrderDate", "04/12/2026");
    // No text is passed here because this box already holds a date, which retypeDate has to clear
    // first.
    tabTo(f, "ShippDate");
    retypeDate(f, "05012027");
    tabTo(f, "Combo1", "PUR");
    tabTo(f, "TxtPay", "30");
    tabTo(f, "Check1");
    // Space ticks the focused check box; the saved Immediate of 1 shows that it took.
    QTest::keyClick(f->focusWidget(), Qt::Key_Space);
    tabTo(f, "CmdDetail");
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    const db::Result r = db().query(
        "SELECT SuppID, Kurs, OrderDate, ShipDate, DivisiCode, PayInDays, Immediate FROM Purchase WHERE "
        "OrderID = ?",
        {id});
    ASSERT_EQ(r.size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(r.at(0, 0).toString(), purchasetest::kSupp);
    EXPECT_EQ(r.at(0, 1).toString(), "1");
    EXPECT_EQ(r.at(0, 2).toDateTime().date(), QDate(2026, 12, 4));
    // Typed as 05012027, so this also proves the day-first order: 5 January, not 1 May.
    EXPECT_EQ(r.at(0, 3).toDateTime().date(), QDate(2027, 1, 5));
    EXPECT_EQ(r.at(0, 4).toString(), "PUR");
    EXPECT_EQ(r.at(0, 5).toInt(), 30);
    EXPECT_EQ(r.at(0, 6).toInt(), 1);
    // The window shows what was saved.
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtOrderDate")->text(), "04/12/2026");
    EXPECT_EQ(control<QDateTimeEdit>(f, "ShippDate")->text(), "05/01/2027");
}

TEST_F(KeyboardEntry, ANewSalesOrderIsSavedAsTypedWithItsTypedDates) {
    salestest::seed(db());
    clock().setNow(salestest::kNow);
    signInAs("sales1", "sales", "6");
    // The handler must be in place before Alt+A opens the editor further down. An ASSERT that
    // fails inside it leaves only the handler, and the test itself runs on.
    windows().onShow("FrmSOrderItemDetails", [this](platform::Form& e) {
        showOnScreen(&e);
        ASSERT_TRUE(tabInto(&e, "TxtProductID"));
        QTest::keyClicks(e.focusWidget(), salestest::kProdA);
        tabTo(&e, "TxtQuantity", "120");
        // The delivery date holds today: typed into its day, month and year, which
        // the box goes through as each is full.
        tabTo(&e, "TxtExtDelDate", "20022026");
        // OK unloads the editor, and an unloaded window is deleted.
        const QPointer<platform::Form> editor(&e);
        QTest::keyClick(e.focusWidget(), Qt::Key_O, Qt::AltModifier);
        // The pointer is tested first because it turns null when the editor is deleted; isHidden
        // is then never called on a window that is gone.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor || editor->isHidden(); }, 1000))
            << messages().join('\n').toStdString();
    });
    platform::Form* f = shown("FrmSOrderItem");
    ASSERT_TRUE(f);
    const QString id = text(f, "TxtOrderID");
    ASSERT_TRUE(tabInto(f, "TxtOrderID"));
    tabTo(f, "TxtPO", "PO-KEYS-1");
    tabTo(f, "TxtSupplier", salestest::kCust);
    tabTo(f, "TxtOrderDate");
    retypeDate(f, "04122026");
    tabTo(f, "TxtDivisi", "ATTN");
    tabTo(f, "CmdDetail");
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    QTest::keyClick(f->focusWidget(), Qt::Key_A, Qt::AltModifier);
    // Without this wait an editor that never opened would go unnoticed here, since the checks
    // inside the handler would simply not run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows().shownLog().contains("FrmSOrderItemDetails"); }, 1000));

    const db::Result h = db().query("SELECT PO, OrderDate, DivisiCode FROM SOrder WHERE OrderID = ?", {id});
    ASSERT_EQ(h.size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(h.at(0, 0).toString(), "PO-KEYS-1");
    EXPECT_EQ(h.at(0, 1).toDateTime().date(), QDate(2026, 12, 4));
    EXPECT_EQ(h.at(0, 2).toString(), "ATTN");
    const db::Result l = db().query(
        "SELECT ProductID, Quantity, EstDeliveryDate, CorespondingPoid FROM SOrderItem WHERE OrderID = ?",
        {id});
    ASSERT_EQ(l.size(), 1) << messages().join('\n').toStdString();
    EXPECT_EQ(l.at(0, 0).toString(), salestest::kProdA);
    EXPECT_EQ(l.at(0, 1).toDouble(), 120);
    EXPECT_EQ(l.at(0, 2).toDateTime().date(), QDate(2026, 2, 20));
    // The PO was typed into the order window only, never into the editor, so the line must have
    // taken it from its order.
    EXPECT_EQ(l.at(0, 3).toString(), "PO-KEYS-1");
}

// How the focus may leave a box, and whether the clerk has left it.
struct Away {
    const char* how;
    std::function<void(QWidget* window, QWidget* box)> act;
    // The result expected of the box's check after act has run: true if it must have run, false if
    // it must not.
    bool left;
};

const Away kAways[] = {
    {"Tab", [](QWidget* w, QWidget*) { pressTab(w); }, true},
    {"a click on another box",
     [](QWidget* w, QWidget* box) {
         // Takes the first plain text box that a click can focus. The line edit inside the tested
         // box is passed over because clicking it would not leave the box, and so are the inner
         // editors of date, spin and combo boxes.
         for (QLineEdit* e : w->findChildren<QLineEdit*>())
             if (e != box && !box->isAncestorOf(e) && e->isVisible() && e->isEnabled() &&
                 e->focusPolicy() & Qt::ClickFocus && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()) &&
                 !qobject_cast<QComboBox*>(e->parentWidget())) {
                 QTest::mouseClick(e, Qt::LeftButton);
                 return;
             }
         // Reported as a failure of its own, so that a window with no second box is not mistaken
         // for a check that failed to run.
         ADD_FAILURE() << "no other box";
     },
     true},
    {"a popup menu", [](QWidget* w, QWidget* box) { testsupport::popupMenuOver(*w, *box); }, false},
    {"another window", [](QWidget* w, QWidget*) { testsupport::anotherWindowAndBack(*w); }, false},
    {"the window closing", [](QWidget* w, QWidget*) { static_cast<platform::Form*>(w)->forceUnload(); },
     false},
};

// Every box of the program with a check of leaving, in its window: what the
// clerk types, and whether the check ran.
class LeavingBoxes : public KeyboardEntry {
public:
    using KeyboardEntry::click;
    using KeyboardEntry::control;
    using KeyboardEntry::messages;
    using KeyboardEntry::ui;
};

// Matches a whole message, not a part of one, among those gathered since the last clearBoxes.
bool told(LeavingBoxes& t, const char* text) {
    return t.messages().contains(QLatin1String(text));
}

TEST_F(LeavingBoxes, TheirChecksRunWhenTheClerkLeavesForAnotherControlOnly) {
    salestest::seed(db());
    purchasetest::seed(db());
    clock().setNow(salestest::kNow);
    // A PO another order carries.
    db().exec("INSERT INTO SOrder (OrderID, PO, OrderDate) VALUES ('SO/260101-001', 'PO-USED', ?)",
              {salestest::kNow});
    db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid) VALUES "
              "('SO/260101-001', ?, 5, 'PO-USED')",
              {salestest::kProdA});
    // Compares the box's date value and not its text, so digits that are typed but not yet taken
    // over do not count as the check having run. Box name and day are captured by value because
    // the returned function outlives this call.
    auto dateIs = [](const char* box, QDate day) {
        return [box, day](LeavingBoxes& t, platform::Form* f) {
            return t.control<QDateTimeEdit>(f, box)->date() == day;
        };
    };
    // Sets the least date, which stands for an empty box, so that the typed digits make a whole
    // new date instead of editing the one the window opened with.
    auto blank = [](const char* box) {
        return [box](LeavingBoxes& t, platform::Form* f) {
            auto* d = t.control<QDateTimeEdit>(f, box);
            d->setDateTime(d->minimumDateTime());
        };
    };
    auto nothing = [](LeavingBoxes&, platform::Form*) {};
    const struct {
        const char* window;
        const char* user;
        const char* division;
        const char* level;
        const char* box;
        std::function<void(LeavingBoxes&, platform::Form*)> before;
        const char* typed;
        // Asked twice in each round, after the typing and again after the leaving, so it must only
        // look and change nothing.
        std::function<bool(LeavingBoxes&, platform::Form*)> ran;
    } boxes[] = {
        {"FrmSOrderItem", "sales1", "sales", "6", "TxtPO", nothing, "PO-USED",
         [](LeavingBoxes& t, platform::Form*) { return told(t, "Po Number Is Already Exists"); }},
        {"FrmSOrderItemInvoice", "sales1", "sales", "6", "TxtPO", nothing, "PO-USED",
         [](LeavingBoxes& t, platform::Form*) { return told(t, "Po Number Is Already Exists"); }},
        {"FrmInvSPart", "admin", "admin", "0", "Text1",
         [](LeavingBoxes& t, platform::Form* f) {
             t.click(f, "CmdAdd");
             // Drops whatever the click on CmdAdd may have raised, so that only messages from the
             // typing and the leaving are judged.
             t.ui().clearBoxes();
         },
         "X", [](LeavingBoxes& t, platform::Form*) { return told(t, "Type Not Found"); }},
        {"FrmCekFastness", "lab", "lab", "11", "TxtRC", nothing, "1500",
         [](LeavingBoxes& t, platform::Form* f) {
             // Here the check shows itself by changing the text: as long as the box still reads
             // "1500" as typed, it has not run.
             return t.control<QLineEdit>(f, "TxtRC")->text() != "1500";
         }},
        {"FrmCekOil", "lab", "lab", "11", "TxtBB", nothing, "1500",
         [](LeavingBoxes& t, platform::Form* f) {
             return t.control<QLineEdit>(f, "TxtBB")->text() != "1500";
         }},
        {"FrmPurchaseOrder", "PURWANTO", "purchasing", "11", "TxtOrderDate", nothing, "04122026",
         dateIs("TxtOrderDate", QDate(2026, 12, 4))},
        {"FrmPurchaseOrder", "PURWANTO", "purchasing", "11", "ShippDate", blank("ShippDate"), "04122026",
         dateIs("ShippDate", QDate(2026, 12, 4))},
        {"FrmSOrderItem", "sales1", "sales", "6", "TxtOrderDate", blank("TxtOrderDate"), "04122026",
         dateIs("TxtOrderDate", QDate(2026, 12, 4))},
        {"FrmProdctionControl", "BUDI", "PC", "1", "TxtSchedStart", blank("TxtSchedStart"), "04122026",
         dateIs("TxtSchedStart", QDate(2026, 12, 4))},
    };
    // Nine boxes by five ways of leaving make 45 rounds, each with a newly opened window. The
    // check must have run in 18 of them, for Tab and the click, and not in the other 27.
    for (const auto& b : boxes)
        for (const Away& away : kAways) {
            SCOPED_TRACE(std::string(b.window) + " " + b.box + ", " + away.how);
            // Messages left from an earlier round would make told answer true before the box is
            // even left, and the "ran while typing" check would fail.
            ui().clearBoxes();
            signInAs(b.user, b.division, b.level);
            windows().showModeless(QLatin1String(b.window));
            platform::Form* f = windows().existing(QLatin1String(b.window));
            ASSERT_TRUE(f);
            showOnScreen(f);
            b.before(*this, f);
            QWidget* box = tabInto(f, QLatin1String(b.box));
            ASSERT_TRUE(box);
            QTest::keyClicks(f->focusWidget(), QLatin1String(b.typed));
            const bool before = b.ran(*this, f);
            EXPECT_FALSE(before) << "ran while typing";
            away.act(f, box);
            // After "the window closing" f is already unloaded, yet its controls are still read
            // here. That works only because the deferred deletions are carried out at the end of
            // the round, so keep that step last.
            EXPECT_EQ(b.ran(*this, f), away.left) << messages().join('\n').toStdString();
            // One way of leaving has already unloaded the window, so it is not unloaded a second
            // time.
            if (!f->isUnloaded()) f->forceUnload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

} // namespace
