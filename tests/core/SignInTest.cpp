/*
 * Tests sign-in, password hashing and change, the access dialog and the splash hand-over, partly
 * by calling the core functions directly and partly by typing and clicking in the real forms. The
 * fixtures seed user rows in the test database; a test then acts on a form or function and reads
 * the outcome back from the session, the recorded message boxes, the window log or the tables.
 * Time comes from a clock that the tests advance themselves, so timer steps and log times can be
 * compared exactly. Answers to questions and hooks on a form's showing have to be registered
 * before the click that triggers them, because the box or form runs inside that click.
 */
#include "signin/SignIn.h"
#include "AppTest.h"
#include "admin/Access.h"
#include "admin/Users.h"
#include "mainwindow/FrmMain.h"
#include "startup/FrmSplash.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace testsupport;
using platform::Answer;

namespace {

// Adds users to the standard test database, one for each way a sign-in can end. The level is not
// stored with the user: the division in TblUser.divisi is looked up as a description in SParty,
// and its PartyID becomes the level.
class SignIn : public AppTest {
protected:
    // The rows go in after the schema is set up, so these passwords stay plain text until a
    // sign-in or a password change replaces them.
    SignIn() {
        db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Budi', 'Rahasia', "
                  "'dyeing', '0')");
        // A NULL password and an empty one are different cases: this user can never sign in, while
        // the next one signs in with an empty box.
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('nopass', NULL, 'PC', '0')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('empty', '', 'warehouse', '0')");
        // No SParty row describes this division, so the password is right but no level can be
        // found.
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('lost', 'x', 'nowhere', '0')");
        // The blanks around the 7 are deliberate: the user "pad" below must end up with level "7",
        // not " 7 ".
        db().exec("INSERT INTO SParty (PartyID, Description) VALUES (' 7 ', 'padded')");
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('pad', 'p', 'padded', '0')");
    }
    // Counts log entries; a successful sign-in through the dialog adds one, while refused or
    // cancelled attempts add none.
    int logRows() { return db().value("SELECT count(*) FROM UserLog").toInt(); }

    // Shows the main window and the sign-in in front of it, as the splash hands over.
    platform::Form* startSignIn() {
        // The main window has to be up first, since the sign-in opens in front of it and logging
        // off later works from its menu.
        windows().showModeless(windows().form("FrmMain"));
        return open("FrmLogin");
    }
};

