#pragma once
// Users (TblUser) and divisions (the division rows of SParty): the rules of the
// user manager, the user editor and the user list.
#include "db/Database.h"
#include "db/RowAsRead.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace core::admin {

// The administrator division: sees, edits and deletes every user.
inline const QString kAdminDivision = QStringLiteral("admin");

struct Division {
    QString partyId; // the rights level
    QString name;    // SParty.Description, as TblUser.divisi holds it
};

// The division rows (customers "8" and suppliers "9" are no divisions), by level.
std::vector<Division> listDivisions(db::Database& db);

enum class DivisionChange { Done, Empty, AlreadyExists, NotFound, HasUsers };

// A new division gets the next free whole-number level (never one the division
// list leaves out), allocated inside the posting.
DivisionChange addDivision(db::Database& db, const QString& name, QString* partyId = nullptr);
// Renames the division and every user of it, in one transaction.
DivisionChange renameDivision(db::Database& db, const QString& oldName, const QString& newName);
// Refused while users still belong to the division.
DivisionChange deleteDivision(db::Database& db, const QString& name);

// The capability a division gets from the editor: "1" for the division "Admin"
// (capital A), "0" for any other.
QString statusForDivision(const QString& division);

// ---- passwords
// A password is stored as a salted Argon2id hash in libsodium's string form
// ("$argon2id$v=19$m=...,t=...,p=1$salt$hash", its cost written in it), made
// and compared only here; no window ever reads it back.

// A password as the clerk types it: the first versions stored it as typed,
// in 50 characters. Its boxes are as wide.
constexpr int kTypedPassword = 50;

// The hash of a typed password at the program's cost (libsodium's interactive
// limits). Throws db::Error when the memory it needs cannot be had.
QString hashPassword(const QString& password);
// A stored value in the hash form (anything else is a plain text an older
// version or another tool left).
bool isPasswordHash(const QString& stored);
// The typed password against the stored value, exactly as typed: a hash is
// verified, a plain text compared; a null never matches.
bool passwordMatches(const QVariant& stored, const QString& typed);
// After the typed password matched the stored value: a plain text, or a hash of
// another cost, is replaced by a fresh hash. Errors are left to the next time.
void upgradeStoredPassword(db::Database& db, const QString& userId, const QVariant& stored,
                           const QString& typed);
// Every stored plain password becomes its hash (the schema upgrade that ends
// plain passwords); nulls stay null. The rows changed.
int hashStoredPasswords(db::Database& db);
// The first administrator of a new database, admin/admin (the README tells
// the site to change it at once); nothing when any user exists.
void seedAdministrator(db::Database& db);

// Tests only: hashes made from now on use libsodium's smallest cost (cheap) or
// the program's own again, so that the many databases and users the tests make
// do not each take a good part of a second. Stored hashes carry their cost, so
// they are verified alike either way.
void useCheapPasswordHashesForTests(bool cheap);

struct UserRow {
    QString userId;
    QString division;
    QString status;
};
// The row, or an empty userId when there is none. The password stays in the
// table: it is only ever compared (passwordMatches).
UserRow readUser(db::Database& db, const QString& userId);

// The users the list shows, by ID, each as userAsRead reads it: every user to
// the division "admin", the users of the own division to any other.
std::vector<db::RowAsRead> listUsers(db::Database& db, const QString& currentDivision);

// NotFound: the user is gone (removed meanwhile); ChangedMeanwhile: another
// administrator changed the user's ID or division since the editor read them.
enum class UserSave { Saved, AlreadyExists, EmptyId, PasswordsDiffer, NotFound, ChangedMeanwhile };

// The user as an editor reads it before an edit: its ID and division, the
// columns the editor shows (the password it never shows, the capabilities are
// kept as stored).
db::RowAsRead userAsRead(db::Database& db, const QString& userId);

// Editor, mode 0: a new user.
UserSave addUser(db::Database& db, const QString& userId, const QString& password, const QString& confirm,
                 const QString& division);
// Editor, mode 1: rewrites the row the editor read (userAsRead), while it is
// stored as read. The stored Status stays unless the division changes. Both
// password boxes empty keep the stored password; otherwise they must agree
// (compared whether or not the ID changes) and the new password is stored.
UserSave editUser(db::Database& db, const db::RowAsRead& asRead, const QString& userId,
                  const QString& password, const QString& confirm, const QString& division);

// Deletes the user as the list read it (listUsers, userAsRead): throws
// db::RowChangedMeanwhile, deleting nothing, when another administrator changed
// or removed it since.
void deleteUser(db::Database& db, const db::RowAsRead& asRead);

} // namespace core::admin
