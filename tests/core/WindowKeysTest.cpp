// The keys every window shares, pressed in shown windows: no default button,
// Escape closes only a window that asked for it, Tab leaves a memo box, and the
// sign-in puts the user back where the fault was.
#include "AppTest.h"
#include "mainwindow/FrmMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace testsupport;

namespace {

// A window made the way windows make their controls: a text box, a memo box,
// two plain push buttons (the first one a dialog would make its default).
class PlainWindow : public platform::Form {
public:
    PlainWindow() {
        auto* l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        memo = new QTextEdit(this);
        first = new QPushButton(QStringLiteral("&Save"), this);
        second = new QPushButton(QStringLiteral("&Print"), this);
        for (QWidget* w : std::initializer_list<QWidget*>{box, memo, first, second})
            l->addWidget(w);
        connect(first, &QPushButton::clicked, this, [this] { ++saves; });
        connect(second, &QPushButton::clicked, this, [this] { ++prints; });
    }
    QLineEdit* box;
    QTextEdit* memo;
    QPushButton* first;
    QPushButton* second;
    int saves = 0;
    int prints = 0;
};

class WindowKeys : public AppTest {};

TEST_F(WindowKeys, EnterAndEscapeInAShownWindowDoOnlyWhatTheWindowSays) {
    PlainWindow w;
    w.ensureLoaded();
    showOnScreen(&w);
    for (auto* b : {w.first, w.second})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();

    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(w.box, k);
    EXPECT_EQ(w.saves + w.prints, 0) << "Enter in a text box presses no button";

    // A button with the focus is pressed by Enter, as on any desktop.
    w.second->setFocus();
    QTest::keyClick(w.second, Qt::Key_Return);
    EXPECT_EQ(w.prints, 1);
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(w.prints, 1) << "the button that had the focus did not become the default";

    QTest::keyClick(w.box, Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isUnloaded()) << "Escape does not close a window that did not ask for it";
    EXPECT_TRUE(w.isVisible());
}

TEST_F(WindowKeys, EscapeClosesAWindowThatAskedForIt) {
    {
        PlainWindow w;
        w.closeOnEscape(w.memo); // only in this control
        w.ensureLoaded();
        showOnScreen(&w);
        QTest::keyClick(w.box, Qt::Key_Escape);
        EXPECT_FALSE(w.isUnloaded());
        QTest::keyClick(w.memo, Qt::Key_Escape);
        EXPECT_TRUE(w.isUnloaded());
    }
    {
        PlainWindow w;
        w.closeOnEscape(); // anywhere
        w.ensureLoaded();
        showOnScreen(&w);
        QTest::keyClick(w.box, Qt::Key_Escape);
        EXPECT_TRUE(w.isUnloaded());
    }
    // The product-feature list closes on Escape in its grid.
    platform::Form* f = open("FrmSProductFeatureList");
    ASSERT_NE(f, nullptr);
    showOnScreen(f);
    pressKey(f, "DataGrid1", Qt::Key_Escape);
    EXPECT_TRUE(f->isUnloaded());
}

TEST_F(WindowKeys, EscapeInTheMainWindowDoesNotEndTheProgram) {
    signInAs("admin", "admin", "0");
    windows().showModeless(QStringLiteral("FrmMain"));
    auto* main = windows().existing<core::FrmMain>(QStringLiteral("FrmMain"));
    ASSERT_NE(main, nullptr);
    showOnScreen(main);
    QTest::keyClick(main, Qt::Key_Escape);
    QTest::keyClick(main, Qt::Key_Return);
    EXPECT_FALSE(windows().programEnded());
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(ui().boxes().empty());
}

TEST_F(WindowKeys, TabLeavesAMemoBox) {
    PlainWindow w;
    w.ensureLoaded();
    showOnScreen(&w);
    w.memo->setFocus();
    QTest::keyClick(w.memo, Qt::Key_Tab);
    EXPECT_EQ(w.memo->toPlainText(), QString());

    // The address of the customer master.
    platform::Form* f = windows().form(QStringLiteral("FrmSCustomer"));
    ASSERT_NE(f, nullptr);
    windows().showModeless(f);
    showOnScreen(f);
    click(f, "CmdAdd");
    auto* address = control<QTextEdit>(f, "TxtAddress");
    ASSERT_TRUE(address->isEnabled() && !address->isReadOnly());
    address->setFocus();
    type(f, "TxtAddress", "Jl. Raya 1");
    QTest::keyClick(address, Qt::Key_Tab);
    EXPECT_EQ(address->toPlainText(), "Jl. Raya 1");
    EXPECT_TRUE(address->tabChangesFocus());
    f->forceUnload();
}

TEST_F(WindowKeys, AfterARefusedSignInTheFaultyBoxHasTheFocusAndItsTextIsSelected) {
    db().exec(
        "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('budi', 'rahasia', 'sales', '6')");
    platform::Form* f = windows().form(QStringLiteral("FrmLogin"));
    ASSERT_NE(f, nullptr);
    f->ensureLoaded();
    f->activate();
    showOnScreen(f);
    type(f, "TxtUser", "budi");
    type(f, "TxtPass", "salah");
    auto* user = control<QLineEdit>(f, "TxtUser");
    auto* pass = control<QLineEdit>(f, "TxtPass");
    user->setFocus();
    pressKey(f, "TxtPass", Qt::Key_Return);
    EXPECT_EQ(lastBox().text, "Incorrect Password");
    EXPECT_EQ(f->focusWidget(), pass);
    EXPECT_EQ(pass->selectedText(), "salah");

    type(f, "TxtUser", "nobody");
    pass->setFocus();
    pressKey(f, "TxtPass", Qt::Key_Return);
    EXPECT_EQ(lastBox().text, "User not Found");
    EXPECT_EQ(f->focusWidget(), user);
    EXPECT_EQ(user->selectedText(), "nobody");
    EXPECT_FALSE(f->isUnloaded());
    f->forceUnload();
}

} // namespace

namespace {

// The button-style menu: the button under the mouse is highlighted, and only
// while the mouse is over it.
TEST_F(WindowKeys, TheMenuButtonsLoseTheirHighlightWhenTheMouseLeaves) {
    signInAs("admin", "admin", "0");
    platform::Form* f = open("FrmMainMenu");
    ASSERT_NE(f, nullptr);
    showOnScreen(f);
    QPalette light = f->palette();
    light.setColor(QPalette::Light, QColor(200, 220, 240)); // the light edge colour, told apart from white
    f->setPalette(light);
    auto* cmd = control<QPushButton>(f, "Cmd2");
    const QColor white(Qt::white);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), cmd->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(cmd, &enter);
    EXPECT_EQ(cmd->palette().color(QPalette::Button), QColor(200, 220, 240));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(cmd, &leave);
    EXPECT_EQ(cmd->palette().color(QPalette::Button), white);

    QApplication::sendEvent(cmd, &enter);
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), f->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f, &move);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(control<QPushButton>(f, QStringLiteral("Cmd%1").arg(i))->palette().color(QPalette::Button),
                  white)
            << i;
    f->forceUnload();
}

} // namespace