TEST_F(SignIn, RulesForUserAndPassword) {
    using O = core::signin::SignInResult::Outcome;
    // One attempt with its expected outcome; the level is compared only when the outcome is
    // SignedIn, so refused cases leave it empty.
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
    // The cases share one database and run in order. The first success replaces that user's plain
    // password with a hash, so the "BUDI" case and the refused ones after it are already checked
    // against the hash.
    for (const auto& c : cases) {
        const auto r = core::signin::checkSignIn(db(), c.user, c.pass);
        EXPECT_EQ(r.outcome, c.outcome) << c.user << "/" << c.pass;
        if (c.outcome == O::SignedIn) {
            EXPECT_EQ(r.level, c.level) << c.user;
        }
    }
    using S = core::signin::LevelStep;
    // Maps a level to the menu change made after sign-in. "01" belongs with "2" and "3" and not
    // with "0", so a leading zero must not be taken for the administrator's level. "10" and "11"
    // each have their own result, while "12" falls into the same group as "4".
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

// Walks one dialog through wrong password, unknown user and success, to show that a refusal leaves
// it open and usable.
TEST_F(SignIn, DialogSignsInWithEnterAndRecordsTheLog) {
    auto* login = startSignIn();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(control<QAbstractButton>(login, "Command1")->isEnabled())
        << "OK is enabled when the dialog opens";
    type(login, "TxtUser", "Budi");
    // Typing a user while the password box is empty turns OK off; typing a password turns it on
    // again.
    EXPECT_FALSE(control<QAbstractButton>(login, "Command1")->isEnabled());
    type(login, "TxtPass", "wrong");
    EXPECT_TRUE(control<QAbstractButton>(login, "Command1")->isEnabled());
    // Three failures in a row give three identical messages and nothing else: there is no lockout,
    // and no log row is written.
    for (int i = 0; i < 3; ++i)
        click(login, "Command1");
    EXPECT_EQ(messages(), QStringList({"Incorrect Password", "Incorrect Password", "Incorrect Password"}));
    EXPECT_EQ(lastBox().title, "Login Failed");
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
    EXPECT_EQ(text(login, "TxtUser"), "Budi") << "the boxes keep their text";
    EXPECT_EQ(logRows(), 0);

    type(login, "TxtUser", "ghost");
    pressKey(login, "TxtUser", Qt::Key_Return);
    // Return in the user box moves the focus on to the password. Focus can only be checked on a
    // visible window, so a hidden dialog passes as well.
    EXPECT_TRUE(control<QLineEdit>(login, "TxtPass")->hasFocus() || !login->isVisible());
    click(login, "Command1");
    EXPECT_EQ(messages().back(), "User not Found");

    type(login, "TxtUser", "Budi");
    type(login, "TxtPass", "Rahasia");
    // Return in the password box does the same as clicking OK.
    pressKey(login, "TxtPass", Qt::Key_Return);
    EXPECT_TRUE(login->isUnloaded());
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_EQ(ctx().session.CurrentDivision, "dyeing");
    // The division "dyeing" has been turned into its level, "2", by the SParty lookup.
    EXPECT_EQ(ctx().session.CurrentDivisionID, "2");
    const auto log = db().query("SELECT Login, UserName FROM UserLog");
    ASSERT_EQ(log.size(), 1);
    // Exact equality works because the test clock does not move between the sign-in and this
    // check.
    EXPECT_EQ(log.at(0, 0).toDateTime(), clock().now());
    EXPECT_EQ(log.at(0, 1).toString(), "Budi");
}

// With an empty password OK never becomes enabled, so Return in the password box is the only way
// in here. That key must therefore not depend on the state of the button.
TEST_F(SignIn, EmptyPasswordSignsInByEnterAlone) {
    auto* login = startSignIn();
    type(login, "TxtUser", "empty");
    pressKey(login, "TxtUser", Qt::Key_Return);
    EXPECT_FALSE(control<QAbstractButton>(login, "Command1")->isEnabled());
    pressKey(login, "TxtPass", Qt::Key_Return);
    EXPECT_EQ(ctx().session.CurrentUserID, "empty");
    EXPECT_EQ(ctx().session.CurrentDivisionID, "5");
}

// Quotes in the boxes are compared as ordinary characters, so no row has this ID. The result is
// the same as for any unknown user: a message, an empty session and a dialog that stays open.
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
    // The answer is queued first because the question appears, and is answered, while the click is
    // still running.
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

// Covers a whole round: sign in, decline to log off, log off, sign in as someone else, exit.
TEST_F(SignIn, LogOffKeepsTheLevelUntilTheNextSignIn) {
    auto* login = startSignIn();
    type(login, "TxtUser", "Budi");
    type(login, "TxtPass", "Rahasia");
    click(login, "Command1");
    auto* main = windows().existing<core::FrmMain>("FrmMain");
    ASSERT_NE(main, nullptr);

    // Declining the question must leave the session as it was.
    ui().expectMessage(Answer::No);
    click(main, "MnuLogof");
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
    EXPECT_EQ(lastBox().title, "Mirta Security");

    platform::Form* again = nullptr;
    // Logging off opens the sign-in from within the menu click, so the second sign-in has to be
    // done in this hook. It also sees the session at the one moment when nobody is signed in.
    windows().onShow("FrmLogin", [&](platform::Form& f) {
        again = &f;
        EXPECT_TRUE(ctx().session.CurrentUserID.isEmpty());
        EXPECT_TRUE(ctx().session.CurrentDivision.isEmpty());
        // User and division are cleared but the level is not; it changes from "2" to "5" only when
        // the next user signs in.
        EXPECT_EQ(ctx().session.CurrentDivisionID, "2") << "the level stays until the next sign-in";
        EXPECT_EQ(ctx().session.UserEditMode, 10);
        EXPECT_TRUE(text(&f, "TxtUser").isEmpty()) << "a new sign-in starts with empty boxes";
        type(&f, "TxtUser", "empty");
        type(&f, "TxtPass", "");
        pressKey(&f, "TxtPass", Qt::Key_Return);
    });
    ui().expectMessage(Answer::Yes);
    click(main, "MnuLogof");
    // Only tells whether the hook ran; the form itself is not used after the click.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ctx().session.CurrentUserID, "empty");
    EXPECT_EQ(ctx().session.CurrentDivisionID, "5");
    // One row for each of the two sign-ins; logging off adds none.
    EXPECT_EQ(logRows(), 2);

    click(main, "MnuExit");
    EXPECT_TRUE(windows().programEnded());
}

// Tries a wrong old password, then a confirmation that differs, then a correct change, all in the
// same dialog.
TEST_F(SignIn, PasswordChange) {
    signInAs("Budi", "dyeing", "2");
    auto* f = open("FrmPassword");
    EXPECT_EQ(f->windowTitle(), "Mirta Security");
    EXPECT_EQ(text(f, "TxtUser"), "Budi");
    // The user box shows the signed-in user and cannot be edited, so a user can change only their
    // own password here.
    EXPECT_FALSE(control(f, "TxtUser")->isEnabled());

    type(f, "TxtOld", "nope");
    type(f, "TxtNew", "a");
    type(f, "TxtConfirm", "a");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "Your Password doesn't match");
    EXPECT_EQ(lastBox().title, "Mirta Secutiry");
    // After a wrong old password all three boxes are emptied and everything has to be typed again.
    for (const char* box : {"TxtOld", "TxtNew", "TxtConfirm"})
        EXPECT_TRUE(text(f, box).isEmpty()) << box;

    type(f, "TxtOld", "Rahasia");
    type(f, "TxtNew", "Baru");
    // Differs from the new password only in the case of its first letter, which is enough to be
    // refused.
    type(f, "TxtConfirm", "baru");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "You must type the same password ");
    EXPECT_EQ(lastBox().icon, platform::Icon::Exclamation);
    EXPECT_EQ(text(f, "TxtNew"), "Baru");
    // Here only the confirmation is emptied. The old and new passwords stay, which is why the next
    // step types the confirmation alone.
    EXPECT_TRUE(text(f, "TxtConfirm").isEmpty());
    // A refused change must not touch the row, even though the old password was right this time.
    EXPECT_EQ(db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString(), "Rahasia");

    type(f, "TxtConfirm", "Baru");
    click(f, "Command1");
    EXPECT_TRUE(f->isUnloaded());
    const QString stored = db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString();
    EXPECT_TRUE(core::admin::isPasswordHash(stored)) << stored.toStdString();
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", "Baru").outcome,
              core::signin::SignInResult::Outcome::SignedIn);
    // The two boxes are the two refusals above; success closes the dialog silently.
    EXPECT_EQ(ui().boxes().size(), 2u) << "no confirmation after a change";
}

