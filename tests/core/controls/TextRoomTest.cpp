// A window makes room for the values the program puts into its boxes and
// labels, measured by the window check (which shares none of its code).
#include "platform/TextRoom.h"
#include "WindowChecks.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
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
    platform::makeRoomForTexts(window);
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::textFaults(window).isEmpty())
        << testsupport::textFaults(window).join('\n').toStdString();
    const int wide = window.width();
    EXPECT_GT(wide, 200);

    // A shorter value later: nothing shrinks, so the window stays still from record to record.
    box->setText(QStringLiteral("PT A"));
    label->setText(QStringLiteral("PT A"));
    platform::makeRoomForTexts(window);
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
        platform::makeRoomForTexts(window);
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
    platform::makeRoomForTexts(window);
    QApplication::processEvents();
    EXPECT_LE(window.frameGeometry().width(), testsupport::kScreenWidth);
}

} // namespace
