// A date box the program may leave empty takes a date typed by the keyboard,
// keeps what it shows, and refuses a date that cannot be at the box. A date
// set another way (the calendar, the program) replaces the typed text; a read
// settles it, whatever control the read comes from.
#include "controls/DateBox.h"
#include "Gestures.h"
#include "platform/Clock.h"
#include "platform/Guard.h"
#include "platform/Ui.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QDateTime kNone(QDate(1900, 1, 1), QTime(0, 0));

TEST(TypedDate, ReadsDayMonthAndYearWithOrWithoutSeparators) {
    const struct {
        const char* typed;
        QDate date; // invalid: no date
    } cases[] = {
        {"04/12/2026", QDate(2026, 12, 4)},
        {"04122026", QDate(2026, 12, 4)},
        {"4/12/2026", QDate(2026, 12, 4)},
        {"04-12-2026", QDate(2026, 12, 4)},
        {"04.12.2026", QDate(2026, 12, 4)},
        {"29/02/2028", QDate(2028, 2, 29)},
        {"31/02/2026", {}},
        {"29022026", {}},
        {"00/12/2026", {}},
        {"04/13/2026", {}},
        {"04/12/26", {}},
        {"041226", {}},
        {"0412202", {}},
        {"04/12/20266", {}},
        {"", {}},
        {"04//2026", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QDate> d = controls::typedDate(QLatin1String(c.typed));
        EXPECT_EQ(d.value_or(QDate()), c.date);
    }
}

// A window with a box before, the date box, a box after, a button with an access
// key and a tool button that takes no focus; the clock stands in December 2026.
class DateBox : public ::testing::Test {
protected:
    DateBox() {
        platform::setActionErrorUi(&ui);
        ui.onUnexpected = [](const QString& text) {
            ADD_FAILURE() << "unexpected box: " << text.toStdString();
        };
        auto* l = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName("Before");
        date = controls::blankableDate(&window, "Date", kNone, clock);
        date->setDateTime(kNone);
        after = new QLineEdit(&window);
        after->setObjectName("After");
        save = new QPushButton("&Save", &window);
        save->setObjectName("Save");
        print = new QToolButton(&window);
        print->setText("Print");
        print->setFocusPolicy(Qt::NoFocus);
        for (QWidget* w :
             {static_cast<QWidget*>(before), static_cast<QWidget*>(date), static_cast<QWidget*>(after),
              static_cast<QWidget*>(save), static_cast<QWidget*>(print)})
            l->addWidget(w);
        QObject::connect(save, &QPushButton::clicked, [this] { saved << date->dateTime(); });
        platform::connectGuarded(print, &QToolButton::clicked, &window,
                                 [this] { read << controls::dateOf(*date); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    ~DateBox() override { platform::setActionErrorUi(nullptr); }

    QWidget* focus() const { return QApplication::focusWidget(); }
    bool inDate() const { return focus() == date || (focus() && date->isAncestorOf(focus())); }
    QString shown() const { return date->findChild<QLineEdit*>()->text(); }
    void tab(bool back = false) {
        const Qt::Key k = back ? Qt::Key_Backtab : Qt::Key_Tab;
        QTest::keyPress(focus(), k, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (focus()) QTest::keyRelease(focus(), k, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    // Tab from the box before into the date box, and type.
    void typeIntoDate(const QString& typed) {
        before->setFocus(Qt::TabFocusReason);
        tab();
        ASSERT_TRUE(inDate());
        QTest::keyClicks(focus(), typed);
    }
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : ui.boxes())
            out << b.text;
        return out;
    }

    // The calendar of the date box, opened by a click on its arrow.
    QCalendarWidget* openCalendar() {
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        QCalendarWidget* c = date->calendarWidget();
        EXPECT_TRUE(c->isVisible());
        return c;
    }
    // Picks the day of the month the calendar shows, by a click on it.
    static void clickDay(QCalendarWidget* c, int day) {
        auto* view = c->findChild<QTableView*>();
        ASSERT_TRUE(view);
        const QAbstractItemModel* m = view->model();
        // Past the row of weekday names and the column of week numbers; the first
        // such day is this month's, the days of the months around it come before
        // (the last of the month before) and after.
        const int firstRow = c->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
        const int firstColumn = c->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
        bool seenFirst = false;
        for (int r = firstRow; r < m->rowCount(); ++r)
            for (int col = firstColumn; col < m->columnCount(); ++col) {
                const int shown = m->index(r, col).data().toInt();
                seenFirst = seenFirst || shown == 1;
                if (seenFirst && shown == day) {
                    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                      view->visualRect(m->index(r, col)).center());
                    return;
                }
            }
        FAIL() << "no day " << day << " in the calendar";
    }

    platform::ScriptedUi ui;
    platform::ScriptedClock clock{QDateTime(QDate(2026, 12, 1), QTime(9, 0))};
    QDialog window;
    QLineEdit* before = nullptr;
    QDateTimeEdit* date = nullptr;
    QLineEdit* after = nullptr;
    QPushButton* save = nullptr;
    QToolButton* print = nullptr;
    QList<QDateTime> saved;
    QList<QDate> read;
};

TEST_F(DateBox, ShowsTheDateAsTypedAndTabKeepsItAndMovesOn) {
    for (const char* typed : {"04/12/2026", "04122026", "4-12-2026"}) {
        SCOPED_TRACE(typed);
        date->setDateTime(kNone);
        typeIntoDate(QLatin1String(typed));
        EXPECT_EQ(shown(), QLatin1String(typed));
        EXPECT_TRUE(controls::showsBlank(*date)) << "no date before the box is left";
        tab();
        EXPECT_EQ(focus(), after);
        EXPECT_EQ(date->dateTime(), QDateTime(QDate(2026, 12, 4), QTime(0, 0)));
        EXPECT_EQ(shown(), "04/12/2026");
        // Nothing lands in the next box.
        EXPECT_EQ(after->text(), "");
    }
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
}

TEST_F(DateBox, ADateThatCannotBeIsRefusedAtTheBoxAndTheFocusStays) {
    for (const char* typed : {"31/02/2026", "0412202", "04/12/26", "01/01/1900"}) {
        SCOPED_TRACE(typed);
        ui.clearBoxes();
        date->setDateTime(kNone);
        typeIntoDate(QLatin1String(typed));
        tab();
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_TRUE(ui.boxes()[0].text.contains(QLatin1String(typed))) << ui.boxes()[0].text.toStdString();
        EXPECT_TRUE(inDate());
        EXPECT_TRUE(controls::showsBlank(*date));
        EXPECT_EQ(shown(), QLatin1String(typed));
        // Mended in place: Backspace takes the typed characters back.
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(focus(), Qt::Key_Backspace);
        EXPECT_EQ(shown(), " ");
        QTest::keyClicks(focus(), "28/02/2026");
        tab();
        EXPECT_EQ(focus(), after);
        EXPECT_EQ(date->date(), QDate(2026, 2, 28));
        EXPECT_EQ(ui.boxes().size(), 1u);
    }
}

// Leaving for another control of the window, Enter, or an access key settle the
// typed date; a popup menu or another window leave it as typed.
TEST_F(DateBox, TheTypedDateIsSettledOnlyWhenTheBoxIsLeftOrEnterOrAnAccessKey) {
    const struct {
        const char* how;
        std::function<void()> act;
        bool settled;
        bool stays; // the focus stays in the box
    } cases[] = {
        {"click on another box", [&] { QTest::mouseClick(after, Qt::LeftButton); }, true, false},
        {"Enter", [&] { QTest::keyClick(focus(), Qt::Key_Return); }, true, true},
        {"Alt+S on a button",
         [&] {
             QTest::keyClick(focus(), Qt::Key_S, Qt::AltModifier);
             // An access key clicks its button a moment later, as on the screen.
             EXPECT_TRUE(QTest::qWaitFor([&] { return !saved.isEmpty(); }, 1000));
             ASSERT_EQ(saved.size(), 1);
             EXPECT_EQ(saved.back().date(), QDate(2026, 12, 4)) << "the button saw another date";
         },
         true, true},
        {"popup menu", [&] { testsupport::popupMenuOver(window, *date); }, false, true},
        {"another window", [&] { testsupport::anotherWindowAndBack(window); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        saved.clear();
        date->setDateTime(kNone);
        typeIntoDate("04122026");
        c.act();
        EXPECT_EQ(inDate(), c.stays);
        if (c.settled) {
            EXPECT_EQ(date->date(), QDate(2026, 12, 4));
        } else {
            EXPECT_TRUE(controls::showsBlank(*date));
            EXPECT_EQ(shown(), "04122026");
            // The clerk goes on typing where it was, and Tab settles it.
            if (!inDate()) date->setFocus(Qt::OtherFocusReason);
            tab();
            EXPECT_EQ(date->date(), QDate(2026, 12, 4));
        }
    }
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
}

// A date that cannot be is refused before an access key acts, and when the
// clerk clicks another box or a button; the focus comes back to the date and
// the click acts on nothing.
TEST_F(DateBox, ARefusedDateStopsTheAccessKeyAndTheClick) {
    typeIntoDate("31/02/2026");
    QTest::keyClick(focus(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_TRUE(saved.isEmpty()) << "the button acted on a date not shown";
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(inDate());
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_TRUE(inDate());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(ui.boxes().size(), 3u);
    EXPECT_TRUE(saved.isEmpty()) << "the button acted on a date not shown";
    EXPECT_FALSE(save->isDown());
    EXPECT_TRUE(inDate());
    EXPECT_EQ(shown(), "31/02/2026");
    EXPECT_TRUE(controls::showsBlank(*date));
    // The next click is the clerk's own again.
    QTest::mouseClick(after, Qt::LeftButton);
    EXPECT_EQ(ui.boxes().size(), 4u);
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(focus(), Qt::Key_Backspace);
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(saved.size(), 1);
}

// With the message on the screen, the clerk lets go of the mouse button while
// the message is up: the button pressed to leave the box is not left drawn
// pressed, and does not act.
TEST_F(DateBox, ARealMessageLeavesNoButtonPressed) {
    platform::setActionErrorUi(nullptr); // the boxes on the screen
    typeIntoDate("0412");
    QString told;
    QTimer answer;
    answer.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        answer.stop();
        told = box->text();
        QTest::mouseRelease(save, Qt::LeftButton);
        box->buttons().front()->click();
    });
    answer.start(10);
    QTest::mousePress(save, Qt::LeftButton);
    EXPECT_TRUE(told.contains("\"0412\" is not a date")) << told.toStdString();
    EXPECT_FALSE(save->isDown()) << "the button is drawn pressed";
    EXPECT_TRUE(saved.isEmpty());
    // The window, active again, has its focus in the box.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(inDate());
    EXPECT_EQ(shown(), "0412");
    EXPECT_FALSE(save->isDown());
}

TEST_F(DateBox, DeleteOrBackspaceOverTheWholeDateEmptiesTheBox) {
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        date->setDateTime(QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
        before->setFocus(Qt::TabFocusReason);
        tab();
        ASSERT_TRUE(inDate());
        QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus(), key);
        EXPECT_TRUE(controls::showsBlank(*date));
        // The blank hands Tab on at once, and takes a new date.
        QTest::keyClicks(focus(), "05012027");
        tab();
        EXPECT_EQ(focus(), after);
        EXPECT_EQ(date->date(), QDate(2027, 1, 5));
    }
}

// A box that holds a date is edited in its day, month and year as any date box.
TEST_F(DateBox, ABoxThatHoldsADateKeepsItsSectionEditing) {
    date->setDateTime(QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
    before->setFocus(Qt::TabFocusReason);
    tab();
    ASSERT_TRUE(inDate());
    QTest::keyClicks(focus(), "20");
    EXPECT_EQ(date->date(), QDate(2026, 1, 20));
    for (int i = 0; i < 3 && inDate(); ++i)
        tab();
    EXPECT_EQ(focus(), after);
    EXPECT_EQ(date->date(), QDate(2026, 1, 20));
}

// A day picked in the calendar after typing, all of a date or a part, is the
// box's: the typed text goes, and Tab keeps the day picked. The calendar of the
// blank opens at the clock's month.
TEST_F(DateBox, ADayPickedInTheCalendarReplacesTheTypedText) {
    for (const char* typed : {"04122026", "0412"}) {
        SCOPED_TRACE(typed);
        date->setDateTime(kNone);
        typeIntoDate(QLatin1String(typed));
        QCalendarWidget* calendar = openCalendar();
        EXPECT_EQ(calendar->yearShown(), 2026);
        EXPECT_EQ(calendar->monthShown(), 12);
        clickDay(calendar, 10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !calendar->isVisible(); }, 1000));
        EXPECT_EQ(date->date(), QDate(2026, 12, 10));
        EXPECT_EQ(shown(), "10/12/2026");
        for (int i = 0; i < 4 && inDate(); ++i)
            tab();
        EXPECT_EQ(focus(), after);
        EXPECT_EQ(date->date(), QDate(2026, 12, 10));
    }
    // Closed without a pick, the calendar leaves the typed text as it was.
    date->setDateTime(kNone);
    typeIntoDate("0412");
    openCalendar()->window()->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return inDate(); }, 1000));
    EXPECT_EQ(shown(), "0412");
    QTest::keyClicks(focus(), "2026");
    tab();
    EXPECT_EQ(date->date(), QDate(2026, 12, 4));
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
}

// A date the window's code sets while text is typed is the box's, the blank
// too: the typed text goes, and what the clerk types next starts afresh.
TEST_F(DateBox, ADateTheProgramSetsReplacesTheTypedText) {
    const QDate day(2026, 1, 15);
    const struct {
        const char* how;
        std::function<void()> set;
        QDate date; // invalid: the blank
    } sets[] = {
        {"a date", [&] { date->setDate(day); }, day},
        // The toolkit tells of no change when the blank is set over the blank.
        {"the blank", [&] { date->setDateTime(kNone); }, {}},
        {"the blank while a popup menu is up",
         [&] {
             QMenu menu(&window);
             menu.addAction("Clear");
             menu.popup(date->mapToGlobal(QPoint(2, 2)));
             EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
             controls::setDate(*date, {});
             menu.close();
             EXPECT_TRUE(QTest::qWaitFor([&] { return inDate(); }, 1000));
         },
         {}},
    };
    for (const auto& set : sets)
        for (const char* typed : {"04122026", "0412"}) {
            SCOPED_TRACE(std::string(set.how) + ", " + typed);
            controls::setDate(*date, {});
            typeIntoDate(QLatin1String(typed));
            set.set();
            if (set.date.isValid()) {
                EXPECT_EQ(shown(), "15/01/2026");
                for (int i = 0; i < 4 && inDate(); ++i)
                    tab();
            } else {
                EXPECT_EQ(shown(), " ");
                QTest::keyClicks(focus(), "05012027");
                EXPECT_EQ(shown(), "05012027");
                tab();
            }
            EXPECT_EQ(focus(), after);
            EXPECT_EQ(date->date(), set.date.isValid() ? set.date : QDate(2027, 1, 5));
        }
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
}

// A read that no focus change came before, from a tool button or a menu entry,
// settles the typed date, or stops its action with the refusal.
TEST_F(DateBox, AReadFromAControlThatTakesNoFocusSettlesTheTypedDate) {
    QMenu menu(&window);
    QAction* entry = menu.addAction("Print");
    platform::connectGuarded(entry, &QAction::triggered, &window,
                             [this] { read << controls::dateOf(*date); });
    const struct {
        const char* how;
        std::function<void()> act;
    } reads[] = {
        {"tool button", [&] { QTest::mouseClick(print, Qt::LeftButton); }},
        {"menu entry",
         [&] {
             menu.popup(window.mapToGlobal(QPoint(4, 4)));
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
             QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
             EXPECT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); }, 1000));
         }},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.how);
        read.clear();
        ui.clearBoxes();
        date->setDateTime(kNone);
        typeIntoDate("04122026");
        r.act();
        EXPECT_EQ(read, QList<QDate>{QDate(2026, 12, 4)});
        EXPECT_EQ(shown(), "04/12/2026");
        EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();

        read.clear();
        date->setDateTime(kNone);
        typeIntoDate("0412");
        r.act();
        EXPECT_TRUE(read.isEmpty()) << "the action went on with the blank";
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_TRUE(ui.boxes()[0].text.contains("\"0412\" is not a date"))
            << ui.boxes()[0].text.toStdString();
        EXPECT_TRUE(inDate());
        EXPECT_EQ(shown(), "0412");
        EXPECT_TRUE(controls::showsBlank(*date));
    }
    // Read as it stands: the blank and a date.
    date->setDateTime(kNone);
    EXPECT_EQ(controls::dateOf(*date), QDate());
    date->setDate(QDate(2026, 3, 1));
    EXPECT_EQ(controls::dateOf(*date), QDate(2026, 3, 1));
}

} // namespace
