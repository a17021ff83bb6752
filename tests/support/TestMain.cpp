// main() of every test program: widgets on the offscreen platform, on a
// clerk's laptop screen with its taskbar, and the cheapest password hashes,
// since every fresh database hashes its administrator's.
#include "TestDb.h"
#include "admin/Users.h"

#include <QApplication>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Windows are shown on a screen of the clerks' size, 1366 x 768 at 96 dpi.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RUROZI_TEST_SCREEN);
    core::admin::useCheapPasswordHashesForTests(true);
    testsupport::fullSchema(); // the program's tables, for what windows declare they show
    QApplication app(argc, argv);
    // The offscreen platform offers the whole screen; a clerk's laptop keeps
    // 40 px of it for the taskbar (1366 x 728 available), as every window
    // must keep to.
    if (QScreen* s = QGuiApplication::primaryScreen(); s && s->availableGeometry() == s->geometry()) {
        QWindowSystemInterface::handleScreenGeometryChange(s, s->geometry(),
                                                           s->geometry().adjusted(0, 0, 0, -40));
        QWindowSystemInterface::flushWindowSystemEvents();
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
