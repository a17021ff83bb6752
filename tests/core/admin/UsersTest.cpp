/*
 * Checks the rules for users and divisions, first by calling the core::admin functions on a test
 * database and then by driving the user windows as a signed-in user would. Window tests queue
 * prompt answers and register window handlers before the click that needs them, because both are
 * used while that click is running. The two-administrator tests pass a row as it was first read
 * into a save or delete, which is refused once that row has changed. Within a test the steps build
 * on rows left by earlier steps, so their order matters.
 */
#include "admin/Users.h"
#include "AppTest.h"
#include "AtOnce.h"
#include "TestDb.h"
#include "admin/FrmAddUser.h"
#include "signin/SignIn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <functional>

using namespace testsupport;
using core::admin::DivisionChange;
using core::admin::UserSave;
using platform::Answer;

namespace {

// Returns the item texts in display order, so callers can check first and last entries as well as
// membership. The window must contain a QListWidget with this object name.
QStringList items(QObject* f, const char* list) {
    QStringList out;
    auto* l = f->findChild<QListWidget*>(QLatin1String(list));
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// Starts each test with three users: Budi and Sari share a division, so a change to it must reach
// both, while Tono in sales shows that other divisions are left alone.
class Users : public AppTest {
protected:
    Users() {
        addUser("Budi", "b", "dyeing", "2");
        addUser("Sari", "s", "dyeing", "0");
        addUser("Tono", "t", "sales", "2");
    }
    // Inserts the row directly instead of going through core::admin::addUser, so a test can start
    // from a status the add rules would not give and from a password stored as plain text.
    void addUser(const QString& id, const QString& pw, const QString& div, const QString& status) {
        db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, ?, ?, ?)",
                  {id, pw, div, status});
    }
    // A user that does not exist comes back with an empty userId, which the tests use to prove
    // that a row is gone.
    core::admin::UserRow user(const QString& id) { return core::admin::readUser(db(), id); }
    // Gives the raw column value, so a test can tell an untouched password from one that was
    // stored again.
    QVariant storedPassword(const QString& id) {
        return db().value("SELECT Password FROM TblUser WHERE UserID = ?", {id});
    }
    // The stored password is a hash that the typed one matches, never the typed text.
    void expectPassword(const QString& id, const QString& typed) {
        const QVariant stored = storedPassword(id);
        // The first check fails if the typed text itself was stored, the second if the hash
        // belongs to another password.
        EXPECT_TRUE(core::admin::isPasswordHash(stored.toString())) << id.toStdString();
        EXPECT_TRUE(core::admin::passwordMatches(stored, typed)) << id.toStdString();
    }
    int users() { return db().value("SELECT count(*) FROM TblUser").toInt(); }
    QStringList divisionNames() {
        QStringList out;
        for (const auto& d : core::admin::listDivisions(db()))
            out << d.name;
        return out;
    }
    // Returns void because ASSERT_FALSE needs that. A failed lookup leaves this helper only, so
    // the calling test still runs on with its old selection.
    static void select(QObject* f, const char* list, const QString& text) {
        auto* l = control<QListWidget>(f, list);
        const auto found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        l->setCurrentItem(found.first());
    }
};

