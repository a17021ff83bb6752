// The Tab key in the windows: it leaves an empty date box, goes along a line
// and down the boxes in reading order, and a new purchase order can be
// written from its first box to its save by Tab alone. And the Tab walk of the
// window walks finds what it is meant to find.
#include "AppTest.h"
#include "PurchaseFixture.h"
#include "TabWalk.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

using namespace testsupport;

namespace {

// Presses Tab (Shift+Tab when back) in the window as a keyboard does: the
// release lands where the press took the focus.
void pressTab(QWidget* window, bool back = false) {
    const Qt::Key key = back ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = back ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::keyPress(window->focusWidget(), key, mods);
    if (QWidget* to = window->focusWidget()) QTest::keyRelease(to, key, mods);
}

// The controls the focus is in after each of `presses` presses.
std::string tabs(QWidget* window, int presses, bool back = false) {
    QStringList out;
    for (int i = 0; i < presses; ++i) {
        pressTab(window, back);
        out << focusedControl(window);
    }
    return out.join(", ").toStdString();
}

class TabKeys : public AppTest {
protected:
    TabKeys() {
        purchasetest::seed(db());
        clock().setNow(QDateTime(purchasetest::kToday, QTime(10, 0)));
    }
    platform::Form* shown(const QString& name) {
        windows().showModeless(name);
        platform::Form* f = windows().existing(name);
        if (f) showOnScreen(f);
        return f;
    }
};

// The date boxes a window may leave empty: Tab and Shift+Tab leave them at
// once while empty, as they leave any box.
TEST_F(TabKeys, AnEmptyDateBoxHandsTabOn) {
    signInAs("PURWANTO", "purchasing", "11");
    // The purchase order as the clerk meets it: Order ID, its button, the
    // supplier and its button, the currency, the empty order date, then the
    // requested date (today: day, month and year) and on.
    platform::Form* po = shown("FrmPurchaseOrder");
    ASSERT_TRUE(po);
    ASSERT_TRUE(tabInto(po, "TxtOrderID"));
    ASSERT_EQ(control<QDateTimeEdit>(po, "TxtOrderDate")->text(), " ");
    EXPECT_EQ(tabs(po, 8), "CmdBrowseOrder, TxtSupplier, CmdBrowseSupp, TxtCurrency, TxtOrderDate, "
                           "ShippDate, ShippDate, ShippDate");
    EXPECT_EQ(tabs(po, 1), "Combo1");
    EXPECT_EQ(tabs(po, 5, true), "ShippDate, ShippDate, ShippDate, TxtOrderDate, TxtCurrency");
    po->forceUnload();

    // The sales order and the planning window make their date boxes the same way.
    struct Case {
        const char* window;
        const char* user;
        const char* division;
        const char* level;
        const char* box;
    } cases[] = {{"FrmSOrderItem", "ANTON", "sales", "12", "TxtOrderDate"},
                 {"FrmProdctionControl", "BUDI", "PC", "1", "TxtSchedStart"},
                 {"FrmProdctionControl", "BUDI", "PC", "1", "TxtSchedComp"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box);
        signInAs(c.user, c.division, c.level);
        platform::Form* f = shown(QLatin1String(c.window));
        ASSERT_TRUE(f);
        auto* box = control<QDateTimeEdit>(f, QLatin1String(c.box));
        box->setDateTime(box->minimumDateTime());
        ASSERT_EQ(box->text(), " ");
        ASSERT_TRUE(tabInto(f, QLatin1String(c.box)));
        pressTab(f);
        EXPECT_NE(focusedControl(f).toStdString(), c.box) << "Tab stays in the empty box";
        pressTab(f, true);
        EXPECT_EQ(focusedControl(f).toStdString(), c.box);
        pressTab(f, true);
        EXPECT_NE(focusedControl(f).toStdString(), c.box) << "Shift+Tab stays in the empty box";
        f->forceUnload();
    }
}

// Along the command row of the planning window as the buttons stand: Browse,
// Update, Cancel WE, Cancel.
TEST_F(TabKeys, ThePlanningWindowsButtonsTakeTabLeftToRight) {
    signInAs("BUDI", "PC", "1");
    platform::Form* f = shown("FrmProdctionControl");
    ASSERT_TRUE(f);
    ASSERT_TRUE(tabInto(f, "CmdDetail"));
    EXPECT_EQ(tabs(f, 3), "CmdUpdate, CmdLotOut, CmdCancel");
    EXPECT_EQ(tabs(f, 3, true), "CmdLotOut, CmdUpdate, CmdDetail");
}

// The product master being edited: down the left column of boxes, down the
// right one, then the record buttons, and the clock box at the foot last.
TEST_F(TabKeys, TheProductMasterInEditTakesTabDownItsColumnsThenItsButtons) {
    signInAs("ANTON", "sales", "12");
    db().exec(
        "INSERT INTO SProduct (ProductID, Type, Name, Quantity) VALUES ('10535550', 1, 'SPUN 20/2', 0)");
    platform::Form* f = shown("FrmSProduct");
    ASSERT_TRUE(f);
    click(f, "CmdEdit");
    const TabWalk walk = walkByTab(*f);
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join('\n').toStdString();
    ASSERT_FALSE(walk.forward.isEmpty());
    EXPECT_EQ(
        walk.forward.join(", ").toStdString(),
        "TxtName, cmdName, TxtComment, CmdBrwGrp, CmdBrwJns, TxtPanjang, TxtBeratChis, TxtBerat, TxtConID, "
        "TxtColour, CmbWarna, TxtQuantity, TxtStatus, TxtSavetyStock, TxtBoxK, TxtBoxB, TxtLblCol, "
        "CmdFirst, CmdPrev, CmdNext, CmdLast, CmdSave, CmdCancel, Txt_DateTime");
}

// A new purchase order, written by the keyboard alone: a box is filled, Tab
// goes on, and Enter on DETAIL saves the order.
TEST_F(TabKeys, ANewPurchaseOrderIsWrittenToItsSaveByTabAlone) {
    signInAs("PURWANTO", "purchasing", "11");
    platform::Form* f = shown("FrmPurchaseOrder");
    ASSERT_TRUE(f);
    const QString id = text(f, "TxtOrderID");
    ASSERT_TRUE(tabInto(f, "TxtOrderID"));
    // Tab until the control, at most `presses` times; then type into it.
    auto tabTo = [&](const char* name, const QString& typed = {}) {
        for (int i = 0; i < 4 && focusedControl(f) != QLatin1String(name); ++i)
            pressTab(f);
        EXPECT_EQ(focusedControl(f).toStdString(), name);
        if (!typed.isEmpty()) QTest::keyClicks(f->focusWidget(), typed);
    };
    tabTo("TxtSupplier", purchasetest::kSupp);
    tabTo("TxtCurrency", "1");
    tabTo("TxtOrderDate");
    tabTo("Combo1", "PUR");
    tabTo("TxtPay", "30");
    tabTo("CmdDetail");
    QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    EXPECT_EQ(
        db().value("SELECT COUNT(*) FROM Purchase WHERE OrderID = ? AND SuppID = ? AND DivisiCode = 'PUR'",
                   {id, purchasetest::kSupp})
            .toInt(),
        1)
        << messages().join('\n').toStdString();
}

// The walk itself, on small windows made here.

// A box that sends Tab or Shift+Tab elsewhere than the window's order.
class Steering : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    QWidget* onTab = nullptr;
    QWidget* onShiftTab = nullptr;

protected:
    bool focusNextPrevChild(bool next) override {
        if (QWidget* to = next ? onTab : onShiftTab) {
            to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        return QLineEdit::focusNextPrevChild(next);
    }
};

struct Built {
    const char* what;
    std::function<void(QDialog&)> build;
    const char* fault; // what the walk says; empty: nothing
};

TEST(TabWalkCheck, ReportsTrapsJumpsAndUnreachedControlsOnly) {
    auto box = [](QDialog& d, const char* name) {
        auto* e = new QLineEdit(&d);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    const Built cases[] = {
        {"three boxes down a column",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             for (const char* n : {"A", "B", "C"})
                 l->addWidget(box(d, n));
         },
         ""},
        {"a filled date box: Tab goes through its day, month and year",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             l->addWidget(box(d, "A"));
             auto* date = new QDateTimeEdit(QDateTime(QDate(2026, 1, 15), QTime(0, 0)), &d);
             date->setObjectName("Date");
             date->setDisplayFormat("dd/MM/yyyy");
             l->addWidget(date);
             l->addWidget(box(d, "C"));
         },
         ""},
        {"made bottom up",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             QLineEdit* c = box(d, "C");
             QLineEdit* b = box(d, "B");
             QLineEdit* a = box(d, "A");
             for (QWidget* w : {a, b, c})
                 l->addWidget(w);
         },
         "Tab jumps back from"},
        {"the right one of a line made first",
         [&](QDialog& d) {
             auto* l = new QGridLayout(&d);
             QLineEdit* right = box(d, "Right");
             l->addWidget(box(d, "Left"), 0, 0);
             l->addWidget(right, 0, 1);
         },
         "Tab jumps back from Right to Left"},
        {"an empty date box that keeps Tab",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             l->addWidget(box(d, "A"));
             auto* date = new QDateTimeEdit(&d);
             date->setObjectName("Date");
             date->setDisplayFormat("dd/MM/yyyy");
             date->setMinimumDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
             date->setSpecialValueText(" ");
             date->setDateTime(date->minimumDateTime());
             l->addWidget(date);
             l->addWidget(box(d, "C"));
         },
         "Date keeps Tab"},
        {"a box Tab goes past",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             auto* a = new Steering(&d);
             a->setObjectName("A");
             l->addWidget(a);
             l->addWidget(box(d, "B"));
             QLineEdit* c = box(d, "C");
             l->addWidget(c);
             a->onTab = c;
         },
         "Tab never reaches B"},
        {"Shift+Tab that does not retrace the walk",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             QLineEdit* a = box(d, "A");
             l->addWidget(a);
             l->addWidget(box(d, "B"));
             auto* c = new Steering(&d);
             c->setObjectName("C");
             l->addWidget(c);
             l->addWidget(box(d, "D"));
             c->onShiftTab = a;
         },
         "Shift+Tab goes A, D, C, not A, D, C, B"},
        {"a memo that takes Tab as a character",
         [&](QDialog& d) {
             auto* l = new QVBoxLayout(&d);
             l->addWidget(box(d, "A"));
             auto* memo = new QPlainTextEdit(&d);
             memo->setObjectName("Memo");
             l->addWidget(memo);
             l->addWidget(box(d, "C"));
         },
         "Memo keeps Tab"},
    };
    for (const Built& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog d;
        d.setObjectName("Built");
        c.build(d);
        d.show();
        QCoreApplication::processEvents();
        const TabWalk walk = walkByTab(d);
        if (!*c.fault) {
            EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join('\n').toStdString();
            EXPECT_EQ(walk.forward.size(), 3);
            EXPECT_EQ(walk.backward.size(), 3);
        } else {
            EXPECT_FALSE(walk.faults.filter(QLatin1String(c.fault)).isEmpty())
                << "said: " << walk.faults.join('\n').toStdString();
        }
    }
}

} // namespace