// A database of the version that stored passwords as typed: its user table as
// that version made it (fifty characters for a password), plain passwords and
// its schema version. The program's start brings it up to date.
class EarlierPasswords : public AppTest {
protected:
    // The order matters: the old table and its rows must exist and the version must be set back
    // before ensure() runs, because the upgrade hashes the passwords it finds at that moment.
    EarlierPasswords() {
        db::SchemaRegistry earlier;
        earlier.table("TblUser", "core")
            .code("UserID", 50)
            .notNull()
            .exact("Password", 50)
            .code("divisi", 50)
            .exact("Status", 1)
            .primaryKey({"UserID"});
        db().execScript("DROP TABLE TblUser");
        for (const QString& ddl : earlier.createStatements(*earlier.findTable("TblUser"), db().engine()))
            db().execScript(ddl);
        const char* users[][4] = {{"admin", "admin", "admin", "0"},
                                  {"Budi", "Rahasia", "dyeing", "0"},
                                  {"insp1", "pw", "inspection", "1"},
                                  {"empty", "", "warehouse", "0"}};
        for (const auto& u : users)
            db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, ?, ?, ?)",
                      {u[0], u[1], u[2], u[3]});
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('nopass', NULL, 'PC', '0')");
        // Without setting the version back the schema would count as current and the plain
        // passwords would be left alone.
        db().exec("UPDATE SchemaVersion SET Version = 2 WHERE Component = 'core'");
        testsupport::fullSchema().ensure(db());
    }
    // Returns the variant and not a string, so that a NULL password can be told apart from an
    // empty one.
    QVariant stored(const char* user) {
        return db().value("SELECT Password FROM TblUser WHERE UserID = ?", {QString::fromLatin1(user)});
    }
};

