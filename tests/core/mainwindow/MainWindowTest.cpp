/*
 * Drives the main window and the button menu as a user would and checks what they show and open. A
 * test starts the main window, signs in through the real login form and then sends mouse, key or
 * accessibility actions; modal forms that open leave their names in a shared list. Handlers and
 * expected answers must be set before the action that needs them, because a modal form or question
 * is dealt with inside that action. The later tests compare the toolbar's lists with the menu
 * bar's menus, by role, name and keyboard use.
 */
#include "AppTest.h"
#include "mainwindow/FrmMain.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace testsupport;
using platform::Answer;

namespace {

// Sends the event straight to the widget, so no real pointer is needed. sendEvent() returns after
// the widget has handled it, and the effect can be checked on the next line.
void enter(QWidget* w) {
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}
// No button is held, which makes this a plain hover and not a drag.
void moveOver(QWidget* w) {
    QMouseEvent e(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// A press and a release at the same point. In the release the button is named as the cause but no
// longer counted as held, as in a real click.
void clickOn(QWidget* w) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Signs in through the login form, unlike tests that set the session with signInAs(), so a test
// can follow what the main window does when the user changes.
class MainWindow : public AppTest {
protected:
    MainWindow() {
        // The time is fixed before any window is made, so the status bar's clock can be compared
        // with exact values.
        clock().setNow(QDateTime(QDate(2025, 12, 20), QTime(10, 30)));
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Budi', 'p', 'dyeing', '1')");
        for (const char* w : {"FrmUserMan", "FrmDataAdmin", "FrmAddUser", "FrmListUser", "FrmUpdateInv",
                              "FrmCheckSProduct", "FrmSOrderItem", "FrmWorkEffortNew"})
            windows().registerForm(QLatin1String(w), [] { return new platform::Form; });
        // Modal forms only. A form opened modeless, or one that a test has given its own onShow
        // handler, does not end up in this list by itself.
        windows().onAnyModal = [this](platform::Form& f) { shown << f.formName(); };
    }
    // Leaves nobody signed in, so a test can look at the window before the first user. The window
    // is owned by the window manager; the pointer is just for use.
    core::FrmMain* start() {
        windows().showModeless(windows().form("FrmMain"));
        return windows().existing<core::FrmMain>("FrmMain");
    }
    // The handler is set first because showModal() returns only when the login form is done:
    // typing and clicking happen while that call is still running. The handler keeps copies of
    // both strings.
    void signIn(const QString& user, const QString& password) {
        windows().onShow("FrmLogin", [=](platform::Form& f) {
            type(&f, "TxtUser", user);
            type(&f, "TxtPass", password);
            click(&f, "Command1");
        });
        windows().showModal(QStringLiteral("FrmLogin"));
    }
    QStringList shown;
};

TEST_F(MainWindow, StatusBarNamesTheUserAndKeepsTheClock) {
    auto* main = start();
    EXPECT_EQ(main->windowTitle(), "PT MIRTA INDONESIA");
    EXPECT_EQ(main->statusPanelText(1), "");
    // With nobody signed in the fixed parts of the text stand alone; signing in fills the gaps to
    // ":Budi  Div :dyeing".
    EXPECT_EQ(main->statusPanelText(2), ":  Div :");
    // Formatted with the locale of the machine, as a fixed text such as "10:30" would fail where
    // the short format differs.
    EXPECT_EQ(main->statusPanelText(3), QLocale().toString(QTime(10, 30), QLocale::ShortFormat));
    EXPECT_EQ(main->statusPanelToolTip(3), QLocale().toString(QDate(2025, 12, 20), QLocale::ShortFormat));
    signIn("Budi", "p");
    EXPECT_EQ(main->statusPanelText(2), ":Budi  Div :dyeing");
}

// Follows one main window through three users: Budi, the administrator, then Budi again. What the
// administrator may see has to appear at the second sign-in and vanish at the third.
TEST_F(MainWindow, AdministratorLinks) {
    auto* main = start();
    auto* formControl = control<QLabel>(main, "Lbl_FrmControl");
    auto* userMan1 = control<QLabel>(main, "LblUserMan1");
    auto* dataAdmin1 = control<QLabel>(main, "LblDataAdmin1");
    auto* area = control<QWidget>(main, "MainArea");
    EXPECT_TRUE(formControl->isHidden());

    // Another division: hovering changes nothing and the plain labels do nothing.
    signIn("Budi", "p");
    enter(dataAdmin1);
    enter(userMan1);
    EXPECT_FALSE(userMan1->isHidden());
    EXPECT_FALSE(dataAdmin1->isHidden());
    clickOn(userMan1);
    clickOn(dataAdmin1);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(formControl->isHidden());

    // The administrator: "Form Control", and the highlighted labels beneath on hover.
    ui().expectMessage(Answer::Yes);
    // The Yes above answers the log-off question and this handler fills in the login form that
    // follows. Both are used up within the single click on MnuLogof.
    windows().onShow("FrmLogin", [&](platform::Form& f) {
        type(&f, "TxtUser", "admin");
        type(&f, "TxtPass", "admin");
        click(&f, "Command1");
    });
    click(main, "MnuLogof");
    EXPECT_FALSE(formControl->isHidden());
    // Hovering hides the plain label so that the highlighted one beneath can be seen and clicked.
    // Entering the other label brings the first one back, and moving over the bare area brings
    // back both.
    enter(dataAdmin1);
    EXPECT_TRUE(dataAdmin1->isHidden());
    EXPECT_FALSE(userMan1->isHidden());
    clickOn(control<QLabel>(main, "LblDataAdmin2"));
    enter(userMan1);
    EXPECT_TRUE(userMan1->isHidden());
    EXPECT_FALSE(dataAdmin1->isHidden());
    clickOn(control<QLabel>(main, "LblUserman2"));
    moveOver(area);
    EXPECT_FALSE(userMan1->isHidden());
    EXPECT_FALSE(dataAdmin1->isHidden());
    enter(formControl);
    EXPECT_TRUE(formControl->font().underline());
    // A form with its own handler is not recorded by the general one, so the handler adds the name
    // itself.
    windows().onShow("Frm_PrgCtrl", [&](platform::Form& f) { shown << f.formName(); });
    clickOn(formControl);
    // In the order of the clicks. The clicks made earlier on the plain labels under Budi are not
    // in it, as those labels open nothing.
    EXPECT_EQ(shown, (QStringList{"FrmDataAdmin", "FrmUserMan", "Frm_PrgCtrl"}));

    // The next user of another division does not inherit the administrator's link.
    ui().expectMessage(Answer::Yes);
    windows().onShow("FrmLogin", [&](platform::Form& f) {
        type(&f, "TxtUser", "Budi");
        type(&f, "TxtPass", "p");
        click(&f, "Command1");
    });
    click(main, "MnuLogof");
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_TRUE(formControl->isHidden());
}

// The main window opens maximised; a clerk who restores it finds every menu of
// its bar and the administrator's links in sight, not a strip of the status bar's
// width with the menus behind the bar's extension.
TEST_F(MainWindow, RestoredItShowsItsMenusAndLinks) {
    auto* main = start();
    showOnScreen(main);
    signIn("admin", "admin");
    main->setWindowState(Qt::WindowNoState);
    // The new size reaches the menu bar and labels through events, so these have to be handled
    // before geometry is measured.
    QApplication::processEvents();
    ASSERT_FALSE(main->isMaximized());
    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    for (QAction* a : bar->actions()) {
        // A hidden menu takes no place in the bar, so its geometry says nothing.
        if (!a->isVisible()) continue;
        EXPECT_TRUE(bar->rect().contains(bar->actionGeometry(a))) << a->text().toStdString();
    }
    auto* area = control<QWidget>(main, "MainArea");
    for (const char* name : {"LblUserMan1", "LblDataAdmin1", "Lbl_FrmControl"}) {
        auto* l = control<QLabel>(main, name);
        EXPECT_FALSE(l->isHidden()) << name;
        // A label's geometry is given in its parent's coordinates, so this comparison holds as
        // long as the labels are direct children of MainArea.
        EXPECT_TRUE(area->rect().contains(l->geometry())) << name;
    }
}

TEST_F(MainWindow, PicturesBesideTheProgramAreOptional) {
    {
        auto* main = start();
        EXPECT_TRUE(control<QLabel>(main, "Image1")->pixmap().isNull());
        EXPECT_TRUE(ui().boxes().empty()) << "a missing picture is no error";
        // The first window has to go before the picture is saved; the next FrmMain is then a new
        // one that looks for its pictures again.
        main->forceUnload();
    }
    QDir(programDir()).mkpath("ico");
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    // The folder is the one beside the program and the size is 40 by 20, unequal on purpose of the
    // check below: swapped width and height would be noticed.
    ASSERT_TRUE(img.save(programDir() + "/ico/KV.JPG", "JPG"));
    windows().showModeless(windows().form("FrmMain"));
    auto* main = windows().existing<core::FrmMain>("FrmMain");
    ASSERT_NE(main, nullptr);
    auto* image1 = control<QLabel>(main, "Image1");
    EXPECT_EQ(image1->pixmap().size(), QSize(40, 20));
    EXPECT_TRUE(image1->isHidden());
    main->setWindowState(Qt::WindowNoState);
    main->show();
    main->resize(600, 400);
    QCoreApplication::processEvents();
    auto* image4 = control<QLabel>(main, "Image4");
    // Measured and not taken as 600 by 400, because the frame that the window system adds differs.
    // With an outer size of exactly 600 by 400 the picture would stand at (280, 190).
    const QSize outer = main->frameGeometry().size();
    EXPECT_EQ(image4->pos(), QPoint((outer.width() - 40) / 2, (outer.height() - 20) / 2));
}

// The window is closed with a user still signed in and no answer prepared, and the program must
// count as ended.
TEST_F(MainWindow, ClosingItEndsTheProgram) {
    auto* main = start();
    signIn("Budi", "p");
    main->close();
    EXPECT_TRUE(windows().programEnded());
}

TEST_F(MainWindow, ButtonMenuLaunches) {
    // Turned off so that Cmd3 proves something: the button still opens FrmSOrderItem and no notice
    // appears, so this menu does not ask the switch.
    db().exec("UPDATE ProgramControl SET CtrlNum = 0 WHERE FormName = 'FrmSOrderItem'");
    signInAs("Budi", "dyeing", "2");
    auto* f = open("FrmMainMenu");
    EXPECT_EQ(f->windowTitle(), "Mirta Indonesia");
    click(f, "Cmd1");
    click(f, "Cmd2");
    click(f, "Cmd3"); // neither presets nor the window gate
    click(f, "Cmd4"); // no action
    click(f, "Cmd6"); // as the main window's "Production Activity Control" > "Update Production Activity"
    // Five clicks give four names, since Cmd4 adds none.
    EXPECT_EQ(shown,
              (QStringList{"FrmUpdateInv", "FrmCheckSProduct", "FrmSOrderItem", "FrmProdctionActivUPdate"}));
    EXPECT_TRUE(ui().boxes().empty());

    // Set by the handler to prove that it ran. Without it the checks inside the handler would be
    // skipped unnoticed if the form never opened.
    platform::Form* editor = nullptr;
    windows().onShow("FrmAddUser", [&](platform::Form& e) {
        editor = &e;
        EXPECT_EQ(e.windowTitle(), "Add User");
        EXPECT_EQ(ctx().session.UserEditMode, 0);
        // Leaves only the handler when it fails, but that is enough to guard the two index
        // accesses below.
        ASSERT_EQ(e.controlPresets().size(), 2u);
        EXPECT_EQ(e.controlPresets()[0].control, "Combo1");
        EXPECT_EQ(e.controlPresets()[0].value, QVariant("dyeing"));
        EXPECT_EQ(e.controlPresets()[1].property, "enabled");
    });
    click(f, "MnuAdd");
    EXPECT_NE(editor, nullptr);
    // Takes the place of the handler above for the same form. The same window now serves to view
    // the user's data, told apart by UserEditMode 3 in place of 0 and by having no presets.
    windows().onShow("FrmAddUser", [&](platform::Form& e) {
        EXPECT_EQ(e.windowTitle(), "User Infomation");
        EXPECT_EQ(ctx().session.UserEditMode, 3);
        EXPECT_TRUE(e.controlPresets().empty());
    });
    click(f, "MnuInformation");

    // An administrator may add users of any division.
    signInAs("admin", "admin", "0");
    windows().onShow("FrmAddUser", [&](platform::Form& e) { EXPECT_TRUE(e.controlPresets().empty()); });
    click(f, "MnuAdd");

    bool modeless = false;
    // Read while the form is being shown, since the button also unloads the menu that opened it.
    windows().onShow("FrmWorkEffortNew", [&](platform::Form& e) { modeless = !e.isModal(); });
    click(f, "Cmd5");
    EXPECT_TRUE(modeless);
    EXPECT_TRUE(f->isUnloaded());
}

// Answers No first, which must leave both session and menu as they were, and then Yes, which leads
// to a new user. The main window is started too, because the new rights have to reach its menus.
TEST_F(MainWindow, ButtonMenuLogOffShowsTheSignInModally) {
    start();
    signIn("Budi", "p");
    auto* f = open("FrmMainMenu");
    ui().expectMessage(Answer::No);
    click(f, "MnuLogout");
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_FALSE(f->isUnloaded());

    bool modal = false;
    // Checks the moment between the two users: when the login form appears, Budi is already gone
    // from the session and UserEditMode is 10.
    windows().onShow("FrmLogin", [&](platform::Form& login) {
        modal = login.isModal();
        EXPECT_TRUE(ctx().session.CurrentUserID.isEmpty());
        EXPECT_EQ(ctx().session.UserEditMode, 10);
        type(&login, "TxtUser", "admin");
        type(&login, "TxtPass", "admin");
        click(&login, "Command1");
    });
    ui().expectMessage(Answer::Yes);
    click(f, "MnuLogout");
    EXPECT_TRUE(modal);
    EXPECT_EQ(lastBox().title, "Mirta Security");
    EXPECT_EQ(ctx().session.CurrentUserID, "admin");
    auto* main = windows().existing<core::FrmMain>("FrmMain");
    EXPECT_TRUE(main->itemEnabled("MnuInvControl")) << "the new user's rights are applied";
}

// What assistive technology reads of a drop-down list: its role, and its entries' roles and names.
struct SeenList {
    QAccessible::Role role{};
    // Holds an entry for separators as well, so its index is not that of names: item, separator,
    // item gives three roles but two names.
    std::vector<QAccessible::Role> entryRoles;
    QStringList names; // separators have none
};
SeenList seenList(QAccessibleInterface* list) {
    SeenList s{list->role(), {}, {}};
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* e = list->child(i);
        s.entryRoles.push_back(e->role());
        if (e->role() != QAccessible::Separator) s.names << e->text(QAccessible::Name);
    }
    return s;
}
// The interface of `object` found walking down from `from`, or nullptr.
QAccessibleInterface* reach(QAccessibleInterface* from, QObject* object) {
    if (from->object() == object) return from;
    // Searches depth first and stops at the first match, so a deep tree is walked no further than
    // needed.
    for (int i = 0; i < from->childCount(); ++i)
        if (QAccessibleInterface* found = reach(from->child(i), object)) return found;
    return nullptr;
}

// Takes a menu of the menu bar as the measure and expects the toolbar's lists to look the same to
// a screen reader, then opens them by press action and by keys.
TEST_F(MainWindow, ToolbarListsAreSeenAndOpenedAsTheMenusAre) {
    windows().registerForm("FrmGrafik", [] { return new platform::Form; });
    auto* main = start();
    signInAs("Budi", "dyeing", "12");
    main->activate();
    ASSERT_TRUE(main->toolbarShown());
    auto* toolbar = control<QToolBar>(main, "Toolbar1");
    // Positions count from 1. A separator has no QToolButton, so the cast gives null for it; the
    // loop below skips separators before asking.
    auto buttonAt = [&](int p) {
        return qobject_cast<QToolButton*>(toolbar->widgetForAction(main->toolbarButton(p)));
    };

    // The menu bar's menus as a screen reader sees them: an item holding a popup menu of items.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(main);
    QAccessibleInterface* loginItem = reach(window, main->menuItem("MnuLogin"));
    ASSERT_TRUE(loginItem && loginItem->childCount() == 1);
    const SeenList menuBarList = seenList(loginItem->child(0));
    ASSERT_FALSE(menuBarList.entryRoles.empty());
    // The expected role is read from a real menu and not written down, so the comparison is
    // between toolbar and menu bar.
    const QAccessible::Role entryRole = menuBarList.entryRoles.front();

    // Each toolbar list the same way, below its button, with every entry by its caption.
    for (int p = 1; p <= 12; ++p) {
        QAction* b = main->toolbarButton(p);
        if (b->isSeparator()) continue;
        QToolButton* button = buttonAt(p);
        ASSERT_NE(button, nullptr) << p;
        QAccessibleInterface* seen = reach(window, button);
        ASSERT_NE(seen, nullptr) << p;
        EXPECT_EQ(seen->text(QAccessible::Name), b->text());
        // Buttons that the level disables are not skipped: they must be reported as disabled and
        // still show their list and its entries.
        EXPECT_EQ(seen->state().disabled, !b->isEnabled()) << p; // VUR and B.O.M at this level
        ASSERT_EQ(seen->childCount(), 1) << b->text().toStdString();
        QAccessibleInterface* list = seen->child(0);
        EXPECT_EQ(list->object(), b->menu());
        const SeenList l = seenList(list);
        EXPECT_EQ(l.role, menuBarList.role);
        const QList<QAction*> entries = b->menu()->actions();
        // Has to stop the test on a mismatch, because the loop below uses the index of one list in
        // the other.
        ASSERT_EQ(l.entryRoles.size(), size_t(entries.size()));
        QStringList captions;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (!entries[i]->isSeparator()) captions << entries[i]->text();
            EXPECT_EQ(l.entryRoles[size_t(i)],
                      entries[i]->isSeparator() ? QAccessible::Separator : entryRole);
        }
        EXPECT_EQ(l.names, captions);
    }
    // An entry is chosen through its press action, as a screen reader chooses it.
    QAccessibleInterface* grafSO = reach(window, main->toolbarEntry("GrafSO"));
    ASSERT_NE(grafSO, nullptr);
    grafSO->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown, QStringList{"FrmGrafik"});

