/*
 * Plays focus changes and wheel turns on shown windows, and runs the event loop so that their
 * effects have arrived when each call returns.
 */
#include "Gestures.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// popup() returns at once where exec() would block; the event rounds let the menu open, then
// close, before the caller looks.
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

// The event enters through Qt's platform layer and takes the normal dispatch path. The window must
// have been shown, since windowHandle() is null before its native window exists.
void wheelOver(QWidget& control, int angle) {
    const QPoint at = control.rect().center();
    QWidget* window = control.window();
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), control.mapTo(window, at),
                                             control.mapToGlobal(at), QPoint(), QPoint(0, angle));
    QWindowSystemInterface::flushWindowSystemEvents();
}

} // namespace testsupport