TEST_F(EarlierPasswords, AreHashedOnceAndSignInAsBefore) {
    for (const char* u : {"admin", "Budi", "insp1", "empty"}) {
        EXPECT_TRUE(core::admin::isPasswordHash(stored(u).toString()))
            << u << ": " << stored(u).toString().toStdString();
        EXPECT_TRUE(stored(u).toString().startsWith("$argon2id$")) << u;
    }
    // The upgrade leaves a missing password missing; hashing it as an empty one would let this
    // user sign in with an empty box.
    EXPECT_TRUE(stored("nopass").isNull());
    EXPECT_NE(stored("Budi"), stored("admin"));
    EXPECT_EQ(db().value("SELECT Version FROM SchemaVersion WHERE Component = 'core'").toInt(), 3);
    // A second start changes nothing: a hash is not hashed again.
    const QVariant budi = stored("Budi");
    testsupport::fullSchema().ensure(db());
    // Hashing is salted, so a second hashing would give a different string; an unchanged value
    // proves that the row was skipped.
    EXPECT_EQ(stored("Budi"), budi);

    using O = core::signin::SignInResult::Outcome;
    // Kept in a named variable because the table below holds a bare pointer into its bytes.
    const QByteArray hashTyped = budi.toString().toUtf8();
    const struct {
        const char *user, *pass;
        O outcome;
    } cases[] = {
        {"Budi", "Rahasia", O::SignedIn},
        {"BUDI", "Rahasia", O::SignedIn},
        {"Budi", "rahasia", O::IncorrectPassword},
        {"Budi", "Rahasia ", O::IncorrectPassword},
        {"Budi", hashTyped.constData(), O::IncorrectPassword}, // the hash is no password
        {"nopass", "", O::IncorrectPassword},
        {"empty", "", O::SignedIn},
        {"empty", " ", O::IncorrectPassword},
        {"admin", "admin", O::SignedIn},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::signin::checkSignIn(db(), c.user, c.pass).outcome, c.outcome)
            << c.user << "/" << c.pass;

    // The dialog: its messages as before.
    auto* login = open("FrmLogin");
    type(login, "TxtUser", "Budi");
    type(login, "TxtPass", "wrong");
    click(login, "Command1");
    EXPECT_EQ(messages(), QStringList{"Incorrect Password"});
    type(login, "TxtPass", "Rahasia");
    pressKey(login, "TxtPass", Qt::Key_Return);
    EXPECT_TRUE(login->isUnloaded());
    EXPECT_EQ(ctx().session.CurrentUserID, "Budi");
}

