#include "signin/SignIn.h"
#include "AppTest.h"
#include "mainwindow/FrmMain.h"
#include "startup/FrmSplash.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;
using platform::Answer;

namespace {

class SignIn : public AppTest {
protected:
    SignIn() {
        db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Budi', 'Rahasia', "
                  "'dyeing', '0')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('nopass', NULL, 'PC', '0')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('empty', '', 'warehouse', '0')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('lost', 'x', 'nowhere', '0')");
        db().exec("INSERT INTO SParty (PartyID, Description) VALUES (' 7 ', 'padded')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('pad', 'p', 'padded', '0')");
    }
    int logRows() { return db().value("SELECT count(*) FROM UserLog").toInt(); }

    // Shows the main window and the sign-in in front of it, as the splash hands over.
    platform::Form* startSignIn() {
        windows().showModeless(windows().form("FrmMain"));
        return open("FrmLogin");
    }
};

TEST_F(SignIn, RulesForUserAndPassword) {
    using O = core::signin::SignInResult::Outcome;
    struct Case {
        const char* user;
        const char* pass;
        O outcome;
        const char* level;
    } cases[] = {
        {"Budi", "Rahasia", O::SignedIn, "2"},
        {"BUDI", "Rahasia", O::SignedIn, "2"},         // the ID ignores letter case
        {"Budi", "rahasia", O::IncorrectPassword, ""}, // the password does not
        {"Budi", "Rahasia ", O::IncorrectPassword, ""},
        {"Budi ", "Rahasia", O::UserNotFound, ""}, // a blank is part of the ID
        {"nobody", "x", O::UserNotFound, ""},
        {"nopass", "", O::IncorrectPassword, ""}, // a stored null never matches
        {"empty", "", O::SignedIn, "5"},
        {"x' OR '1'='1", "x' OR '1'='1", O::UserNotFound, ""},
        {"lost", "x", O::NoDivisionLevel, ""},
        {"pad", "p", O::SignedIn, "7"}, // the level is trimmed
        {"admin", "admin", O::SignedIn, "0"},
    };
    for (const auto& c : cases) {
        const auto r = core::signin::checkSignIn(db(), c.user, c.pass);
        EXPECT_EQ(r.outcome, c.outcome) << c.user << "/" << c.pass;
        if (c.outcome == O::SignedIn) {
            EXPECT_EQ(r.level, c.level) << c.user;
        }
    }
    using S = core::signin::LevelStep;
    const std::pair<const char*, S> steps[] = {{"0", S::EnableMenuGroupsAgain},
                                               {"01", S::DisableOrder},
                                               {"2", S::DisableOrder},
                                               {"3", S::DisableOrder},
                                               {"10", S::DisableProcessPlanAndProdAct},
                                               {"11", S::Nothing},
                                               {"4", S::DisableMenuGroups},
                                               {"12", S::DisableMenuGroups}};
    for (const auto& [level, step] : steps)
        EXPECT_EQ(core::signin::levelStepAfterSignIn(level), step) << level;
}