    // The keyboard: Tab runs through the usable buttons, and the keys of a drop-down open the list.
    showOnScreen(main);
    // Focus and key events need a window on screen. Button 1 is the starting point and so is not
    // among the names collected.
    buttonAt(1)->setFocus(Qt::TabFocusReason);
    QStringList tabbed;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* at = qobject_cast<QToolButton*>(QApplication::focusWidget());
        // A focus that left the toolbar is noted as "?", so the comparison shows at which step it
        // went astray.
        tabbed << (at ? at->text() : QStringLiteral("?"));
    }
    EXPECT_EQ(tabbed, (QStringList{"WIP", "Lab", "Purchase", "Chart", "Transfer", "Material"}));
    QToolButton* chart = buttonAt(11);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_F4, Qt::Key_Space, Qt::Key_Return}) {
        QWidget* opened = nullptr;
        // Opening the list holds up keyClick() until the list closes, so the check is queued
        // beforehand and runs inside the list's own event loop. It notes the open popup and closes
        // it with Escape, letting keyClick() return.
        QTimer::singleShot(0, main, [&] {
            opened = QApplication::activePopupWidget();
            if (opened) QTest::keyClick(opened, Qt::Key_Escape);
        });
        QTest::keyClick(chart, key);
        QCoreApplication::processEvents(); // the check runs here when no list opened
        // Comparing with the button's own menu also catches the case of no list at all, where
        // opened stays null.
        EXPECT_EQ(opened, chart->menu()) << key;
    }
    // Down to the first entry and Enter chooses it.
    QTimer::singleShot(0, main, [] {
        if (QWidget* list = QApplication::activePopupWidget()) {
            // The list opens without a chosen entry, so one Down reaches the first and Return
            // triggers it, which closes the list as well.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
        }
    });
    QTest::keyClick(chart, Qt::Key_Down);
    QCoreApplication::processEvents();
    // The first name came from the press action further up, the second from the keyboard, so both
    // ways lead to the same window.
    EXPECT_EQ(shown, (QStringList{"FrmGrafik", "FrmGrafik"}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace
