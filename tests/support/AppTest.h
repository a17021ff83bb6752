#pragma once
// The fixture of window and rule tests: a fresh database, a fixed clock, the
// scripted boxes and window host, and helpers that work a window through its
// named controls.
#include "TestDb.h"
#include "core/AppContext.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

// The program on a test database: the scripted platform, a program folder of
// its own and every window registered.
class TestApp {
public:
    explicit TestApp(std::unique_ptr<TestDb> db = std::make_unique<TestDb>());
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    db::Database& db() { return tdb_->db(); }
    TestDb& testDb() { return *tdb_; }
    core::AppContext& ctx() { return *ctx_; }
    platform::ScriptedUi& ui() { return ui_; }
    platform::ScriptedWindows& windows() { return *windows_; }
    platform::ScriptedClock& clock() { return clock_; }
    platform::MemorySettings& settings() { return settings_; }
    QString programDir() const { return dir_.path(); }
    report::RecordingReportService& reports() { return reports_; }

private:
    std::unique_ptr<TestDb> tdb_;
    QTemporaryDir dir_;
    platform::ScriptedUi ui_;
    std::unique_ptr<platform::ScriptedWindows> windows_;
    platform::ScriptedClock clock_;
    platform::MemorySettings settings_;
    std::unique_ptr<db::Connections> connections_;
    report::RecordingReportService reports_;
    std::unique_ptr<core::AppContext> ctx_;
};

class AppTest : public ::testing::Test {
protected:
    AppTest();
    explicit AppTest(std::unique_ptr<TestDb> db);
    ~AppTest() override;

    TestApp& app() { return *app_; }
    db::Database& db() { return app_->db(); }
    core::AppContext& ctx() { return app_->ctx(); }
    platform::ScriptedUi& ui() { return app_->ui(); }
    platform::ScriptedWindows& windows() { return app_->windows(); }
    platform::ScriptedClock& clock() { return app_->clock(); }
    platform::MemorySettings& settings() { return app_->settings(); }
    QString programDir() const { return app_->programDir(); }
    report::RecordingReportService& reports() { return app_->reports(); }

    // Signs a user in directly (session variables only), for tests of working windows.
    void signInAs(const QString& userId, const QString& division, const QString& level);
    static void signInAs(TestApp& clerk, const QString& userId, const QString& division,
                         const QString& level);

    // Opens a window by name as if shown (loaded, presets applied, activated) and
    // leaves it open for the test to work; in the test's program, or in a given
    // clerk's (TwoClerksTest).
    platform::Form* open(const QString& name);
    static platform::Form* open(TestApp& clerk, const QString& name);
    template <class T> T* open(const QString& name) { return open<T>(*app_, name); }
    template <class T> static T* open(TestApp& clerk, const QString& name) {
        auto* f = qobject_cast<T*>(open(clerk, name));
        EXPECT_NE(f, nullptr) << "window " << name.toStdString() << " is not a "
                              << T::staticMetaObject.className();
        return f;
    }

    // Puts an opened window on the (offscreen) screen, so that what a shown
    // dialog does with keys (default buttons, Escape) is live for the test.
    static void showOnScreen(QWidget* form);
    // Shows the window and gives the named control the focus as the Tab key does
    // (a grid then gets its focus-in handling); returns the control.
    static QWidget* tabInto(QWidget* form, const QString& name);
    // Leaves the box for the next control as the clerk does, by Tab (the window
    // shown, the box given the focus first): the box's checks of leaving run.
    static void leaveByTab(QWidget* form, const QString& name);
    // Counts the clicks of every button of the window from now on.
    static std::shared_ptr<int> countClicks(QObject* form);

    // Controls by their object name; a missing one fails the test.
    template <class T = QWidget> static T* control(QObject* form, const QString& name) {
        T* c = form->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << "no control " << name.toStdString();
        return c;
    }
    // Replaces the box's text by typing (the box's change handlers run).
    static void type(QObject* form, const QString& name, const QString& text);
    static void pressKey(QObject* form, const QString& name, Qt::Key key);
    // Clicks a button or triggers a menu item; a disabled or hidden one fails the test.
    static void click(QObject* form, const QString& name);
    static void pickRow(QObject* form, const QString& gridName, int row);
    static QString text(QObject* form, const QString& name);

    // The recorded boxes' texts, in order; of the test's program or of a clerk's.
    QStringList messages() const;
    const platform::RecordedBox& lastBox() const;
    static QStringList messages(TestApp& clerk);
    static const platform::RecordedBox& lastBox(TestApp& clerk);

private:
    std::unique_ptr<TestApp> app_;
};

// Two clerks on one database, each with the program's windows on a connection
// of its own, as two desktops of the factory: clerk A is the test's own program
// (app(), db(), open(name)), clerk B a second one. Both work step by step in
// one thread, so a test says exactly who does what when.
class TwoClerksTest : public AppTest {
protected:
    TwoClerksTest();
    ~TwoClerksTest() override;
    TestApp& clerkA() { return app(); }
    TestApp& clerkB() { return *b_; }

private:
    std::unique_ptr<TestApp> b_;
};

} // namespace testsupport