// Checks the access rule first by direct call and then through its dialog, both against hashes
// made by the upgrade.
TEST_F(EarlierPasswords, AccessDialogVouchesWithTheHashedPassword) {
    const struct {
        const char* pass;
        core::admin::AccessVerdict::Kind kind;
        const char* text;
    } cases[] = {
        {"PW", core::admin::AccessVerdict::Kind::Retry, "Password salah, ulangi...!"},
        {"pw", core::admin::AccessVerdict::Kind::Grant, ""},
    };
    for (const auto& c : cases) {
        const auto v = core::admin::checkAccess(db(), "Inspeksi", "insp1", c.pass, "0");
        EXPECT_EQ(v.kind, c.kind) << c.pass;
        // The message can have several lines, of which only the first is compared. Splitting an
        // empty text still gives one empty element, so first() is valid for the granted case too.
        EXPECT_EQ(v.text.split("\r\n").first(), c.text) << c.pass;
    }
    // The dialog opens this form by name once access is granted. The label is all the test needs,
    // since the dialog writes the user's name into it.
    windows().registerForm("Inside_Label_Option", [] {
        auto* f = new platform::Form;
        (new QLabel(f))->setObjectName("Lbl_IL");
        return f;
    });
    // The form is fetched before it is opened so that the property naming the protected area is
    // already set when it shows.
    auto* dialog = windows().form("Frm_PswdInside_Label");
    dialog->setProperty("secure", "Inspeksi");
    open("Frm_PswdInside_Label");
    type(dialog, "Txt_User", "insp1");
    type(dialog, "Txt_Pass", "nope");
    click(dialog, "Cmd_OK");
    EXPECT_TRUE(lastBox().text.startsWith("Password salah, ulangi...!")) << lastBox().text.toStdString();
    QString handed;
    // Reads the label while the form is being shown, so the hook must be in place before the click
    // that grants access.
    windows().onShow("Inside_Label_Option", [&](platform::Form& f) { handed = text(&f, "Lbl_IL"); });
    type(dialog, "Txt_Pass", "pw");
    click(dialog, "Cmd_OK");
    // The name is handed over in capitals although it was typed as "insp1".
    EXPECT_EQ(handed, "INSP1");
}

// The old password is now checked against a hash, still with regard to case: "rahasia" is refused
// and "Rahasia" accepted.
TEST_F(EarlierPasswords, PasswordChangeStoresANewHashOfAnyLength) {
    signInAs("Budi", "dyeing", "0");
    auto* f = open("FrmPassword");
    type(f, "TxtOld", "rahasia");
    type(f, "TxtNew", "a");
    type(f, "TxtConfirm", "a");
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "Your Password doesn't match");
    // Sixty characters would not have fitted the old column. The sign-in below succeeds only if
    // the whole password went into the hash and the hash was stored uncut.
    const QString longer(60, QLatin1Char('k')); // longer than the fifty the earlier table took
    type(f, "TxtOld", "Rahasia");
    type(f, "TxtNew", longer);
    type(f, "TxtConfirm", longer);
    click(f, "Command1");
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_TRUE(core::admin::isPasswordHash(stored("Budi").toString()));
    using O = core::signin::SignInResult::Outcome;
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", longer).outcome, O::SignedIn);
    // The old password must stop working as soon as the new one is stored.
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", "Rahasia").outcome, O::IncorrectPassword);
}

// The program's own cost is libsodium's interactive one (the tests run cheaper
// through their hook); a hash of either cost is verified alike.
TEST(PasswordHash, TheProgramsCostAndSalt) {
    // The switch is global, so it is turned back on right after the one expensive hash; otherwise
    // later tests would run at full cost.
    core::admin::useCheapPasswordHashesForTests(false);
    const QString real = core::admin::hashPassword("Rahasia");
    core::admin::useCheapPasswordHashesForTests(true);
    // The prefix carries the parameters: 65536 KiB (64 MiB) of memory, two passes, one lane.
    EXPECT_TRUE(real.startsWith("$argon2id$v=19$m=65536,t=2,p=1$")) << real.toStdString();
    // The cheap setting is on again here, yet the expensive hash verifies, because its cost and
    // salt are read from the string itself.
    EXPECT_TRUE(core::admin::passwordMatches(real, "Rahasia"));
    EXPECT_FALSE(core::admin::passwordMatches(real, "rahasia"));
    const QString cheap = core::admin::hashPassword("Rahasia");
    EXPECT_NE(cheap, core::admin::hashPassword("Rahasia")) << "each hash has its own salt";
    EXPECT_TRUE(core::admin::passwordMatches(cheap, "Rahasia"));
    // A missing password matches nothing, not even an empty entry.
    EXPECT_FALSE(core::admin::passwordMatches(QVariant(), ""));
}