TEST_F(SignIn, DialogSignsInWithEnterAndRecordsTheLog) {
    auto* login = startSignIn();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(control<QAbstractButton>(login, "Command1")->isEnabled())
        << "OK is enabled when the dialog opens";
    type(login, "TxtUser", "Budi");
    EXPECT_FALSE(control<QAbstractButton>(login, "Command1")->isEnabled());
    type(login, "TxtPass", "wrong");
    EXPECT_TRUE(control<QAbstractButton>(login, "Command1")->isEnabled());
    for (int i = 0; i < 3; ++i)
        click(login, "Command1");
    EXPECT_EQ(messages(), QStringList({"Incorrect Password", "Incorrect Password", "Incorrect Password"}));
    EXPECT_EQ(lastBox().title, "Login Failed");
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
    EXPECT_EQ(text(login, "TxtUser"), "Budi") << "the boxes keep their text";
    EXPECT_EQ(logRows(), 0);

    type(login, "TxtUser", "ghost");
    pressKey(login, "TxtUser", Qt::Key_Return);
    EXPECT_TRUE(control<QLineEdit>(login, "TxtPass")->hasFocus() || !login->isVisible());
    click(login, "Command1");
    EXPECT_EQ(messages().back(), "User not Found");

    type(login, "TxtUser", "Budi");
    type(login, "TxtPass", "Rahasia");
    pressKey(login, "TxtPass", Qt::Key_Return);
    EXPECT_TRUE(login->isUnloaded());
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_EQ(ctx().session.CurrentDivision, "dyeing");
    EXPECT_EQ(ctx().session.CurrentDivisionID, "2");
    const auto log = db().query("SELECT Login, UserName FROM UserLog");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0, 0).toDateTime(), clock().now());
    EXPECT_EQ(log.at(0, 1).toString(), "Budi");
}

TEST_F(SignIn, EmptyPasswordSignsInByEnterAlone) {
    auto* login = startSignIn();
    type(login, "TxtUser", "empty");
    pressKey(login, "TxtUser", Qt::Key_Return);
    EXPECT_FALSE(control<QAbstractButton>(login, "Command1")->isEnabled());
    pressKey(login, "TxtPass", Qt::Key_Return);
    EXPECT_EQ(ctx().session.CurrentUserID, "empty");
    EXPECT_EQ(ctx().session.CurrentDivisionID, "5");
}

TEST_F(SignIn, InjectionSignsNobodyIn) {
    auto* login = startSignIn();
    type(login, "TxtUser", "x' OR '1'='1");
    type(login, "TxtPass", "x' OR '1'='1");
    click(login, "Command1");
    EXPECT_EQ(messages(), QStringList({"User not Found"}));
    EXPECT_TRUE(ctx().session.CurrentUserID.isEmpty());
    EXPECT_FALSE(login->isUnloaded());
}

TEST_F(SignIn, CancelAsksAndEndsTheProgramOnYes) {
    auto* login = startSignIn();
    ui().expectMessage(Answer::No);
    click(login, "Command2");
    EXPECT_FALSE(windows().programEnded());
    EXPECT_EQ(lastBox().text, "Are you sure ?");
    EXPECT_EQ(lastBox().title, "RI Rurozi");
    EXPECT_EQ(lastBox().buttons, platform::Buttons::YesNo);
    ui().expectMessage(Answer::Yes);
    click(login, "Command2");
    EXPECT_TRUE(windows().programEnded());
    EXPECT_EQ(logRows(), 0);
}

TEST_F(SignIn, LogOffKeepsTheLevelUntilTheNextSignIn) {
    auto* login = startSignIn();
    type(login, "TxtUser", "Budi");
    type(login, "TxtPass", "Rahasia");
    click(login, "Command1");
    auto* main = windows().existing<core::FrmMain>("FrmMain");
    ASSERT_NE(main, nullptr);

    ui().expectMessage(Answer::No);
    click(main, "MnuLogof");
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_EQ(lastBox().title, "Mirta Security");

    platform::Form* again = nullptr;
    windows().onShow("FrmLogin", [&](platform::Form& f) {
        again = &f;
        EXPECT_TRUE(ctx().session.CurrentUserID.isEmpty());
        EXPECT_TRUE(ctx().session.CurrentDivision.isEmpty());
        EXPECT_EQ(ctx().session.CurrentDivisionID, "2") << "the level stays until the next sign-in";
        EXPECT_EQ(ctx().session.UserEditMode, 10);
        EXPECT_TRUE(text(&f, "TxtUser").isEmpty()) << "a new sign-in starts with empty boxes";
        type(&f, "TxtUser", "empty");
        type(&f, "TxtPass", "");
        pressKey(&f, "TxtPass", Qt::Key_Return);
    });
    ui().expectMessage(Answer::Yes);
    click(main, "MnuLogof");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ctx().session.CurrentUserID, "empty");
    EXPECT_EQ(ctx().session.CurrentDivisionID, "5");
    EXPECT_EQ(logRows(), 2);

    click(main, "MnuExit");
    EXPECT_TRUE(windows().programEnded());
}

