// A window makes room for the values the program puts into its boxes and
// labels, measured by the window check (which shares none of its code).
#include "platform/TextRoom.h"
#include "WindowChecks.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/GridColumns.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kName = QStringLiteral("PT SEJAHTERA SEJAHTERA GARMINDO TEXTILE INDUSTRY");

void shown(QWidget& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QApplication::processEvents();
}

// Boxes and labels in a layout: they widen, the window with them, and stay so.
TEST(TextRoom, LaidOutBoxesAndLabelsWidenAndTheWindowGrowsWithThem) {
    QWidget window;
    auto* g = new QGridLayout(&window);
    auto* box = new QLineEdit(&window);
    box->setObjectName(QStringLiteral("TxtName"));
    box->setFixedWidth(80); // as a window's preset would make it
    box->setMaximumWidth(QWIDGETSIZE_MAX);
    auto* label = new QLabel(&window);
    label->setObjectName(QStringLiteral("LblKet"));
    label->setFixedWidth(60);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    g->addWidget(box, 0, 0);
    g->addWidget(label, 1, 0);
    window.resize(200, 100);
    shown(window);

    box->setText(kName);
    label->setText(kName);
    platform::widenForValuesShowStartsKeepOnScreen(window);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::textFaults(window).isEmpty())
        << testsupport::textFaults(window).join('\n').toStdString();
    const int wide = window.width();
    EXPECT_GT(wide, 200);

    // A shorter value later: nothing shrinks, so the window stays still from record to record.
    box->setText(QStringLiteral("PT A"));
    label->setText(QStringLiteral("PT A"));
    platform::widenForValuesShowStartsKeepOnScreen(window);
    QApplication::processEvents();
    EXPECT_EQ(window.width(), wide);
}

// A box placed by hand widens into free room beside it; where a neighbour
// stands in the way it keeps its width and shows its value from the first
// character.
TEST(TextRoom, AHandPlacedBoxWidensIntoFreeRoomOnlyAndElseShowsItsStart) {
    for (const bool neighbour : {false, true}) {
        SCOPED_TRACE(neighbour ? "a neighbour beside it" : "free room beside it");
        QWidget window;
        window.resize(600, 100);
        auto* box = new QLineEdit(&window);
        box->setGeometry(10, 10, 80, 22);
        auto* other = new QLineEdit(&window); // where the clerk types
        other->setGeometry(neighbour ? 100 : 10, neighbour ? 10 : 50, 80, 22);
        shown(window);
        other->setFocus();
        box->setText(kName);
        box->setCursorPosition(kName.size()); // where setting a text leaves it when typed
        platform::widenForValuesShowStartsKeepOnScreen(window);
        if (neighbour) {
            EXPECT_EQ(box->width(), 80);
            EXPECT_EQ(box->cursorPosition(), 0);
        } else {
            EXPECT_GT(box->width(), 80);
            EXPECT_TRUE(testsupport::textFaults(window).isEmpty())
                << testsupport::textFaults(window).join('\n').toStdString();
        }
    }
}

// No window grows past the clerks' screen, however long its value.
TEST(TextRoom, AWindowGrowsNoWiderThanTheScreen) {
    QWidget window;
    auto* g = new QGridLayout(&window);
    auto* label = new QLabel(&window);
    g->addWidget(label, 0, 0);
    window.resize(200, 100);
    shown(window);
    label->setText(kName.repeated(8));
    platform::widenForValuesShowStartsKeepOnScreen(window);
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), testsupport::kScreenWidth);
}

} // namespace

namespace {

// A window of the program, laid out, shown on the clerks' screen.
struct LaidOutWindow {
    platform::Form form;
    QFormLayout* fields = new QFormLayout(&form);