// A plain password written into the table by anything but the program still
// signs in, once: the sign-in stores its hash.
TEST_F(SignIn, APlainPasswordLeftInTheTableIsHashedAtSignIn) {
    // Makes sure the row really starts out plain; otherwise the checks below would prove nothing.
    EXPECT_EQ(db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString(), "Rahasia");
    // checkSignIn writes as well as reads: on success it replaces a plain password with its hash.
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", "Rahasia").outcome,
              core::signin::SignInResult::Outcome::SignedIn);
    const QString stored = db().value("SELECT Password FROM TblUser WHERE UserID = 'Budi'").toString();
    EXPECT_TRUE(core::admin::isPasswordHash(stored)) << stored.toStdString();
    // The second sign-in goes through the hash and must give the same result as the first.
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", "Rahasia").outcome,
              core::signin::SignInResult::Outcome::SignedIn);
    // The administrator of a new database has a hash from the start.
    EXPECT_TRUE(core::admin::isPasswordHash(
        db().value("SELECT Password FROM TblUser WHERE UserID = 'admin'").toString()));
}

// Steps the splash through its 3000 ms and checks the bar, the blinking notice and the hand-over.
TEST_F(SignIn, SplashTimelineOnTheFixedClock) {
    core::FrmSplash* splash = nullptr;
    platform::Form* login = nullptr;
    // The checks run inside the hook because showModal() returns only after the splash has closed,
    // and time moves only when the test advances the clock.
    windows().onShow("frmSplash", [&](platform::Form& f) {
        splash = qobject_cast<core::FrmSplash*>(&f);
        auto* label5 = control<QLabel>(&f, "Label5");
        EXPECT_EQ(label5->text(), "IT SYSTEM  LOADING DATA");
        EXPECT_EQ(text(&f, "Label7"), "Please wait ...");
        EXPECT_EQ(splash->label1WidthTwips(), 100);
        // The bar starts at 100 and is 300 after the first tick, then grows by 300 up to 3300 at
        // tick 11, by 400 up to 4100 at tick 13, and stops at 4305, where another 400 would have
        // given 4500.
        const int widths[] = {300,  600,  900,  1200, 1500, 1800, 2100, 2400,
                              2700, 3000, 3300, 3700, 4100, 4305, 4305};
        // isHidden() reports the label's own flag and not whether its window is on screen, so the
        // blinking can be followed in any state of the window.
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
        // 15 ticks of 150 ms make 2250 ms; 749 more bring the clock to 2999 ms, the last moment at
        // which the splash must still be open.
        clock().advance(3000 - 15 * 150 - 1);
        EXPECT_FALSE(f.isUnloaded());
        clock().advance(1); // 3000 ms: the hand-over
        EXPECT_TRUE(f.isUnloaded());
    });
    // Registered before the splash is shown, since the sign-in opens during the hand-over and not
    // after showModal() returns.
    windows().onShow("FrmLogin", [&](platform::Form& f) { login = &f; });
    windows().showModal(QStringLiteral("frmSplash"));
    ASSERT_NE(splash, nullptr);
    // The main window comes before the sign-in, the same order that startSignIn() sets up by hand.
    EXPECT_EQ(windows().shownLog(), QStringList({"frmSplash", "FrmMain", "FrmLogin"}));
    EXPECT_NE(login, nullptr);
    // The bar and blink timers must have stopped with the splash; one left running would go on
    // firing for a closed form.
    EXPECT_EQ(clock().activeTimers(), 0);
}

} // namespace
