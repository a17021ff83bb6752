// The program's date box, of every kind the windows have (a date, an empty-capable
// date, a two-digit year, a month by name, a date and time), takes a date typed
// by the keyboard or pasted, over what it holds, keeps what it shows, and refuses
// a date that cannot be at the box. Arrows and the wheel step it; the calendar
// opens from the keyboard. A date set another way (the calendar, the program)
// replaces the typed text; a read settles it, whatever control the read comes from.
#include "controls/DateBox.h"
#include "Gestures.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/Guard.h"
#include "platform/Ui.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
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
        {"04/12/26", QDate(2026, 12, 4)},
        {"041226", QDate(2026, 12, 4)},
        {"31/12/29", QDate(2029, 12, 31)},
        {"01/01/30", QDate(1930, 1, 1)},
        {"31/04/2026", {}},
        {"29/02/2027", {}},
        {"4 Dec 2026", {}},
        {"04/12/202", {}},
        {"0412", {}},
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
    // A box that shows no year takes the day and month alone, in the year given.
    EXPECT_EQ(controls::typedDate("0412", 2026).value_or(QDate()), QDate(2026, 12, 4));
    EXPECT_EQ(controls::typedDate("4/12", 2026).value_or(QDate()), QDate(2026, 12, 4));
    EXPECT_EQ(controls::typedDate("31/04", 2026).value_or(QDate()), QDate());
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
        date = controls::dateBox(&window, "Date", clock, {.none = kNone.date()});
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
    // The date box made anew as another kind of the program's date boxes.
    void remake(const controls::DateBoxStart& start) {
        auto* l = static_cast<QVBoxLayout*>(window.layout());
        const int at = l->indexOf(date);
        delete date;
        date = controls::dateBox(&window, "Date", clock, start);
        l->insertWidget(at, date);
        QWidget::setTabOrder(before, date);
        QWidget::setTabOrder(date, after);
        date->show();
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
    for (const char* typed : {"31/02/2026", "0412202", "04/12/2", "01/01/1900"}) {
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

// A read from a control that takes no focus settles the part the clerk typed
// over as leaving the box does: one digit over the minutes or seconds Tab
// highlighted is that minute or second; a refusal is one message.
TEST_F(DateBox, AReadTakesOneDigitOverATabbedMinuteOrSecond) {
    remake({.format = "HH:mm:ss"});
    const QDate held(2025, 6, 1);
    const struct {
        int tabs; // Tab presses within the box before typing
        const char* typed;
        QTime want; // invalid: refused
    } rows[] = {
        {1, "8", QTime(12, 8)},      {1, "\b5", QTime(12, 5)}, {2, "7", QTime(12, 0, 7)},
        {0, "\b9.15", QTime(9, 15)}, {2, "75", QTime()},       {1, "8.3", QTime()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.tabs) + " " + row.typed);
        ui.clearBoxes();
        controls::setDateTime(*date, QDateTime(held, QTime(12, 0)));
        typeIntoDate({});
        for (int i = 0; i < row.tabs; ++i)
            tab();
        QTest::keyClicks(focus(), QLatin1String(row.typed));
        QTest::mouseClick(print, Qt::LeftButton);
        if (row.want.isValid()) {
            EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
            EXPECT_EQ(date->dateTime(), QDateTime(held, row.want));
            continue;
        }
        ASSERT_EQ(ui.boxes().size(), 1u) << boxes().join('\n').toStdString();
        EXPECT_TRUE(ui.boxes()[0].text.contains("is not a time")) << ui.boxes()[0].text.toStdString();
        tab();
        EXPECT_EQ(ui.boxes().size(), 2u) << "leaving tells it once more, once";
        EXPECT_TRUE(inDate());
    }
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

// Every kind of date box the windows have.
struct Kind {
    const char* name;
    controls::DateBoxStart start;
    QTime time; // of the dates it holds
};
const Kind kKinds[] = {
    {"dd/MM/yyyy", {}, QTime(0, 0)},
    {"dd/MM/yyyy, empty-capable", {.none = kNone.date()}, QTime(0, 0)},
    {"dd/MM/yy", {.format = "dd/MM/yy"}, QTime(0, 0)},
    {"dd/MM/yy, empty-capable", {.format = "dd/MM/yy", .none = QDate(1752, 9, 14)}, QTime(0, 0)},
    {"dd/MMM/yyyy", {.format = "dd/MMM/yyyy"}, QTime(0, 0)},
    {"dd/MM/yyyy HH:mm", {.format = "dd/MM/yyyy HH:mm"}, QTime(14, 30)},
};

// A key, with its modifiers, a text typed, or a double click on the box's start.
struct Step {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* text = nullptr;
    bool doubleClick = false;
};
Step key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {k, m};
}
Step typed(const char* t) {
    return {Qt::Key_unknown, Qt::NoModifier, t};
}
const Step kCtrlA = key(Qt::Key_A, Qt::ControlModifier);
const Step kHome = key(Qt::Key_Home);

// The clerk Tabs into the box (its day selected), does the steps and Tabs on;
// the box then holds `want`, or refuses the text `refused` with a message and
// keeps what it held.
TEST_F(DateBox, EveryKindOfBoxTakesADateAsTypedOverWhatItHolds) {
    const QDate held(2025, 6, 1);
    const struct {
        const char* what;
        QDate holds; // invalid: the blank (only in an empty-capable box)
        std::vector<Step> steps;
        QDate want;                         // invalid: the blank
        const char* refused;                // the typed text refused, or nothing
        QTime time = QTime();               // typed with the date (only in a box that shows the time)
        bool leave = true;                  // Tab after the steps (else a read settles it)
        bool blankWhenEmptyCapable = false; // an empty-capable box is empty after the steps
    } rows[] = {
        {"Ctrl+A, dd/mm/yyyy", held, {kCtrlA, typed("04/12/2026")}, QDate(2026, 12, 4), nullptr},
        {"Ctrl+A, the 31st after a 30-day month",
         held,
         {kCtrlA, typed("31/12/2026")},
         QDate(2026, 12, 31),
         nullptr},
        {"Home, ddmmyyyy", held, {kHome, typed("31122026")}, QDate(2026, 12, 31), nullptr},
        {"a double click, ddmmyyyy",
         held,
         {Step{.doubleClick = true}, typed("04122026")},
         QDate(2026, 12, 4),
         nullptr},
        {"over the day selected", held, {typed("04.12.2026")}, QDate(2026, 12, 4), nullptr},
        {"dd-mm-yy", held, {kCtrlA, typed("04-12-26")}, QDate(2026, 12, 4), nullptr},
        {"ddmmyy, the year 30", held, {kHome, typed("040130")}, QDate(1930, 1, 4), nullptr},
        {"29/02 in a common year", QDate(2026, 1, 15), {kHome, typed("29022027")}, {}, "29022027"},
        {"31/04", held, {kCtrlA, typed("31/04/2026")}, {}, "31/04/2026"},
        {"letters", held, {kCtrlA, typed("4 Dec 2026")}, {}, "4 Dec 2026"},
        {"Ctrl+A while typing",
         held,
         {kHome, typed("0101"), kCtrlA, typed("04122026")},
         QDate(2026, 12, 4),
         nullptr},
        {"mended in place: Home, Delete, a digit",
         held,
         {kHome, key(Qt::Key_Delete), typed("2")},
         QDate(2025, 6, 21),
         nullptr},
        {"Ctrl+A, Delete", held, {kCtrlA, key(Qt::Key_Delete)}, held, nullptr, {}, true, true},
        {"into the blank", {}, {typed("04122026")}, QDate(2026, 12, 4), nullptr},
        {"a date and time",
         held,
         {kCtrlA, typed("04/12/2026 09:15")},
         QDate(2026, 12, 4),
         nullptr,
         QTime(9, 15)},
        {"Up steps the day", held, {key(Qt::Key_Up)}, QDate(2025, 6, 2), nullptr, {}, false},
        {"Up in the blank: today", {}, {key(Qt::Key_Up)}, clock.today(), nullptr, {}, false},
        {"PageDown in the blank: today", {}, {key(Qt::Key_PageDown)}, clock.today(), nullptr, {}, false},
    };
    for (const Kind& kind : kKinds) {
        remake(kind.start);
        const bool emptyCapable = kind.start.none.isValid();
        const bool showsTime = kind.time != QTime(0, 0);
        for (const auto& row : rows) {
            if ((!row.holds.isValid() && !emptyCapable) || (row.time.isValid() && !showsTime)) continue;
            SCOPED_TRACE(std::string(kind.name) + ": " + row.what);
            ui.clearBoxes();
            const QDateTime was =
                row.holds.isValid() ? QDateTime(row.holds, kind.time) : date->minimumDateTime();
            controls::setDateTime(*date, was);
            typeIntoDate({});
            for (const Step& step : row.steps) {
                QWidget* line = date->findChild<QLineEdit*>();
                if (step.doubleClick)
                    QTest::mouseDClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                else if (step.text)
                    QTest::keyClicks(focus(), QLatin1String(step.text));
                else
                    QTest::keyClick(focus(), step.key, step.modifiers);
            }
            if (row.leave) tab();
            if (row.refused) {
                ASSERT_EQ(ui.boxes().size(), 1u);
                EXPECT_TRUE(ui.boxes()[0].text.contains(QLatin1String(row.refused)))
                    << ui.boxes()[0].text.toStdString();
                EXPECT_TRUE(inDate());
                EXPECT_EQ(shown(), QLatin1String(row.refused)) << "the typed text is kept for correction";
                EXPECT_EQ(date->dateTime(), was);
                EXPECT_THROW(controls::dateOf(*date), controls::NotADate);
                continue;
            }
            EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
            if (row.leave) {
                EXPECT_EQ(focus(), after);
            }
            if (row.blankWhenEmptyCapable && emptyCapable) {
                EXPECT_EQ(controls::dateOf(*date), QDate());
                EXPECT_EQ(shown(), " ");
                continue;
            }
            const QDateTime want(row.want, row.time.isValid()    ? row.time
                                           : row.holds.isValid() ? kind.time
                                                                 : QTime(0, 0));
            EXPECT_EQ(controls::dateTimeOf(*date), want);
            EXPECT_EQ(shown(), date->locale().toString(want, date->displayFormat()));
        }
    }
}

// What the box shows highlighted is what typing replaces: the part Tab, Tab on
// or Shift+Tab highlights takes the characters typed over it, the rest of the
// date stays, and the whole is read when the clerk leaves. A whole date typed
// from the day fills day, month and year; a part that makes no date with the
// rest is refused with the whole text quoted.
TEST_F(DateBox, TypingReplacesThePartTheBoxHighlights) {
    std::vector<Kind> kinds(std::begin(kKinds), std::end(kKinds));
    kinds.push_back({"HH:mm:ss", {.format = "HH:mm:ss"}, QTime(14, 30)});
    const QDate held(2025, 6, 1);
    // What a part of each form is typed as, and the date and time it then names.
    const auto partTyped = [&](const QString& form, QDateTime& want) -> QString {
        const QDate d = want.date();
        const QTime t = want.time();
        if (form == "dd") return want.setDate(QDate(d.year(), d.month(), 15)), "15";
        if (form == "MM") return want.setDate(QDate(d.year(), 7, d.day())), "07";
        if (form == "MMM") // the month by name, as shown but in small letters
            return want.setDate(QDate(d.year(), 7, d.day())),
                   date->locale().monthName(7, QLocale::ShortFormat).toLower();
        if (form == "yyyy") return want.setDate(QDate(2026, d.month(), d.day())), "2026";
        if (form == "yy") return want.setDate(QDate(2026, d.month(), d.day())), "26";
        if (form == "HH") return want.setTime(QTime(9, t.minute(), t.second())), "09";
        if (form == "mm") return want.setTime(QTime(t.hour(), 45, t.second())), "45";
        if (form == "ss") return want.setTime(QTime(t.hour(), t.minute(), 15)), "15";
        ADD_FAILURE() << "no part " << form.toStdString();
        return {};
    };
    const struct {
        const char* how;
        int tabs; // Tab presses within the box after Tab into it; -1: Shift+Tab into it
    } rows[] = {{"Tab", 0},
                {"Tab to the second part", 1},
                {"Tab to the third part", 2},
                {"Shift+Tab into the box", -1}};
    for (const Kind& kind : kinds) {
        remake(kind.start);
        QStringList forms = date->displayFormat().split(QRegularExpression("[^A-Za-z]+"), Qt::SkipEmptyParts);
        const QDateTime was(held, kind.time);
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(kind.name) + ": " + row.how);
            ui.clearBoxes();
            controls::setDateTime(*date, was);
            if (row.tabs < 0) {
                after->setFocus(Qt::TabFocusReason);
                tab(true);
            } else {
                typeIntoDate({});
                for (int i = 0; i < row.tabs; ++i)
                    tab();
            }
            ASSERT_TRUE(inDate());
            const int part = row.tabs < 0 ? int(forms.size()) - 1 : row.tabs;
            auto* line = date->findChild<QLineEdit*>();
            // The box shows the part highlighted, and typing replaces just that.
            const QString before = shown();
            const QString highlighted = line->selectedText();
            const int at = line->selectionStart();
            ASSERT_FALSE(highlighted.isEmpty());
            EXPECT_EQ(before.split(QRegularExpression("[^A-Za-z0-9]+"), Qt::SkipEmptyParts).value(part),
                      highlighted);
            QDateTime want = was;
            const QString typed = partTyped(forms.value(part), want);
            QTest::keyClicks(focus(), typed);
            EXPECT_EQ(shown(), QString(before).replace(at, highlighted.size(), typed));
            tab();
            EXPECT_EQ(focus(), after);
            EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
            EXPECT_EQ(controls::dateTimeOf(*date), want);
        }
        if (!(date->displayedSections() & QDateTimeEdit::DaySection)) continue;
        // A whole date typed from the day highlighted fills day, month and year.
        for (const char* whole : {"04122026", "4/12/2026", "04.12.26"}) {
            SCOPED_TRACE(std::string(kind.name) + ": from the day, " + whole);
            controls::setDateTime(*date, was);
            typeIntoDate(QLatin1String(whole));
            tab();
            EXPECT_EQ(focus(), after);
            EXPECT_EQ(controls::dateTimeOf(*date), QDateTime(QDate(2026, 12, 4), kind.time));
        }
        // The 31st over the day of June: the whole date is refused, quoted as shown.
        SCOPED_TRACE(std::string(kind.name) + ": the 31st of June");
        ui.clearBoxes();
        controls::setDateTime(*date, was);
        const QString refused = QStringLiteral("31") + shown().mid(2);
        typeIntoDate("31");
        tab();
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_TRUE(ui.boxes()[0].text.startsWith("\"" + refused + "\" is not a date"))
            << ui.boxes()[0].text.toStdString();
        EXPECT_TRUE(inDate());
        EXPECT_EQ(date->dateTime(), was);
    }
}

