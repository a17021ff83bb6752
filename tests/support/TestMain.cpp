// main() of every test program: widgets on the offscreen platform, and the
// cheapest password hashes, since every fresh database hashes its administrator's.
#include "admin/Users.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    core::admin::useCheapPasswordHashesForTests(true);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
