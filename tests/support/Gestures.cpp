#include "Gestures.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

void popupMenuOver(QWidget& window, QWidget& control) {
    QMenu menu(&window);
    menu.addAction(QStringLiteral("Copy"));
    menu.popup(control.mapToGlobal(QPoint(2, 2)));
    QApplication::processEvents();
    menu.close();
    QApplication::processEvents();
}

void anotherWindowAndBack(QWidget& window) {
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    other.hide();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace testsupport