// A refused date ends the key that found it: a window's key filter on the box,
// its own key handling, a shortcut, Enter, an access key. The refusal is the one
// message; the key's command never runs and never reads the box again. A date
// the box takes is read by the same key.
TEST_F(DateBox, ARefusedDateEndsTheWindowKeyWithOneMessage) {
    QList<QDate> by;
    const auto command = [&](const char* name) {
        return [&, name] {
            platform::runGuarded(
                &window, [name] { return QString::fromLatin1(name); },
                [&] { by << controls::dateOf(*date); });
        };
    };
    // As a window's filter on the box does (F3 in the trace launcher, Enter in the lot card).
    platform::FunctionFilter onBox(&window, [&](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_F3 && key != Qt::Key_Return) return false;
        command("Key in the box")();
        return true;
    });
    date->installEventFilter(&onBox);
    // As a window's own key handling does with a key its box leaves to it.
    platform::FunctionFilter onWindow(&window, [&](QObject*, QEvent* e) {
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F5) return false;
        command("Key in the window")();
        return true;
    });
    window.installEventFilter(&onWindow);
    QShortcut f9(QKeySequence(Qt::Key_F9), &window);
    QObject::connect(&f9, &QShortcut::activated, &window, command("F9"));
    auto* find = new QPushButton("&Find", &window);
    window.layout()->addWidget(find);
    find->setFocusPolicy(Qt::NoFocus);
    QObject::connect(find, &QPushButton::clicked, &window, command("Find"));
    const struct {
        const char* key;
        Qt::Key k;
        Qt::KeyboardModifiers m;
    } keys[] = {{"F3, the box's filter", Qt::Key_F3, {}},
                {"Enter, the box's filter", Qt::Key_Return, {}},
                {"F5, the window's keys", Qt::Key_F5, {}},
                {"F9, a shortcut", Qt::Key_F9, {}},
                {"Alt+F, an access key", Qt::Key_F, Qt::AltModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        ui.clearBoxes();
        by.clear();
        controls::setDate(*date, {});
        typeIntoDate("31/04/2026");
        QTest::keyClick(focus(), k.k, k.m);
        QTest::qWait(50); // an access key clicks its button a moment later
        ASSERT_EQ(ui.boxes().size(), 1u) << boxes().join('\n').toStdString();
        EXPECT_TRUE(ui.boxes()[0].text.startsWith("\"31/04/2026\" is not a date"))
            << ui.boxes()[0].text.toStdString();
        EXPECT_EQ(ui.boxes()[0].icon, platform::Icon::Exclamation);
        EXPECT_TRUE(by.isEmpty()) << "the key's command ran";
        EXPECT_TRUE(inDate());
        EXPECT_EQ(shown(), "31/04/2026");
        // Mended, the same key reads the date typed.
        QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus(), "04122026");
        QTest::keyClick(focus(), k.k, k.m);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !by.isEmpty(); }, 1000));
        EXPECT_EQ(by, QList<QDate>{QDate(2026, 12, 4)});
        EXPECT_EQ(ui.boxes().size(), 1u) << boxes().join('\n').toStdString();
    }
    date->removeEventFilter(&onBox);
    window.removeEventFilter(&onWindow);
}

