// A check that belongs to leaving a box runs when the clerk leaves it for
// another control of its window (or, where asked, presses Enter), never on a
// popup menu, a switch to another window, or the window closing.
#include "platform/Leaving.h"
#include "Gestures.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Reason {
    const char* what;
    std::function<void(QDialog& window, QLineEdit& box, QLineEdit& next)> act;
    int runs;        // times the check ran
    int runsOnEnter; // the same for a check that Enter runs too
};

TEST(Leaving, TheCheckRunsWhenTheBoxIsLeftForAnotherControlOnly) {
    const Reason reasons[] = {
        {"Tab", [](QDialog&, QLineEdit& box, QLineEdit&) { QTest::keyClick(&box, Qt::Key_Tab); }, 1, 1},
        {"Shift+Tab",
         [](QDialog&, QLineEdit& box, QLineEdit&) {
             QTest::keyClick(&box, Qt::Key_Backtab, Qt::ShiftModifier);
         },
         1, 1},
        {"click on another box",
         [](QDialog&, QLineEdit&, QLineEdit& next) { QTest::mouseClick(&next, Qt::LeftButton); }, 1, 1},
        {"the window moves the focus on", [](QDialog&, QLineEdit&, QLineEdit& next) { next.setFocus(); }, 1,
         1},
        {"Enter", [](QDialog&, QLineEdit& box, QLineEdit&) { QTest::keyClick(&box, Qt::Key_Return); }, 0, 1},
        {"typing", [](QDialog&, QLineEdit& box, QLineEdit&) { QTest::keyClicks(&box, "1500"); }, 0, 0},
        {"popup menu",
         [](QDialog& window, QLineEdit& box, QLineEdit&) { testsupport::popupMenuOver(window, box); }, 0, 0},
        {"another window",
         [](QDialog& window, QLineEdit&, QLineEdit&) { testsupport::anotherWindowAndBack(window); }, 0, 0},
        {"the window closes", [](QDialog& window, QLineEdit&, QLineEdit&) { window.close(); }, 0, 0},
    };
    for (const Reason& r : reasons)
        for (const bool onEnter : {false, true}) {
            SCOPED_TRACE(std::string(r.what) + (onEnter ? ", Enter runs it" : ""));
            QDialog window;
            auto* l = new QVBoxLayout(&window);
            auto* box = new QLineEdit(&window);
            auto* next = new QLineEdit(&window);
            l->addWidget(box);
            l->addWidget(next);
            auto runs = std::make_shared<int>(0);
            platform::whenLeft(
                box, &window, [runs] { ++*runs; }, onEnter);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            box->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), box);
            r.act(window, *box, *next);
            EXPECT_EQ(*runs, onEnter ? r.runsOnEnter : r.runs);
        }
}

} // namespace
