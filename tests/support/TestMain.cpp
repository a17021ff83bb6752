// main() of every test program: widgets on the offscreen platform, and the
// cheapest password hashes, since every fresh database hashes its administrator's.
#include "admin/Users.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Windows are shown on a screen of the clerks' size, 1366 x 768 at 96 dpi.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" RUROZI_TEST_SCREEN);
    core::admin::useCheapPasswordHashesForTests(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