    QLineEdit* box(const char* name) {
        auto* e = new QLineEdit(&form);
        e->setObjectName(QLatin1String(name));
        fields->addRow(QLatin1String(name), e);
        return e;
    }
    void show() {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

// What the clerk types gets no room: the window keeps its shape, the box
// scrolls, and once left it shows the value's start. A value the program puts
// in gets its room.
TEST(TextRoom, TheWindowKeepsItsShapeWhileTheClerkTypesAndMakesRoomForTheProgramsValues) {
    LaidOutWindow w;
    QLineEdit* attn = w.box("TxtAttn");
    QLineEdit* name = w.box("TxtName");
    w.show();
    const QSize before = w.form.size();
    attn->setFocus();
    QTest::keyClicks(attn, testsupport::kLongTyping);
    w.settle();
    EXPECT_EQ(w.form.size(), before);
    EXPECT_EQ(attn->text(), testsupport::kLongTyping);
    name->setFocus(); // the clerk moves on
    w.settle();
    EXPECT_EQ(attn->cursorPosition(), 0);
    EXPECT_EQ(w.form.size(), before);

    name->setText(kName); // a look-up's answer
    w.settle();
    EXPECT_GT(w.form.width(), before.width());
    EXPECT_GE(name->width(), QFontMetrics(name->font()).horizontalAdvance(kName));
}

// A window never reaches past its screen: not for a label of 300 characters,
// and not when it grows while it stands at the screen's right edge.
TEST(TextRoom, AWindowStaysOnItsScreen) {
    LaidOutWindow w;
    auto* label = new QLabel(&w.form);
    label->setObjectName(QStringLiteral("LblNote"));
    w.fields->addRow(label);
    QLineEdit* name = w.box("TxtName");
    w.show();
    label->setText(QString(300, u'W'));
    w.settle();
    const QRect screen = w.form.screen()->availableGeometry();
    EXPECT_LE(w.form.frameGeometry().width(), screen.width());
    EXPECT_TRUE(testsupport::windowFaults(w.form).filter(QStringLiteral("reaches past")).isEmpty());

    LaidOutWindow right;
    QLineEdit* box = right.box("TxtName");
    right.show();
    right.form.move(screen.right() - right.form.frameGeometry().width() + 1, 100);
    right.settle();
    box->setText(kName);
    right.settle();
    EXPECT_GE(box->width(), QFontMetrics(box->font()).horizontalAdvance(kName));
    EXPECT_LE(right.form.frameGeometry().right(), screen.right());
    EXPECT_TRUE(testsupport::windowFaults(right.form).filter(QStringLiteral("reaches past")).isEmpty())
        << testsupport::windowFaults(right.form).join('\n').toStdString();
    Q_UNUSED(name);
}

// A box placed by hand whose greatest width stops it short shows its value
// from the first character.
TEST(TextRoom, ABoxStoppedByItsGreatestWidthShowsItsStart) {
    QWidget window;
    window.resize(600, 100);
    auto* box = new QLineEdit(&window);
    box->setGeometry(10, 10, 80, 22);
    box->setMaximumWidth(120);
    auto* other = new QLineEdit(&window); // where the clerk types
    other->setGeometry(10, 50, 80, 22);
    shown(window);
    other->setFocus();
    box->setText(kName);
    box->setCursorPosition(kName.size());
    platform::widenForValuesShowStartsKeepOnScreen(window);
    EXPECT_EQ(box->width(), 120);
    EXPECT_EQ(box->cursorPosition(), 0);
}

// Buttons, date boxes and drop-downs are as wide as their job, in a window far
// wider than they need; the row's spare room goes elsewhere. A button its
// window made narrower than its caption gets its caption's width.
TEST(TextRoom, EachControlIsAsWideAsItsJob) {
    LaidOutWindow w;
    auto* date = new QDateEdit(&w.form);
    date->setObjectName(QStringLiteral("DTPicker1"));
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    w.fields->addRow(QStringLiteral("Date"), date);
    auto* kind = new QComboBox(&w.form);
    kind->setObjectName(QStringLiteral("CmbJenis"));
    kind->addItems({QStringLiteral("TSP"), QStringLiteral("FINE-U")});
    w.fields->addRow(QStringLiteral("Type"), kind);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), &w.form);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel Order"), &w.form);
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    auto* pick = new QPushButton(QStringLiteral("..."), &w.form);
    pick->setObjectName(QStringLiteral("cmdName"));
    pick->setFixedWidth(25);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(pick);
    w.fields->addRow(row);
    w.form.resize(1000, 300);
    w.show();
    EXPECT_TRUE(testsupport::sizeFaults(w.form).isEmpty())
        << testsupport::sizeFaults(w.form).join('\n').toStdString();
    EXPECT_TRUE(testsupport::textFaults(w.form).isEmpty())
        << testsupport::textFaults(w.form).join('\n').toStdString();
    EXPECT_LT(pick->width(), 40);
    EXPECT_GE(pick->width(), 25);
    EXPECT_LT(date->width(), 300);
}

// A grid filled by the program: the window makes room for its columns, up to
// the screen; only a grid wider than the screen scrolls sideways.
TEST(TextRoom, AFilledGridShowsItsColumnsWhereTheScreenHasRoom) {
    for (const int columns : {8, 40}) {
        SCOPED_TRACE(columns);
        LaidOutWindow w;
        auto* grid = new QTableView(&w.form);
        grid->setObjectName(QStringLiteral("DataGrid1"));
        w.fields->addRow(grid);
        QStandardItemModel model(3, columns);
        w.show();
        platform::keepColumnsFitted(*grid);
        for (int c = 0; c < columns; ++c) {
            model.setHeaderData(c, Qt::Horizontal, QStringLiteral("Column %1").arg(c));
            for (int r = 0; r < 3; ++r)
                model.setItem(r, c, new QStandardItem(QStringLiteral("PT SEJAHTERA %1").arg(r)));
        }
        grid->setModel(&model);
        QTest::qWait(20);
        w.settle();
        const QStringList hidden =
            testsupport::textFaults(w.form).filter(QStringLiteral("past its right edge"));
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join('\n').toStdString();
        const int beyond = grid->horizontalHeader()->length() - grid->viewport()->width();
        if (columns == 8)
            EXPECT_LE(beyond, 0);
        else
            EXPECT_LE(w.form.frameGeometry().width(), w.form.screen()->availableGeometry().width());
    }
}

} // namespace