// Text an input method commits is typed as its keys are: read when the box is left.
TEST_F(DateBox, TextAnInputMethodCommitsIsTyped) {
    const auto commit = [&](const QString& text) {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(focus(), &e);
    };
    typeIntoDate({});
    commit("31/04/2026");
    EXPECT_EQ(shown(), "31/04/2026");
    tab();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_TRUE(ui.boxes()[0].text.startsWith("\"31/04/2026\" is not a date"))
        << ui.boxes()[0].text.toStdString();
    EXPECT_TRUE(controls::showsBlank(*date));
    QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
    commit("04122026");
    tab();
    EXPECT_EQ(focus(), after);
    EXPECT_EQ(date->date(), QDate(2026, 12, 4));
    // Over the day the box highlights, as typed keys would.
    typeIntoDate({});
    commit("15");
    tab();
    EXPECT_EQ(date->date(), QDate(2026, 12, 15));
    EXPECT_EQ(ui.boxes().size(), 1u);
}

// Each kind of box takes a date and time as clerks type them, over the whole or
// over the part Tab highlights, under the C and the Indonesian settings alike, and
// its refusal quotes the text, names what is wrong (a date, a time after a date
// that reads), asks for what the box shows and names no hidden bound.
TEST_F(DateBox, DatesAndTimesAsClerksTypeThemAndTheirRefusals) {
    const QDate held(2025, 6, 1);
    const struct {
        const char* format;
        const char* typed;
        QDateTime want;               // invalid: refused
        const char* told = "";        // how the refusal begins
        bool afterTab = false;        // typed over the part Tab highlights, not over the whole
        const char* locale = nullptr; // the desktop's settings; none: C and Indonesian alike
        int tabsOn = 0;               // Tab presses within the box before typing
    } rows[] = {
        {"dd/MM/yyyy HH:mm", "04/12/2026 1345", {QDate(2026, 12, 4), QTime(13, 45)}},
        {"dd/MM/yyyy HH:mm", "04122026 0930", {QDate(2026, 12, 4), QTime(9, 30)}},
        {"dd/MM/yyyy HH:mm", "04122026 13:45", {QDate(2026, 12, 4), QTime(13, 45)}},
        // The factory's clock with a dot, a colon or none, alike.
        {"dd/MM/yyyy HH:mm", "04/12/2026 13.45", {QDate(2026, 12, 4), QTime(13, 45)}},
        {"dd/MM/yyyy HH:mm", "04.12.2026 9.05", {QDate(2026, 12, 4), QTime(9, 5)}},
        // A date that reads and a time that does not: the time is named.
        {"dd/MM/yyyy HH:mm",
         "04122026 2561",
         {},
         "\"2561\" is not a time. Type the hours and minutes after the date, as in 04122026 14:30 or "
         "04122026 1430."},
        {"dd/MM/yyyy HH:mm", "04/12/2026 25:00", {}, "\"25:00\" is not a time."},
        {"dd/MM/yyyy HH:mm", "04/12/2026 13.60", {}, "\"13.60\" is not a time."},
        {"dd/MM/yyyy HH:mm", "31/04/2026 25:00", {}, "\"31/04/2026 25:00\" is not a date."},
        // Either separator between any two parts, as a date takes any of its own.
        {"dd/MM/yyyy HH:mm", "04/12/2026 13.45:10", {QDate(2026, 12, 4), QTime(13, 45, 10)}},
        {"dd/MM/yyyy HH:mm", "04/12/2026 8:30.15", {QDate(2026, 12, 4), QTime(8, 30, 15)}},
        {"dd/MM/yyyy HH:mm", "04/12/2026 13.45:1", {}, "\"13.45:1\" is not a time."},
        {"dd/MM/yyyy HH:mm", "04/12/2026 1.5", {}, "\"1.5\" is not a time."},
        {"dd/MM/yyyy HH:mm", "04/12/2026 13,45", {}, "\"13,45\" is not a time."},
        // Over the parts Tab highlights, the separators typed stand as typed where the box
        // reads them.
        {"dd/MM/yyyy HH:mm", "04/12/2026 8.30.15", {QDate(2026, 12, 4), QTime(8, 30, 15)}, "", true},
        {"dd/MM/yyyy HH:mm", "04/12/2026 13.45", {QDate(2026, 12, 4), QTime(13, 45)}, "", true},
        {"dd/MM/yyyy HH:mm", "04/12/2026 13:45", {QDate(2026, 12, 4), QTime(13, 45)}, "", true},
        {"dd/MM/yyyy HH:mm", "04/12/2026 1345", {QDate(2026, 12, 4), QTime(13, 45)}, "", true},
        // One the box does not read there only moves on to the next part.
        {"dd/MM/yyyy HH:mm", "04,12,2026 13,45", {QDate(2026, 12, 4), QTime(13, 45)}, "", true},
        {"dd/MM/yyyy HH:mm", "04/12/2026 1.5", {}, "\"1.5\" is not a time.", true},
        {"HH:mm", "1345", {held, QTime(13, 45)}},
        {"HH:mm", "13.45", {held, QTime(13, 45)}},
        {"HH:mm", "13:45", {held, QTime(13, 45)}},
        {"HH:mm", "1345", {held, QTime(13, 45)}, "", true},
        {"HH:mm", "13.45", {held, QTime(13, 45)}, "", true},
        {"HH:mm", "13:45", {held, QTime(13, 45)}, "", true},
        {"HH:mm:ss", "8.30.15", {held, QTime(8, 30, 15)}},
        {"HH:mm:ss", "8.30.15", {held, QTime(8, 30, 15)}, "", true},
        // Over the hours Tab highlights, the part or parts typed and the rest as the
        // box shows it ("8.30:00"); over the minutes Tab on highlights, the same.
        {"HH:mm:ss", "8.30", {held, QTime(8, 30)}, "", true},
        {"HH:mm:ss", "8:30", {held, QTime(8, 30)}, "", true},
        {"HH:mm:ss", "30.15", {held, QTime(0, 30, 15)}, "", true, nullptr, 1},
        {"HH:mm:ss", "30:15", {held, QTime(0, 30, 15)}, "", true, nullptr, 1},
        // One digit ended by a separator over the minutes is that minute.
        {"HH:mm:ss", "8.30", {held, QTime(0, 8, 30)}, "", true, nullptr, 1},
        {"HH:mm:ss", "8:5", {}, "\"00:08:5\" is not a time.", true, nullptr, 1},
        // One digit over the minutes or seconds Tab highlighted is that minute or
        // second when the box is left; over the part a separator reached it is not.
        {"HH:mm:ss", "8", {held, QTime(0, 8)}, "", true, nullptr, 1},
        {"HH:mm:ss", "7", {held, QTime(0, 0, 7)}, "", true, nullptr, 2},
        {"dd/MM/yyyy HH:mm", "8", {held, QTime(0, 8)}, "", true, nullptr, 4},
        {"HH:mm:ss", "75", {}, "\"00:00:75\" is not a time.", true, nullptr, 2},
        // Backspace empties the part highlighted; what is typed next goes into it.
        {"HH:mm:ss", "\b5", {held, QTime(0, 5)}, "", true, nullptr, 1},
        {"HH:mm:ss", "\b9.15", {held, QTime(9, 15)}, "", true},
        {"HH:mm:ss", "\b13", {held, QTime(13, 0)}, "", true},
        {"HH:mm:ss", "\b1\b7", {held, QTime(0, 0, 7)}, "", true, nullptr, 2},
        {"HH:mm:ss", "1.5", {}, "\"1.5:00\" is not a time.", true},
        {"HH:mm:ss", "30.75", {}, "\"00:30.75\" is not a time.", true, nullptr, 1},
        {"dd/MM/yyyy HH:mm", "8.30", {held, QTime(8, 30)}, "", true, nullptr, 3},
        {"dd/MM/yyyy HH:mm", "8.30.15", {held, QTime(8, 30, 15)}, "", true, nullptr, 3},
        {"dd/MM/yyyy HH:mm", "1.5", {}, "\"1.5\" is not a time.", true, nullptr, 3},
        {"HH:mm", "25.00", {}, "\"25.00\" is not a time. Type the hours and minutes, as in 08:30 or 0830."},
        {"HH:mm", "24.00", {}, "\"24.00\" is not a time."},
        {"HH:mm", "13.60", {}, "\"13.60\" is not a time."},
        {"HH:mm", "1.5", {}, "\"1.5\" is not a time."},
        {"HH:mm", "13,45", {}, "\"13,45\" is not a time."},
        {"HH:mm", "24.00", {}, "\"24.00\" is not a time.", true},
        {"HH:mm", "1.5", {}, "\"1.5\" is not a time.", true},
        {"dd/MMM/yyyy", "4/Dec/2026", {QDate(2026, 12, 4), QTime(0, 0)}, "", false, "C"},
        {"dd/MMM/yyyy", "04/dec/2026", {QDate(2026, 12, 4), QTime(0, 0)}, "", false, "C"},
        {"dd/MMM/yyyy", "04/DEC/26", {QDate(2026, 12, 4), QTime(0, 0)}, "", false, "C"},
        {"dd/MMM/yyyy", "4/Dec/2026", {QDate(2026, 12, 4), QTime(0, 0)}, "", true, "C"},
        {"dd/MMM/yyyy",
         "4/Dex/2026",
         {},
         "\"4/Dex/2026\" is not a date. Type the day, month and year, as in 04/Dec/2026",
         false,
         "C"},
        // The month named in the desktop's language, as the box shows it.
        {"dd/MMM/yyyy", "4/des/2026", {QDate(2026, 12, 4), QTime(0, 0)}, "", false, "id_ID"},
        {"dd/MMM/yyyy", "04/Des/26", {QDate(2026, 12, 4), QTime(0, 0)}, "", true, "id_ID"},
        {"dd/MMM/yyyy",
         "4/Dex/2026",
         {},
         "\"4/Dex/2026\" is not a date. Type the day, month and year, as in 04/Des/2026",
         false,
         "id_ID"},
        {"dd/MM", "31/04", {}, "\"31/04\" is not a date. Type the day and month, as in 04/12 or 0412."},
        {"dd/MM/yy",
         "0412",
         {},
         "\"0412\" is not a date. Type the day, month and year, as in 04/12/26 or 041226."},
    };
    // The window's boxes take the settings it was made with.
    struct DefaultLocale {
        QWidget& window;
        const QLocale before;
        ~DefaultLocale() {
            QLocale::setDefault(before);
            window.setLocale(before);
        }
    } restore{window, QLocale()};
    for (const char* locale : {"C", "id_ID"}) {
        QLocale::setDefault(QLocale(QLatin1String(locale)));
        window.setLocale(QLocale());
        for (const auto& row : rows) {
            if (row.locale && qstrcmp(row.locale, locale) != 0) continue;
            SCOPED_TRACE(std::string(locale) + ", " + row.format + (row.afterTab ? ", after Tab: " : ": ") +
                         row.typed);
            remake({.format = row.format});
            ui.clearBoxes();
            controls::setDateTime(*date, QDateTime(held, QTime(0, 0)));
            typeIntoDate({});
            for (int i = 0; i < row.tabsOn; ++i)
                tab();
            if (!row.afterTab) QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focus(), QLatin1String(row.typed));
            tab();
            if (row.want.isValid()) {
                EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
                EXPECT_EQ(date->dateTime(), row.want);
                continue;
            }
            ASSERT_EQ(ui.boxes().size(), 1u);
            EXPECT_TRUE(ui.boxes()[0].text.startsWith(QLatin1String(row.told)))
                << ui.boxes()[0].text.toStdString();
        }
    }
    // Out of the range: quoted, the bounds the box has; an empty-capable box's
    // least date is its blank, no bound to name.
    remake({.none = kNone.date()});
    date->setMaximumDate(QDate(2030, 12, 31));
    for (const char* typed : {"01/01/1900", "01/01/2031"}) {
        SCOPED_TRACE(typed);
        ui.clearBoxes();
        controls::setDate(*date, {});
        typeIntoDate(QLatin1String(typed));
        tab();
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text,
                  QStringLiteral("\"%1\" is not a date this box takes: type a date up to 31/12/2030.")
                      .arg(QLatin1String(typed)));
    }
    remake({});
    date->setDateRange(QDate(2020, 1, 1), QDate(2030, 12, 31));
    ui.clearBoxes();
    typeIntoDate({});
    QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus(), "31122019");
    tab();
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text,
              "\"31122019\" is not a date this box takes: type a date from 01/01/2020 to 31/12/2030.");
}

