// A window makes room for the values the program puts into its boxes and
// labels, measured by the window check (which shares none of its code).
#include "platform/TextRoom.h"
#include "WindowChecks.h"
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