// One chain of steps on the same tables: the add, the rename and the delete each rely on the names
// the previous step left behind.
TEST_F(Users, DivisionsGetALevelAndCarryTheirUsers) {
    using core::admin::addDivision;
    EXPECT_FALSE(divisionNames().contains("Customer"));
    QString id;
    EXPECT_EQ(addDivision(db(), "gudang2", &id), DivisionChange::Done);
    EXPECT_EQ(id, "13") << "the next level after the seeded ones";
    EXPECT_EQ(divisionNames().last(), "gudang2");
    // Names are compared without regard to letter case, so "DYEING" collides with the existing
    // "dyeing". A name of blanks counts as empty.
    EXPECT_EQ(addDivision(db(), "DYEING"), DivisionChange::AlreadyExists);
    EXPECT_EQ(addDivision(db(), "  "), DivisionChange::Empty);
    // Levels the division list leaves out (between "8" and "9" as text) are never given.
    db().exec("INSERT INTO SParty (PartyID, Description) VALUES ('79', 'seventy-nine')");
    // With 79 as the highest level the next number would be 80, but "80" to "89" sort as text
    // between "8" and "9" and are passed over, which gives 90.
    EXPECT_EQ(addDivision(db(), "next", &id), DivisionChange::Done);
    EXPECT_EQ(id, "90");
    EXPECT_TRUE(divisionNames().contains("next"));

    // A rename has to rewrite the division in the user rows too, or Budi and Sari would be left
    // pointing at a name that no longer exists.
    EXPECT_EQ(core::admin::renameDivision(db(), "dyeing", "celup"), DivisionChange::Done);
    EXPECT_EQ(user("Budi").division, "celup");
    EXPECT_EQ(user("Sari").division, "celup");
    EXPECT_EQ(user("Tono").division, "sales");
    // The level is still the Status "2" that the fixture gave Budi; the sign-in also shows that
    // his password survived the rename.
    EXPECT_EQ(core::signin::checkSignIn(db(), "Budi", "b").level, "2") << "the users keep their level";
    // The target name is taken, so the rename is refused as a whole and the users keep "celup".
    EXPECT_EQ(core::admin::renameDivision(db(), "celup", "PC"), DivisionChange::AlreadyExists);
    EXPECT_EQ(user("Budi").division, "celup");

    // Budi and Sari still belong to "celup", so it stays. "gudang2" has no users and can go.
    EXPECT_EQ(core::admin::deleteDivision(db(), "celup"), DivisionChange::HasUsers);
    EXPECT_TRUE(divisionNames().contains("celup"));
    EXPECT_EQ(core::admin::deleteDivision(db(), "gudang2"), DivisionChange::Done);
    EXPECT_FALSE(divisionNames().contains("gudang2"));
}

// Runs a table of adds and then a series of edits on the resulting users. The local using
// declaration hides the fixture's addUser, so the calls here go through the real rules.
TEST_F(Users, AddAndEditRules) {
    using core::admin::addUser;
    // The editor rewrites the user as it read it.
    auto editUser = [](db::Database& d, const QString& original, const QString& id, const QString& pw,
                       const QString& confirm, const QString& division) {
        // Reads the row right before saving it, so no edit here can fail because of a change made
        // in between, and the results show the field rules alone.
        return core::admin::editUser(d, core::admin::userAsRead(d, original), id, pw, confirm, division);
    };
    // The rows also pin the order of the checks: a taken or empty ID is reported even when the
    // passwords differ. The status depends on the exact spelling of the division, "Admin" giving
    // "1" and "admin" giving "0". It is left empty for refused adds, where it is not compared.
    struct AddCase {
        const char *id, *pw, *confirm, *division;
        UserSave result;
        const char* status;
    } adds[] = {
        {"Budi", "x", "y", "sales", UserSave::AlreadyExists, ""}, // before the passwords
        {"budi", "x", "x", "sales", UserSave::AlreadyExists, ""},
        {"", "x", "y", "sales", UserSave::EmptyId, ""},
        {"Ani", "x", "y", "sales", UserSave::PasswordsDiffer, ""},
        {"Adi", "x", "x", "Admin", UserSave::Saved, "1"},
        {"Ida", "x", "x", "admin", UserSave::Saved, "0"},
        {"Edo", "", "", "", UserSave::Saved, "0"},
    };
    for (const auto& c : adds) {
        EXPECT_EQ(addUser(db(), c.id, c.pw, c.confirm, c.division), c.result) << c.id;
        if (c.result == UserSave::Saved) {
            EXPECT_EQ(user(c.id).status, c.status) << c.id;
            // Covers Edo as well, whose empty password must still be stored as a hash.
            expectPassword(c.id, c.pw);
        }
    }
    // Counted after the adds, so any later difference can come only from the edits.
    const int before = users();
    // Same division: the capability set outside the editor stays.
    EXPECT_EQ(editUser(db(), "Budi", "Budi", "nb", "nb", "dyeing"), UserSave::Saved);
    // The adds above yield "0" or "1", so a remaining "2" proves that the status was not worked
    // out again.
    EXPECT_EQ(user("Budi").status, "2");
    expectPassword("Budi", "nb");
    // Another division: the editor's rule.
    EXPECT_EQ(editUser(db(), "Tono", "Tono", "t", "t", "Admin"), UserSave::Saved);
    // Tono starts with "2", gets "1" on moving to "Admin" and "0" on moving to "admin": a changed
    // division replaces the earlier status.
    EXPECT_EQ(user("Tono").status, "1");
    EXPECT_EQ(editUser(db(), "Tono", "Tono", "t", "t", "admin"), UserSave::Saved);
    EXPECT_EQ(user("Tono").status, "0");
    // A new ID: another user's is refused, the confirmation counts as well.
    EXPECT_EQ(editUser(db(), "Sari", "budi", "s", "s", "dyeing"), UserSave::AlreadyExists);
    // "Santi" is free, so the differing passwords are what stops this rename. The next line shows
    // the same refusal when the ID does not change.
    EXPECT_EQ(editUser(db(), "Sari", "Santi", "s", "x", "dyeing"), UserSave::PasswordsDiffer);
    EXPECT_EQ(editUser(db(), "Sari", "Sari", "s", "x", "dyeing"), UserSave::PasswordsDiffer);
    EXPECT_EQ(editUser(db(), "Sari", "", "s", "s", "dyeing"), UserSave::EmptyId);
    EXPECT_EQ(editUser(db(), "Sari", "Santi", "s2", "s2", "dyeing"), UserSave::Saved);
    // The rename moved the row, so nothing can be read under the old ID any more.
    EXPECT_EQ(user("Sari").userId, "");
    expectPassword("Santi", "s2");
    // Both password boxes empty: the stored password stays as it was.
    const QVariant before2 = storedPassword("Santi");
    EXPECT_EQ(editUser(db(), "Santi", "Santi", "", "", "sales"), UserSave::Saved);
    // Compares the stored value itself, since a match on the typed password would also pass if the
    // same password had been hashed again.
    EXPECT_EQ(storedPassword("Santi"), before2);
    EXPECT_EQ(user("Santi").division, "sales");
    // Only two empty boxes mean "keep the password". One empty and one filled box is a mismatch,
    // whichever box is filled.
    EXPECT_EQ(editUser(db(), "Santi", "Santi", "", "s3", "sales"), UserSave::PasswordsDiffer);
    EXPECT_EQ(editUser(db(), "Santi", "Santi", "s3", "", "sales"), UserSave::PasswordsDiffer);
    // Neither refused edit may have touched the password.
    expectPassword("Santi", "s2");
    // IDs are compared without letter case, so the check for a taken ID must not count the user's
    // own row, or "Santi" could never become "SANTI".
    EXPECT_EQ(editUser(db(), "Santi", "SANTI", "s2", "s2", "dyeing"), UserSave::Saved) << "letter case only";
    EXPECT_EQ(users(), before) << "a rename rewrites the row and adds none";
    // Reading a user that does not exist gives a row that can be passed on, and the save then
    // reports that there is nothing to update.
    EXPECT_EQ(editUser(db(), "Ghost", "Ghost", "g", "g", "dyeing"), UserSave::NotFound);
}

