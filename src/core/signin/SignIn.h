#pragma once
// Sign-in, password change and the level step that follows a sign-in.
#include "db/Database.h"

#include <QDateTime>
#include <QString>

namespace core::signin {

struct SignInResult {
    enum class Outcome { SignedIn, UserNotFound, IncorrectPassword, NoDivisionLevel } outcome;
    QString userId;   // as typed
    QString division; // TblUser.divisi as stored
    QString level;    // SParty.PartyID of the division, trimmed
};

// Looks the user up (the database's own text comparison, so letter case of the
// ID does not matter where the column ignores it), compares the password
// exactly with the stored hash (a stored null never matches; a plain text left
// by an older version is compared and then hashed) and finds the division's
// level. A user whose division has no row with a whole-number level is not
// signed in.
SignInResult checkSignIn(db::Database& db, const QString& userId, const QString& password);

// Appends the UserLog row of a sign-in.
void recordSignIn(db::Database& db, const QString& userId, const QDateTime& when);

enum class PasswordChange { Changed, OldPasswordWrong, ConfirmationDiffers };
// Checks the old password against the stored row and stores the new one's hash
// when both new boxes agree. A row changed meanwhile counts as a wrong old password.
PasswordChange changePassword(db::Database& db, const QString& userId, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation);

// What the sign-in does to the menus after EnableMenuGroups(True), by the
// level read as a number.
enum class LevelStep {
    EnableMenuGroupsAgain,
    DisableOrder,
    DisableProcessPlanAndProdAct,
    Nothing,
    DisableMenuGroups
};
LevelStep levelStepAfterSignIn(const QString& level);

// The main window's side of a sign-in (implemented by FrmMain).
class MenuGroupTarget {
public:
    virtual ~MenuGroupTarget() = default;
    // A user has just signed in; the menu steps of the sign-in follow.
    virtual void beginSignIn() {}
    virtual void enableMenuGroups(bool enabled) = 0;
    virtual void setMenuItemEnabled(const QString& objectName, bool enabled) = 0;
};

void applySignInMenus(MenuGroupTarget& target, const QString& level);

} // namespace core::signin
