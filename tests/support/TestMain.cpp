// main() of every test program: widgets on the offscreen platform, on a
// clerk's laptop screen with its taskbar, and the cheapest password hashes,
// since every fresh database hashes its administrator's.
#include "TestDb.h"
#include "WindowChecks.h"
#include "admin/Users.h"
#include "platform/WindowShape.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QTemporaryFile>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The clerk's window manager keeps a maximised window off the taskbar; the
// offscreen platform fills its whole screen with it. A maximised window is
// given the screen's free area here, as a window manager reports it.
class KeepsOffTheTaskbar : public QObject {
protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Resize && e->type() != QEvent::WindowStateChange) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || !(w->windowState() & Qt::WindowMaximized) || !w->windowHandle())
            return false;
        QWindow* window = w->windowHandle();
        QPlatformWindow* platform = window->handle();
        if (!platform || !window->screen()) return false;
        const QRect free = window->screen()->availableGeometry().marginsRemoved(platform->frameMargins());
        if (platform->geometry() == free) return false;
        platform->QPlatformWindow::setGeometry(free);
        QWindowSystemInterface::handleGeometryChange(window, free);
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    // Windows are shown on a screen of the clerks' size at 96 dpi.
    QTemporaryFile screen(QDir::tempPath() + QStringLiteral("/rurozi-screen-XXXXXX.json"));
    const QByteArray qpa = qgetenv("QT_QPA_PLATFORM");
    if ((qpa.isEmpty() || qpa == "offscreen") && screen.open()) {
        const QJsonObject clerk{{QStringLiteral("name"), QStringLiteral("clerk")},
                                {QStringLiteral("x"), 0},
                                {QStringLiteral("y"), 0},
                                {QStringLiteral("width"), platform::kScreenWidth},
                                {QStringLiteral("height"), platform::kScreenHeight},
                                {QStringLiteral("logicalDpi"), 96},
                                {QStringLiteral("logicalBaseDpi"), 96},
                                {QStringLiteral("dpr"), 1}};
        screen.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), QJsonArray{clerk}}}).toJson());
        screen.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    }
    core::admin::useCheapPasswordHashesForTests(true);
    testsupport::fullSchema(); // the program's tables, for what windows declare they show
    QApplication app(argc, argv);
    KeepsOffTheTaskbar keeper;
    // The offscreen platform offers the whole screen; a clerk's laptop keeps
    // the taskbar's room of it, as every window must keep to.
    if (QScreen* s = QGuiApplication::primaryScreen(); s && s->availableGeometry() == s->geometry()) {
        QWindowSystemInterface::handleScreenGeometryChange(
            s, s->geometry(), s->geometry().adjusted(0, 0, 0, -testsupport::kTaskbar));
        QWindowSystemInterface::flushWindowSystemEvents();
        app.installEventFilter(&keeper);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
