// A date box the program may leave empty takes a date typed by the keyboard,
// keeps what it shows, and refuses a date that cannot be at the box.
#include "controls/DateBox.h"
#include "Gestures.h"
#include "platform/Guard.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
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

// A window with a box before, the date box, a box after and a button with an access key.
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
        date = controls::blankableDate(&window, "Date", kNone);
        date->setDateTime(kNone);
        after = new QLineEdit(&window);
        after->setObjectName("After");
        save = new QPushButton("&Save", &window);
        save->setObjectName("Save");
        for (QWidget* w : {static_cast<QWidget*>(before), static_cast<QWidget*>(date),
                           static_cast<QWidget*>(after), static_cast<QWidget*>(save)})
            l->addWidget(w);
        QObject::connect(save, &QPushButton::clicked, [this] { saved << date->dateTime(); });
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

    platform::ScriptedUi ui;
    QDialog window;
    QLineEdit* before = nullptr;
    QDateTimeEdit* date = nullptr;
    QLineEdit* after = nullptr;
    QPushButton* save = nullptr;
    QList<QDateTime> saved;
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
// clerk clicks another box; the focus comes back to the date.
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
    EXPECT_EQ(shown(), "31/02/2026");
    EXPECT_TRUE(controls::showsBlank(*date));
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

} // namespace