TEST_F(Users, ManagerAddsDivisionsAndUsers) {
    signInAs("admin", "admin", "0");
    auto* man = open("FrmUserMan");
    EXPECT_EQ(man->windowTitle(), "User Manager");
    EXPECT_EQ(items(man, "List1").first(), "admin");
    // The answer is queued before the click because the prompt is answered while the click is
    // being handled.
    ui().expectInput(QStringLiteral("gudang2"));
    click(man, "CmdAdd");
    EXPECT_EQ(items(man, "List1").last(), "gudang2");
    ui().expectInput(QStringLiteral("sales"));
    click(man, "CmdAdd");
    EXPECT_EQ(lastBox().text, "Check Data, May be Already Exists");
    EXPECT_EQ(lastBox().title, platform::kProgramTitle);
    // An empty optional stands for a cancelled prompt, which must leave the list as it is.
    ui().expectInput(std::nullopt);
    click(man, "CmdAdd");
    EXPECT_EQ(items(man, "List1").count("gudang2"), 1);

    select(man, "List1", "dyeing");
    ui().expectMessage(Answer::Yes);
    click(man, "CmdDelete");
    // Deleting raises two boxes, the question and then the refusal, so the question is the last
    // but one.
    EXPECT_EQ(ui().boxes()[ui().boxes().size() - 2].text, "Are You Sure...?");
    EXPECT_TRUE(lastBox().text.contains("still has users"));
    EXPECT_TRUE(items(man, "List1").contains("dyeing"));

    // Add User opens the editor; after a save the user list follows.
    windows().onShow("FrmAddUser", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Add User");
        EXPECT_TRUE(control<QComboBox>(&f, "Combo1")->isEnabled());
        type(&f, "TxtUser", "Rina");
        type(&f, "TxtPass", "r");
        type(&f, "TxtConfirm", "r");
        type(&f, "Combo1", "gudang2");
        click(&f, "Command1");
    });
    // Registered before the click below, because this list opens during that click, after the
    // editor has saved.
    windows().onShow("FrmListUser", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "User Logon admin Administrator");
        EXPECT_TRUE(items(&f, "List1").contains("Rina"));
        // Tono belongs to sales, so an administrator's list reaches across divisions.
        EXPECT_TRUE(items(&f, "List1").contains("Tono"));
    });
    // This one click runs both handlers above, first the editor's and then the list's, and returns
    // with Rina already saved.
    click(man, "CmdAddUser");
    EXPECT_EQ(user("Rina").division, "gudang2");
    // The session holds the editor's mode, which another test sets to 3 for a read-only view. It
    // must read 0 once the click is done.
    EXPECT_EQ(ctx().session.UserEditMode, 0);
}

