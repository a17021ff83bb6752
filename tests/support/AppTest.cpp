/*
 * Builds a complete application around a test database, with scripted windows, a clock and
 * recorded reports, and gives the tests the moves of a user: signing in, opening windows, typing,
 * clicking and reading messages. TestApp owns the parts and ties them together in one context,
 * which the registered windows work on. AppTest holds one such application, and its helpers find
 * controls by name and report problems as test failures instead of stopping. Some helpers also
 * exist in a form that takes the application as an argument, so a test with two clerks on one
 * database can drive either of them.
 */
#include "AppTest.h"

#include "Subsystems.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace testsupport {

TestApp::TestApp(std::unique_ptr<TestDb> db) : tdb_(std::move(db)) {
    // A user interface event that no test prepared for becomes a test failure at once, instead of
    // passing unnoticed.
    ui_.onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
    windows_ = std::make_unique<platform::ScriptedWindows>(ui_);
    connections_ = std::make_unique<db::Connections>(settings_, dir_.path());
    // The context is given the windows and connections by reference, so both must exist before it.
    // The values are matched by position and have to follow the order of the fields in AppContext.
    ctx_.reset(new core::AppContext{tdb_->db(),
                                    ui_,
                                    *windows_,
                                    clock_,
                                    settings_,
                                    platform::ProgramFolder(dir_.path()),
                                    *connections_,
                                    reports_,
                                    {QStringLiteral("Provider=SQLite;Data Source=:memory:"), {}, {}},
                                    QStringLiteral("Provider=SQLite;Data Source=:memory:"),
                                    {}});
    // Comes last because the registration needs the finished context; only after it can windows be
    // fetched by name.
    app::registerAllWindows(*ctx_);
}

TestApp::~TestApp() {
    // Windows closed during the test were handed to deleteLater, and no event
    // loop runs after it: delete them now, while the context they use exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windows_.reset(); // windows go before the context they use
    ctx_.reset();
}

AppTest::AppTest() : app_(std::make_unique<TestApp>()) {}

AppTest::AppTest(std::unique_ptr<TestDb> db) : app_(std::make_unique<TestApp>(std::move(db))) {}

AppTest::~AppTest() = default;

void AppTest::signInAs(const QString& userId, const QString& division, const QString& level) {
    signInAs(*app_, userId, division, level);
}

// Fills the session directly and goes through no login window. The level ends up in
// CurrentDivisionID.
void AppTest::signInAs(TestApp& clerk, const QString& userId, const QString& division, const QString& level) {
    clerk.ctx().session.CurrentUserID = userId;
    clerk.ctx().session.CurrentDivision = division;
    clerk.ctx().session.CurrentDivisionID = level;
}

platform::Form* AppTest::open(const QString& name) {
    return open(*app_, name);
}

// Loads and activates the window without showing it on screen. An unknown name is recorded as a
// failure and gives null, so callers that go on must check the result.
platform::Form* AppTest::open(TestApp& clerk, const QString& name) {
    platform::Form* f = clerk.windows().form(name);
    EXPECT_NE(f, nullptr) << "window " << name.toStdString() << " is not registered";
    if (!f) return nullptr;
    f->ensureLoaded();
    f->activate();
    return f;
}

// Keyboard focus goes only to an active window, and activation arrives as an event, so the events
// are processed before returning.
void AppTest::showOnScreen(QWidget* form) {
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
}

QWidget* AppTest::tabInto(QWidget* form, const QString& name) {
    showOnScreen(form);
    QWidget* w = control(form, name);
    if (!w) return nullptr;
    // The reason matters: a line edit entered by Tab selects its whole text, which it does not do
    // for a plain setFocus.
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->hasFocus()) << name.toStdString() << " did not get the focus";
    return w;
}

void AppTest::leaveByTab(QWidget* form, const QString& name) {
    if (!tabInto(form, name)) return;
    // The key goes to the widget that really holds the focus, which can differ from the named
    // control if that one passes its focus on.
    QWidget* in = QApplication::focusWidget();
    QTest::keyClick(in, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), in) << "Tab stays in " << name.toStdString();
}