// Ctrl+V and the box's own menu paste as typing does: into the blank, over a date,
// or into the typed text at the cursor; the read and Tab take the pasted date.
TEST_F(DateBox, APastedDateIsTypedAndTheBoxsMenuCutsCopiesPastesAndSelects) {
    QGuiApplication::clipboard()->setText(QStringLiteral("04/12/2026"));
    typeIntoDate({});
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "04/12/2026");
    EXPECT_EQ(controls::dateOf(*date), QDate(2026, 12, 4));
    // Over a date it holds.
    QGuiApplication::clipboard()->setText(QStringLiteral(" 31122027 "));
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(), "31122027");
    tab();
    EXPECT_EQ(focus(), after);
    EXPECT_EQ(date->date(), QDate(2027, 12, 31));
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();

    // The box's own menu: an entry chosen as the clerk does.
    const auto fromMenu = [&](const QString& entry) {
        QTimer::singleShot(0, [entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_TRUE(menu);
            for (QAction* a : menu->actions())
                if (a->text().remove(QLatin1Char('&')) == entry) {
                    ASSERT_TRUE(a->isEnabled()) << entry.toStdString();
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            menu->close();
            ADD_FAILURE() << "no entry " << entry.toStdString();
        });
        QWidget* line = date->findChild<QLineEdit*>();
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(4, 4), line->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(line, &e);
        // The test platform gives the window back no activation when a menu closes.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(inDate());
    };
    typeIntoDate({});
    fromMenu(QStringLiteral("Select All"));
    fromMenu(QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "31/12/2027");
    fromMenu(QStringLiteral("Cut"));
    EXPECT_TRUE(controls::showsBlank(*date)) << "all of the date cut from an empty-capable box empties it";
    QGuiApplication::clipboard()->setText(QStringLiteral("05012027"));
    fromMenu(QStringLiteral("Paste"));
    EXPECT_EQ(shown(), "05012027");
    tab();
    EXPECT_EQ(date->date(), QDate(2027, 1, 5));
    EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
}