namespace {

// What the clerk does with a window is the clerk's: leaving a box and coming
// back, moving the window, scrolling a grid, a completed choice, typing beside
// a preview. None of it moves or resizes the window or a control, nor moves a
// box's cursor or selection.

struct ClerksWindow : LaidOutWindow {
    // The controls' and the window's places.
    std::map<QString, QRect> places() {
        std::map<QString, QRect> p{{QStringLiteral("window"), form.frameGeometry()}};
        for (QWidget* w : form.findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && w->isVisible()) p[w->objectName()] = w->geometry();
        return p;
    }
    static void typeKeys(QWidget* w, const QString& text) {
        for (const QChar c : text) {
            QTest::keyClicks(w, QString(c));
            settle();
        }
    }
};

void focusOutAndBack(QWidget* w, Qt::FocusReason reason) {
    QFocusEvent out(QEvent::FocusOut, reason);
    QApplication::sendEvent(w, &out);
    QApplication::processEvents();
    QFocusEvent in(QEvent::FocusIn, reason);
    QApplication::sendEvent(w, &in);
    QApplication::processEvents();
}

// A box shows its value from its first character only when the clerk leaves
// it for another control of the window; another window (Alt+Tab) or the
// right-click menu leave its cursor and its selection where they were.
TEST(TheClerksGestures, LeavingABoxMovesItsCursorOnlyForAnotherControl) {
    const struct {
        Qt::FocusReason reason;
        bool showsStart;
    } cases[] = {{Qt::ActiveWindowFocusReason, false},
                 {Qt::PopupFocusReason, false},
                 {Qt::TabFocusReason, true},
                 {Qt::BacktabFocusReason, true},
                 {Qt::MouseFocusReason, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.reason));
        ClerksWindow w;
        QLineEdit* attn = w.box("TxtDivisi");
        QLineEdit* other = w.box("TxtPONumber");
        w.show();
        attn->setFocus();
        QTest::keyClicks(attn, testsupport::kLongTyping);
        w.settle();
        if (c.showsStart) {
            other->setFocus(c.reason); // Tab, Shift+Tab or a click into another box
            w.settle();
            EXPECT_EQ(attn->cursorPosition(), 0);
            continue;
        }
        const int end = attn->cursorPosition();
        focusOutAndBack(attn, c.reason);
        EXPECT_EQ(attn->cursorPosition(), end);
        QTest::keyClicks(attn, QStringLiteral("ZZ")); // types on where the cursor was
        EXPECT_TRUE(attn->text().endsWith(QStringLiteral("ZZ"))) << attn->text().toStdString();
        attn->selectAll(); // Ctrl+A, then the right-click menu
        focusOutAndBack(attn, c.reason);
        EXPECT_EQ(attn->selectedText(), attn->text());
    }
}