TEST_F(Users, OtherDivisionsSeeTheirOwnAndChangeOnlyThemselves) {
    signInAs("Budi", "dyeing", "2");
    auto* man = open("FrmUserMan");
    windows().onShow("FrmAddUser", [&](platform::Form& f) {
        // A user who is no administrator can add users to the own division only, so the box is
        // filled in and locked.
        EXPECT_FALSE(control<QComboBox>(&f, "Combo1")->isEnabled());
        EXPECT_EQ(text(&f, "Combo1"), "dyeing");
    });
    click(man, "CmdAddUser");

    auto* list = open("FrmListUser");
    EXPECT_EQ(list->windowTitle(), "User Logon Budi");
    // Tono is missing because he belongs to sales. The title also lacks the "Administrator" that
    // an administrator sees.
    EXPECT_EQ(items(list, "List1"), QStringList({"Budi", "Sari"}));

    click(list, "Command1");
    EXPECT_EQ(lastBox().text, "You must select item from the List");
    // Another user: shown, nothing can be changed.
    select(list, "List1", "Sari");
    // What the editor may show depends on the selected user, so the handler is set again before
    // each opening.
    windows().onShow("FrmAddUser", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Edit User");
        EXPECT_EQ(text(&f, "TxtUser"), "Sari");
        // Looked up as QWidget because the names cover line edits, a combo box and a button.
        for (const char* c : {"TxtUser", "TxtPass", "TxtConfirm", "Combo1", "Command1"})
            EXPECT_FALSE(control<QWidget>(&f, c)->isEnabled()) << c;
    });
    click(list, "Command1");
    // Itself: everything but the division.
    select(list, "List1", "Budi");
    windows().onShow("FrmAddUser", [&](platform::Form& f) {
        EXPECT_TRUE(control<QWidget>(&f, "TxtPass")->isEnabled());
        EXPECT_FALSE(control<QWidget>(&f, "Combo1")->isEnabled());
        EXPECT_EQ(text(&f, "TxtPass"), "") << "the stored password is never shown";
        EXPECT_EQ(text(&f, "TxtConfirm"), "");
        type(&f, "TxtPass", "new");
        type(&f, "TxtConfirm", "other");
        click(&f, "Command1");
        // A refused save keeps the editor open with its entries, so correcting the confirmation
        // alone is enough for the second click.
        EXPECT_EQ(lastBox().text, "Password not same");
        EXPECT_EQ(lastBox().title, "Mirta Security");
        type(&f, "TxtConfirm", "new");
        click(&f, "Command1");
        EXPECT_TRUE(f.isUnloaded());
    });
    click(list, "Command1");
    expectPassword("Budi", "new");
    // The division did not change, so the new password leaves the status at "2".
    EXPECT_EQ(user("Budi").status, "2");

    select(list, "List1", "Sari");
    click(list, "Command2");
    EXPECT_EQ(lastBox().text, "You Can't delete other user !");
    EXPECT_EQ(user("Sari").userId, "Sari");
    select(list, "List1", "Budi");
    ui().expectMessage(Answer::Yes);
    click(list, "Command2");
    EXPECT_EQ(lastBox().text, "Are you sure you want to delete this Budi record");
    EXPECT_EQ(user("Budi").userId, "");
    // Deleting the signed-in user's own record also closes the list.
    EXPECT_TRUE(list->isUnloaded());
}

TEST_F(Users, OwnDataIsShownReadOnly) {
    // Signed in as "tono" while the row says "Tono": the lookup ignores letter case and the editor
    // shows the stored spelling.
    signInAs("tono", "sales", "6");
    // Must be set before the editor opens, since the mode decides how it is filled and locked.
    ctx().session.UserEditMode = 3;
    auto* editor = open("FrmAddUser");
    EXPECT_EQ(text(editor, "TxtUser"), "Tono");
    EXPECT_EQ(text(editor, "TxtPass"), "") << "the stored password is never shown";
    EXPECT_EQ(text(editor, "TxtConfirm"), "");
    EXPECT_EQ(text(editor, "Combo1"), "sales");
    EXPECT_FALSE(control<QWidget>(editor, "Command1")->isEnabled());
}