TEST_F(SignIn, PasswordChange) {
    signInAs("Budi", "dyeing", "2");
    auto* f = open("FrmPassword");
    EXPECT_EQ(f->windowTitle(), "Mirta Security");
    EXPECT_EQ(text(f, "TxtUser"), "Budi");
    EXPECT_FALSE(control(f, "TxtUser")->isEnabled());

    type(f, "TxtOld", "nope");
    type(f, "TxtNew", "a");
    type(f, "TxtConfirm", "a");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "Your Password doesn't match");
    EXPECT_EQ(lastBox().title, "Mirta Secutiry");
    for (const char* box : {"TxtOld", "TxtNew", "TxtConfirm"})
        EXPECT_TRUE(text(f, box).isEmpty()) << box;

    type(f, "TxtOld", "Rahasia");
    type(f, "TxtNew", "Baru");
    type(f, "TxtConfirm", "baru");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "You must type the same password ");
    EXPECT_EQ(lastBox().icon, platform::Icon::Exclamation);
    EXPECT_EQ(text(f, "TxtNew"), "Baru");
    EXPECT_TRUE(text(f, "TxtConfirm").isEmpty());
    EXPECT_EQ(db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString(), "Rahasia");

    type(f, "TxtConfirm", "Baru");
    click(f, "Command1");
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString(), "Baru");
    EXPECT_EQ(ui().boxes().size(), 2u) << "no confirmation after a change";
}

TEST_F(SignIn, SplashTimelineOnTheFixedClock) {
    core::FrmSplash* splash = nullptr;
    platform::Form* login = nullptr;
    windows().onShow("frmSplash", [&](platform::Form& f) {
        splash = qobject_cast<core::FrmSplash*>(&f);
        auto* label5 = control<QLabel>(&f, "Label5");
        EXPECT_EQ(label5->text(), "IT SYSTEM  LOADING DATA");
        EXPECT_EQ(text(&f, "Label7"), "Please wait ...");
        EXPECT_EQ(splash->label1WidthTwips(), 100);
        const int widths[] = {300,  600,  900,  1200, 1500, 1800, 2100, 2400,
                              2700, 3000, 3300, 3700, 4100, 4305, 4305};
        bool shownBefore = !label5->isHidden();
        for (int i = 0; i < 15; ++i) {
            clock().advance(150);
            EXPECT_EQ(splash->label1WidthTwips(), widths[i]) << "tick " << i + 1;
            if ((i + 1) % 2 == 0) { // every 300 ms the notice blinks
                EXPECT_NE(!label5->isHidden(), shownBefore) << "at " << (i + 1) * 150 << " ms";
                shownBefore = !label5->isHidden();
            }
        }
        QTest::keyClick(&f, Qt::Key_Escape);
        QTest::keyClick(&f, Qt::Key_Return);
        EXPECT_FALSE(f.isUnloaded()) << "keys change nothing";
        EXPECT_TRUE(windows().shownLog().indexOf("FrmMain") < 0);
        clock().advance(3000 - 15 * 150 - 1);
        EXPECT_FALSE(f.isUnloaded());
        clock().advance(1); // 3000 ms: the hand-over
        EXPECT_TRUE(f.isUnloaded());
    });
    windows().onShow("FrmLogin", [&](platform::Form& f) { login = &f; });
    windows().showModal(QStringLiteral("frmSplash"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(windows().shownLog(), QStringList({"frmSplash", "FrmMain", "FrmLogin"}));
    EXPECT_NE(login, nullptr);
    EXPECT_EQ(clock().activeTimers(), 0);
}

} // namespace