// A window the clerk moved partly past the screen's edge stays there while
// its clock ticks. When the program grows it there, it moves back only by as
// much as it grew.
TEST(TheClerksGestures, AWindowTheClerkMovedStaysWhereItWasPut) {
    platform::ScriptedClock clock;
    ClerksWindow w;
    auto* time = new QLabel(&w.form);
    time->setObjectName(QStringLiteral("LblClock"));
    w.fields->addRow(QStringLiteral("Time"), time);
    QLineEdit* name = w.box("TxtName");
    const auto tick = [&] { time->setText(clock.now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))); };
    tick();
    auto timer = w.form.guardedTimer(clock, 1000, QStringLiteral("Clock"), tick);
    timer->start();
    w.show();
    const QRect screen = w.form.screen()->availableGeometry();
    w.form.move(screen.right() + 1 - w.form.frameGeometry().width() * 6 / 10, 200);
    w.settle();
    const QPoint put = w.form.pos();
    for (int second = 0; second < 2; ++second) {
        clock.advance(1000);
        w.settle();
    }
    EXPECT_EQ(w.form.pos(), put);

    // A look-up's answer grows the window: it moves left by its growth, no more.
    const QRect before = w.form.frameGeometry();
    name->setText(kName);
    w.settle();
    const int grown = w.form.frameGeometry().width() - before.width();
    EXPECT_GT(grown, 0);
    EXPECT_EQ(w.form.frameGeometry().right(), before.right());
    EXPECT_EQ(w.form.y(), put.y());
}

// Scrolling a grid, dragging a column's edge and editing a cell are the
// clerk's: the window and its controls stay. Rows the program adds get their
// columns' room.
TEST(TheClerksGestures, AGridScrolledWidenedOrEditedMovesNothing) {
    enum Gesture { Scroll, WidenColumn, EditCell };
    for (const Gesture g : {Scroll, WidenColumn, EditCell}) {
        SCOPED_TRACE(int(g));
        ClerksWindow w;
        auto* grid = new QTableView(&w.form);
        grid->setObjectName(QStringLiteral("DataGrid1"));
        grid->setMinimumWidth(300);
        w.fields->addRow(grid);
        QStandardItemModel model(60, 3);
        for (int r = 0; r < 60; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("R%1").arg(r)));
        // A long value far down the list: in sight only once the clerk scrolls.
        model.setItem(59, 1, new QStandardItem(kName + kName));
        grid->setModel(&model);
        platform::keepColumnsFitted(*grid);
        w.show();
        QTest::qWait(20);
        w.settle();
        const auto before = w.places();
        const int column = grid->columnWidth(1);
        if (g == Scroll) {
            grid->scrollToBottom();
            QTest::qWait(20);
            w.settle();
            grid->scrollToTop();
        } else if (g == WidenColumn) {
            grid->horizontalHeader()->resizeSection(0, grid->columnWidth(0) + 300);
        } else {
            const QModelIndex ix = model.index(0, 1);
            grid->setCurrentIndex(ix);
            grid->edit(ix);
            w.settle();
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, kName + kName);
            QTest::keyClick(editor, Qt::Key_Return);
        }
        QTest::qWait(20);
        w.settle();
        const auto after = w.places();
        EXPECT_EQ(after.at(QStringLiteral("window")), before.at(QStringLiteral("window")));
        EXPECT_EQ(after.at(QStringLiteral("DataGrid1")), before.at(QStringLiteral("DataGrid1")));
        if (g != WidenColumn) {
            EXPECT_EQ(grid->columnWidth(1), column);
        }
    }

    // Rows the program adds are the program's: their columns get room.
    ClerksWindow w;
    auto* grid = new QTableView(&w.form);
    grid->setObjectName(QStringLiteral("DataGrid1"));
    w.fields->addRow(grid);
    QStandardItemModel model(1, 2);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("1")));
    grid->setModel(&model);
    platform::keepColumnsFitted(*grid);
    w.show();
    const int narrow = w.form.width();
    model.appendRow({new QStandardItem(QStringLiteral("2")), new QStandardItem(kName)});
    QTest::qWait(20);
    w.settle();
    EXPECT_GT(w.form.width(), narrow);
    EXPECT_GE(grid->columnWidth(1), QFontMetrics(grid->font()).horizontalAdvance(kName));
}

// Counts the room requests a window is sent.
class RoomRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == platform::roomRequestEvent()) ++count;
        return false;
    }
};

// An editable drop-down's completion is what the clerk typed: the drop-down
// keeps its width, and its keys ask for no room.
TEST(TheClerksGestures, ACompletedChoiceKeepsTheDropDownsWidth) {
    ClerksWindow w;
    auto* machine = new QComboBox(&w.form);
    machine->setObjectName(QStringLiteral("Combo1"));
    machine->setEditable(true);
    machine->addItems(
        {QStringLiteral("MACHINE JET DYEING HIGH TEMPERATURE 1200 KG NO. 12"), QStringLiteral("WINDER")});
    machine->setFixedWidth(100);
    machine->setCurrentIndex(-1);
    w.fields->addRow(QStringLiteral("Machine"), machine);
    w.box("TxtNote");
    w.show();
    const auto before = w.places();
    RoomRequests requests;
    w.form.installEventFilter(&requests);
    machine->setFocus();
    ClerksWindow::typeKeys(machine->lineEdit(), QStringLiteral("MA"));
    EXPECT_TRUE(machine->currentText().startsWith(QStringLiteral("MACHINE JET")))
        << machine->currentText().toStdString();
    EXPECT_EQ(w.places(), before);
    EXPECT_EQ(requests.count, 0);
}