// Two administrators, each with the user windows on a connection of its own.
class TwoAdmins : public TwoClerksTest {
protected:
    // Both sign in under the same ID, so a conflict has to be found from the row's contents and
    // not from who saved it.
    TwoAdmins() {
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Budi', 'b', 'dyeing', '2')");
        for (TestApp* c : {&clerkA(), &clerkB()})
            signInAs(*c, QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("0"));
    }
    // Reads the database and not a window, so a test sees what was really saved.
    QString division(const QString& id) { return core::admin::readUser(db(), id).division; }
    // Opens the user list of a clerk, picks the user and works the editor it opens.
    void editInList(TestApp& clerk, const QString& id, const std::function<void(platform::Form&)>& work) {
        // The editor opens inside the click on Command1, so the work has to be registered first.
        // By the time this method returns, the work has run and the list is unloaded.
        clerk.windows().onShow(QStringLiteral("FrmAddUser"), work);
        auto* list = open(clerk, QStringLiteral("FrmListUser"));
        auto* l = control<QListWidget>(list, "List1");
        // value(0) yields a null item when the user is not listed, where first() would need a
        // non-empty result.
        l->setCurrentItem(l->findItems(id, Qt::MatchExactly).value(0));
        click(list, "Command1");
        list->forceUnload();
    }
};

TEST_F(TwoAdmins, AnEditorSavesOnlyOverTheUserAsItReadIt) {
    // Rules: a division changed meanwhile, then the user removed meanwhile.
    const db::RowAsRead read = core::admin::userAsRead(db(), "Budi");
    // The other administrator saves after the row was read here, which makes that reading out of
    // date. The empty passwords limit the change to the division.
    core::admin::editUser(clerkB().db(), core::admin::userAsRead(clerkB().db(), "Budi"), "Budi", "", "",
                          "sales");
    EXPECT_EQ(core::admin::editUser(db(), read, "Budi", "", "", "PC"), UserSave::ChangedMeanwhile);
    EXPECT_EQ(division("Budi"), "sales");
    // The earlier reading is already stale, so a new one is needed to make the removal the only
    // difference. The save then reports NotFound instead of ChangedMeanwhile.
    const db::RowAsRead again = core::admin::userAsRead(db(), "Budi");
    core::admin::deleteUser(clerkB().db(), core::admin::userAsRead(clerkB().db(), "Budi"));
    EXPECT_EQ(core::admin::editUser(db(), again, "Budi", "x", "x", "PC"), UserSave::NotFound);
    EXPECT_EQ(core::admin::readUser(db(), "Budi").userId, "") << "not made again";

    // Windows: A's editor is open while B moves the user to another division.
    db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Budi', 'b', 'dyeing', '2')");
    // B's whole edit is nested in A's handler, so A's editor still holds the user in "dyeing" when
    // B saves "sales". A's "PC" is refused at first and goes through on the second click.
    editInList(clerkA(), "Budi", [&](platform::Form& a) {
        type(&a, "Combo1", "PC");
        editInList(clerkB(), "Budi", [&](platform::Form& b) {
            type(&b, "Combo1", "sales");
            click(&b, "Command1");
        });
        EXPECT_EQ(division("Budi"), "sales");
        click(&a, "Command1");
        // The last argument is false while the record still exists and true when it has been
        // removed.
        EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QStringLiteral("this user"), false));
        EXPECT_EQ(division("Budi"), "sales");
        EXPECT_EQ(text(&a, "Combo1"), "sales"); // the user as it now stands
        EXPECT_FALSE(a.isUnloaded());
        // The refused save loaded the user again, so this one is compared with B's version and
        // succeeds.
        type(&a, "Combo1", "PC");
        click(&a, "Command1");
        EXPECT_TRUE(a.isUnloaded());
    });
    EXPECT_EQ(division("Budi"), "PC");
    // B saved first, so no message may have reached that side.
    EXPECT_TRUE(messages(clerkB()).isEmpty());

    // A division renamed by one administrator while the other renames it too.
    auto* man = open(clerkA(), QStringLiteral("FrmUserMan"));
    auto* list = control<QListWidget>(man, "List1");
    list->setCurrentItem(list->findItems("PC", Qt::MatchExactly).value(0));
    // Done after A has selected "PC", so A's window still offers a name that is no longer in the
    // table.
    EXPECT_EQ(core::admin::renameDivision(clerkB().db(), "PC", "Plan"), DivisionChange::Done);
    clerkA().ui().expectInput(QStringLiteral("Produksi"));
    click(man, "CmdEdit");
    EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QStringLiteral("the division PC"), false));
    // The refusal also refreshes the list, which now shows B's name and not the one A typed.
    EXPECT_TRUE(items(man, "List1").contains("Plan"));
    EXPECT_FALSE(items(man, "List1").contains("Produksi"));
}