// Each connection holds its own share of the counter, so it stays valid however long the form or
// the caller lives. Buttons created after this call are not counted.
std::shared_ptr<int> AppTest::countClicks(QObject* form) {
    auto n = std::make_shared<int>(0);
    for (auto* b : form->findChildren<QAbstractButton*>())
        QObject::connect(b, &QAbstractButton::clicked, b, [n] { ++*n; });
    return n;
}

void AppTest::type(QObject* form, const QString& name, const QString& text) {
    QWidget* w = control(form, name);
    if (!w) return;
    // The old text is selected and deleted first, so typing replaces it. The new text is sent key
    // by key and passes through the validators and key handlers a user would meet.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->selectAll();
        e->del();
        QTest::keyClicks(e, text);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // No keys are sent to a combo box. In a fixed list, a text that is not found gives index
        // -1 and leaves nothing selected.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text));
        return;
    }
    if (auto* t = qobject_cast<QTextEdit*>(w)) {
        t->clear();
        QTest::keyClicks(t, text);
        return;
    }
    ADD_FAILURE() << name.toStdString() << " takes no typing";
}

void AppTest::pressKey(QObject* form, const QString& name, Qt::Key key) {
    if (QWidget* w = control(form, name)) QTest::keyClick(w, key);
}

void AppTest::click(QObject* form, const QString& name) {
    // Buttons are searched before menu items, so a button wins if both bear the name. A disabled
    // target is reported and not triggered.
    if (auto* b = form->findChild<QAbstractButton*>(name)) {
        EXPECT_TRUE(b->isEnabled()) << name.toStdString() << " is disabled";
        if (b->isEnabled()) b->click();
        return;
    }
    if (auto* a = form->findChild<QAction*>(name)) {
        EXPECT_TRUE(a->isEnabled()) << name.toStdString() << " is disabled";
        EXPECT_TRUE(a->isVisible()) << name.toStdString() << " is hidden";
        if (a->isEnabled() && a->isVisible()) a->trigger();
        return;
    }
    ADD_FAILURE() << "no button or menu item " << name.toStdString();
}

void AppTest::pickRow(QObject* form, const QString& gridName, int row) {
    if (auto* v = control<QAbstractItemView>(form, gridName)) {
        // Selecting from code does not make the view emit clicked, so after the current cell and
        // the row selection are set the signal is sent by hand, in the order a mouse click would
        // cause.
        const QModelIndex ix = v->model()->index(row, 0);
        v->setCurrentIndex(ix);
        if (auto* sel = v->selectionModel())
            sel->select(ix, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        emit v->clicked(ix);
    }
}

QString AppTest::text(QObject* form, const QString& name) {
    // Casting a null pointer gives null again, so a control that is not found falls through to the
    // empty string, as does a control of another kind.
    QWidget* w = control(form, name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    return {};
}

QStringList AppTest::messages() const {
    return messages(*app_);
}

const platform::RecordedBox& AppTest::lastBox() const {
    return lastBox(*app_);
}

QStringList AppTest::messages(TestApp& clerk) {
    QStringList out;
    for (const auto& b : clerk.ui().boxes())
        out << b.text;
    return out;
}

const platform::RecordedBox& AppTest::lastBox(TestApp& clerk) {
    // Stands in when no box has appeared, so the returned reference stays valid and a test
    // comparing its text fails normally.
    static const platform::RecordedBox none;
    return clerk.ui().boxes().empty() ? none : clerk.ui().boxes().back();
}

// The base class must first create a database that can be shared; the second application then gets
// its own connection to that same data, with its own session and windows.
TwoClerksTest::TwoClerksTest() : AppTest(TestDb::shareable()) {
    b_ = std::make_unique<TestApp>(app().testDb().secondConnection());
}

// The second clerk's program closes before the first drops the database.
TwoClerksTest::~TwoClerksTest() {
    b_.reset();
}

} // namespace testsupport