// A label repeating what the clerk types takes no room from the box beside it
// while the clerk types; it gets its room once the clerk leaves the box.
TEST(TheClerksGestures, APreviewOfTheTypingTakesNoRoomFromItsNeighbour) {
    ClerksWindow w;
    auto* row = new QHBoxLayout;
    auto* note = new QLineEdit(&w.form);
    note->setObjectName(QStringLiteral("TxtNote"));
    auto* preview = new QLabel(&w.form);
    preview->setObjectName(QStringLiteral("LblPreview"));
    row->addWidget(note);
    row->addWidget(preview);
    w.fields->addRow(QStringLiteral("Note"), row);
    QLineEdit* next = w.box("TxtNext");
    QObject::connect(note, &QLineEdit::textChanged, preview, &QLabel::setText);
    w.form.resize(700, 120);
    w.show();
    const auto before = w.places();
    note->setFocus();
    ClerksWindow::typeKeys(note, testsupport::kLongTyping.left(30));
    EXPECT_EQ(w.places(), before);
    next->setFocus(Qt::TabFocusReason);
    w.settle();
    EXPECT_GE(preview->width(), QFontMetrics(preview->font()).horizontalAdvance(preview->text()));
}

// What the clerk typed is told by where the change comes from, not by its text.
TEST(TheClerksGestures, TypedIsWhatTheClerksKeysChangedWhateverTheText) {
    // A program value equal to what the clerk typed earlier gets its room.
    {
        ClerksWindow w;
        QLineEdit* name = w.box("TxtName");
        QLineEdit* other = w.box("TxtOther");
        w.form.resize(200, 100);
        w.show();
        name->setFocus();
        QTest::keyClicks(name, kName);
        other->setFocus(Qt::TabFocusReason);
        w.settle();
        name->clear(); // the next record: cleared, then its name put in
        name->setText(kName);
        w.settle();
        EXPECT_GE(name->width(), QFontMetrics(name->font()).horizontalAdvance(kName));
    }
    // A handler that rewrites what is typed (in capitals) widens nothing at each key.
    {
        ClerksWindow w;
        QLineEdit* code = w.box("TxtCode");
        w.form.resize(200, 100);
        w.show();
        QObject::connect(code, &QLineEdit::textEdited, code,
                         [code](const QString& t) { code->setText(t.toUpper()); });
        const auto before = w.places();
        code->setFocus();
        ClerksWindow::typeKeys(code, testsupport::kLongTyping.toLower());
        EXPECT_EQ(code->text(), testsupport::kLongTyping);
        EXPECT_EQ(w.places(), before);
    }
    // A label repeating the typing in small letters is the typing too.
    {
        ClerksWindow w;
        QLineEdit* code = w.box("TxtCode");
        auto* echo = new QLabel(&w.form);
        echo->setObjectName(QStringLiteral("LblCode"));
        w.fields->addRow(echo);
        QObject::connect(code, &QLineEdit::textChanged, echo,
                         [echo](const QString& t) { echo->setText(t.toLower()); });
        w.form.resize(200, 100);
        w.show();
        const auto before = w.places();
        code->setFocus();
        ClerksWindow::typeKeys(code, testsupport::kLongTyping);
        EXPECT_EQ(w.places(), before);
    }
}

// A maximised window is neither moved nor shrunk when the program puts a value
// in, also where the platform's maximised frame reaches past the screen.
TEST(TheClerksGestures, AMaximisedWindowStaysMaximised) {
    ClerksWindow w;
    auto* label = new QLabel(&w.form);
    label->setObjectName(QStringLiteral("LblKet"));
    w.fields->addRow(label);
    w.form.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
    w.settle();
    w.form.setGeometry(w.form.screen()->availableGeometry().adjusted(-4, 26, 4, 4));
    w.form.setWindowState(w.form.windowState() | Qt::WindowMaximized);
    w.settle();
    ASSERT_TRUE(w.form.windowState() & Qt::WindowMaximized);
    const QRect maximised = w.form.geometry();
    label->setText(kName);
    w.settle();
    EXPECT_EQ(w.form.geometry(), maximised);
    EXPECT_TRUE(w.form.windowState() & Qt::WindowMaximized);
}

} // namespace