// A user deleted from the list is the user the list showed: another
// administrator's change meanwhile refuses the delete and the list shows the
// users as they now stand; a second Delete deletes it. A user removed meanwhile
// is told so.
TEST_F(TwoAdmins, AUserChangedMeanwhileIsNotDeletedUnseen) {
    // The list is opened and the user picked before B's edit, so the delete works from the older
    // reading.
    auto* list = open(clerkA(), QStringLiteral("FrmListUser"));
    auto* l = control<QListWidget>(list, "List1");
    l->setCurrentItem(l->findItems("Budi", Qt::MatchExactly).value(0));
    editInList(clerkB(), "Budi", [&](platform::Form& b) {
        type(&b, "Combo1", "sales");
        click(&b, "Command1");
    });
    // The question is still answered with Yes; the change is noticed only after that, when the
    // delete is carried out.
    clerkA().ui().expectMessage(platform::Answer::Yes);
    click(list, "Command2");
    EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QStringLiteral("this user"), false));
    EXPECT_EQ(division("Budi"), "sales") << "not deleted";
    EXPECT_FALSE(list->isUnloaded());
    // Asserted because the next line uses the pointer. The user stays selected after the refresh,
    // so Delete can be clicked again without a new choice.
    ASSERT_NE(l->currentItem(), nullptr);
    EXPECT_EQ(l->currentItem()->text(), "Budi");

    core::admin::deleteUser(clerkB().db(), core::admin::userAsRead(clerkB().db(), "Budi"));
    clerkA().ui().expectMessage(platform::Answer::Yes);
    click(list, "Command2");
    // Now the record is gone, so the message takes its "removed" form and the refreshed list drops
    // the user.
    EXPECT_EQ(lastBox(clerkA()).text, db::changedMeanwhileMessage(QStringLiteral("this user"), true));
    EXPECT_TRUE(l->findItems("Budi", Qt::MatchExactly).isEmpty());

    db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('Sari', 's', 'PC', '2')");
    // The list was filled before Sari was inserted, so it is opened again to show her. With no
    // change in between, a single Delete is enough.
    list->forceUnload();
    list = open(clerkA(), QStringLiteral("FrmListUser"));
    l = control<QListWidget>(list, "List1");
    l->setCurrentItem(l->findItems("Sari", Qt::MatchExactly).value(0));
    clerkA().ui().expectMessage(platform::Answer::Yes);
    click(list, "Command2");
    EXPECT_FALSE(core::admin::userAsRead(db(), "Sari").exists());
}

// An administrator adds a user to a division while another deletes the
// division, at the same moment: the deletion sees the new user and keeps the
// division, so no user is left in a division that is gone.
TEST(DivisionsAtOnce, ADivisionGettingAUserIsNotDeleted) {
    // Both actions run at the same time on this database, so it has to be one that several
    // connections can share.
    auto t = TestDb::shareable();
    auto& d = t->db();
    ASSERT_EQ(core::admin::addDivision(d, "gudang2"), DivisionChange::Done);
    // Both variables start with a result the test does not expect, so an action that never ran
    // would fail the checks.
    UserSave added = UserSave::NotFound;
    DivisionChange deleted = DivisionChange::Done;
    postAtOnce(
        *t, [&](db::Database& x) { added = core::admin::addUser(x, "Wati", "w", "w", "gudang2"); },
        [&](db::Database& x) { deleted = core::admin::deleteDivision(x, "gudang2"); });
    // Just one outcome passes: the user is saved and the deletion, having seen that user, is
    // refused. Both succeeding would leave Wati in a division that no longer exists.
    EXPECT_EQ(added, UserSave::Saved);
    EXPECT_EQ(deleted, DivisionChange::HasUsers);
    EXPECT_TRUE(d.value("SELECT 1 FROM SParty WHERE Description = 'gudang2'").isValid());
}

} // namespace