// The wheel over an empty box the clerk is not in leaves it empty and without
// the focus, and scrolls the window; in the box, it starts from today.
TEST_F(DateBox, TheWheelStepsOnlyTheBoxThatHasTheFocus) {
    QScrollArea area;
    auto* page = new QWidget;
    auto* l = new QVBoxLayout(page);
    auto* first = new QLineEdit(page);
    auto* box = controls::dateBox(page, "Date", clock, {.none = kNone.date()});
    l->addWidget(first);
    l->addWidget(box);
    l->addSpacing(2000);
    area.setWidget(page);
    area.resize(300, 200);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    first->setFocus();
    const auto wheel = [&] { testsupport::wheelOver(*box->findChild<QLineEdit*>(), -120); };
    wheel();
    EXPECT_TRUE(controls::showsBlank(*box));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the window scrolls";
    area.verticalScrollBar()->setValue(0);
    box->setFocus();
    wheel();
    EXPECT_EQ(controls::dateOf(*box), clock.today());
}

// F4 and Alt+Down open the calendar at the box's date, the typed date or today;
// the arrows move in it and leave the box alone; Escape closes it on what the
// box held, Enter picks the highlighted day.
TEST_F(DateBox, TheCalendarOpensAndPicksFromTheKeyboard) {
    const auto open = [&](Qt::Key k, Qt::KeyboardModifiers m) {
        QTest::keyClick(focus(), k, m);
        QCalendarWidget* c = date->calendarWidget();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c->isVisible(); }, 1000));
        return c;
    };
    const auto press = [&](QCalendarWidget* c, Qt::Key k) {
        QWidget* view = c->findChild<QTableView*>();
        QTest::keyClick(QApplication::focusWidget() && c->isAncestorOf(QApplication::focusWidget())
                            ? QApplication::focusWidget()
                            : view,
                        k);
    };
    const QDate held(2025, 6, 1);
    for (const auto& opener : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()},
                               std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        SCOPED_TRACE(opener.first == Qt::Key_F4 ? "F4" : "Alt+Down");
        date->setDate(held);
        typeIntoDate({});
        QCalendarWidget* c = open(opener.first, opener.second);
        EXPECT_EQ(c->selectedDate(), held);
        press(c, Qt::Key_Right);
        EXPECT_EQ(c->selectedDate(), held.addDays(1));
        EXPECT_EQ(date->date(), held) << "browsing sets nothing";
        press(c, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible() && inDate(); }, 1000));
        EXPECT_EQ(date->date(), held);
        c = open(opener.first, opener.second);
        press(c, Qt::Key_Right);
        press(c, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible(); }, 1000));
        EXPECT_EQ(date->date(), held.addDays(1));

        // An empty box's opens at today, highlighted, and Enter picks it.
        controls::setDate(*date, {});
        c = open(opener.first, opener.second);
        EXPECT_EQ(c->selectedDate(), clock.today());
        press(c, Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible(); }, 1000));
        EXPECT_EQ(controls::dateOf(*date), clock.today());

        // A typed date: the calendar opens at it, no message; Escape leaves the text.
        controls::setDate(*date, {});
        typeIntoDate("04122026");
        c = open(opener.first, opener.second);
        EXPECT_EQ(c->selectedDate(), QDate(2026, 12, 4));
        press(c, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible() && inDate(); }, 1000));
        EXPECT_EQ(shown(), "04122026");
        // A partial one: the box's date or today, and still no message.
        QTest::keyClick(focus(), Qt::Key_Backspace);
        c = open(opener.first, opener.second);
        EXPECT_EQ(c->selectedDate(), clock.today());
        press(c, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !c->isVisible() && inDate(); }, 1000));
        EXPECT_EQ(shown(), "0412202");
        EXPECT_TRUE(ui.boxes().empty()) << boxes().join('\n').toStdString();
        controls::setDate(*date, {});
    }
}

} // namespace
