/*
 * Decides a sign-in, logs it, changes a password and sets the menus for a level. checkSignIn goes
 * from the TblUser row to the division's SParty level and reports how far it got in the outcome;
 * that level is the text applySignInMenus turns into menu steps. Nothing is kept between calls:
 * the database, the user and the menu target come in as arguments.
 */
#include "signin/SignIn.h"

#include "admin/Users.h"
#include "util/Numbers.h"

namespace core::signin {

namespace {
// Compares with the ASCII digits, so "12" and "007" pass, while "", "-1" and "1.5" fail.
bool isWholeNumber(const QString& s) {
    if (s.isEmpty()) return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
} // namespace

SignInResult checkSignIn(db::Database& db, const QString& userId, const QString& password) {
    SignInResult r{SignInResult::Outcome::UserNotFound, userId, {}, {}};
    const db::Result user = db.query("SELECT Password, divisi FROM TblUser WHERE UserID = ?", {userId});
    if (user.empty()) return r;
    const QVariant stored = user.at(0, 0);
    if (!admin::passwordMatches(stored, password)) {
        r.outcome = SignInResult::Outcome::IncorrectPassword;
        return r;
    }
    // Runs only after a match, and before the level is known, so it also happens for a user who
    // ends as NoDivisionLevel.
    admin::upgradeStoredPassword(db, userId, stored, password);
    r.division = user.at(0, 1).toString();
    // An empty division skips the query; the null level becomes an empty text, which isWholeNumber
    // refuses.
    const QVariant level = r.division.isEmpty()
                               ? QVariant()
                               : db.value("SELECT PartyID FROM SParty WHERE Description = ?", {r.division});
    r.level = level.toString().trimmed();
    r.outcome =
        isWholeNumber(r.level) ? SignInResult::Outcome::SignedIn : SignInResult::Outcome::NoDivisionLevel;
    return r;
}

void recordSignIn(db::Database& db, const QString& userId, const QDateTime& when) {
    db.exec("INSERT INTO UserLog (Login, UserName) VALUES (?, ?)", {when, userId});
}

PasswordChange changePassword(db::Database& db, const QString& userId, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation) {
    const QVariant stored = db.value("SELECT Password FROM TblUser WHERE UserID = ?", {userId});
    if (!admin::passwordMatches(stored, oldPassword)) return PasswordChange::OldPasswordWrong;
    if (newPassword != confirmation) return PasswordChange::ConfirmationDiffers;
    // Hashed outside the transaction; the row changes only if it still holds
    // the password that was checked.
    const QString hash = admin::hashPassword(newPassword);
    // When two changes both checked password A, the first stores its hash; the second then finds
    // no row with A, updates 0 rows and returns OldPasswordWrong.
    return db.transact([&] {
        if (db.exec("UPDATE TblUser SET Password = ? WHERE UserID = ? AND Password = ?",
                    {hash, userId, stored}) == 0)
            return PasswordChange::OldPasswordWrong;
        return PasswordChange::Changed;
    });
}

// "2" gives DisableOrder and "11" Nothing; a number not listed, such as 5 or 12, falls through to
// DisableMenuGroups.
LevelStep levelStepAfterSignIn(const QString& level) {
    const double v = util::leadingNumber(level.trimmed());
    if (v == 0) return LevelStep::EnableMenuGroupsAgain;
    if (v == 1 || v == 2 || v == 3) return LevelStep::DisableOrder;
    if (v == 10) return LevelStep::DisableProcessPlanAndProdAct;
    if (v == 11) return LevelStep::Nothing;
    return LevelStep::DisableMenuGroups;
}

// The groups go on before the level narrows them: after a level 5 user turned them off, a level 2
// user gets them back, less MnuOrder.
void applySignInMenus(MenuGroupTarget& t, const QString& level) {
    t.beginSignIn();
    t.enableMenuGroups(true);
    switch (levelStepAfterSignIn(level)) {
    case LevelStep::EnableMenuGroupsAgain:
        t.enableMenuGroups(true);
        break;
    case LevelStep::DisableOrder:
        t.setMenuItemEnabled(QStringLiteral("MnuOrder"), false);
        break;
    case LevelStep::DisableProcessPlanAndProdAct:
        t.setMenuItemEnabled(QStringLiteral("MnuProsesPlan"), false);
        t.setMenuItemEnabled(QStringLiteral("MnuProdAct"), false);
        break;
    case LevelStep::Nothing:
        break;
    case LevelStep::DisableMenuGroups:
        t.enableMenuGroups(false);
        break;
    }
}

} // namespace core::signin
