#pragma once
// Users (TblUser) and divisions (the division rows of SParty): the rules of the
// user manager, the user editor and the user list.
#include "db/Database.h"

#include <QString>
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

struct UserRow {
    QString userId;
    QString password;
    QString division;
    QString status;
};
// The row, or an empty userId when there is none.
UserRow readUser(db::Database& db, const QString& userId);

// The user IDs the list shows: every user to the division "admin", the users of
// the own division to any other.
QStringList listUsers(db::Database& db, const QString& currentDivision);

enum class UserSave { Saved, AlreadyExists, EmptyId, PasswordsDiffer, NotFound };

// Editor, mode 0: a new user.
UserSave addUser(db::Database& db, const QString& userId, const QString& password, const QString& confirm,
                 const QString& division);
// Editor, mode 1: rewrites the row that was `originalId` when the editor opened.
// The stored Status stays unless the division changes; the confirmation is
// compared whether or not the ID changes.
UserSave editUser(db::Database& db, const QString& originalId, const QString& userId, const QString& password,
                  const QString& confirm, const QString& division);

bool deleteUser(db::Database& db, const QString& userId);

} // namespace core::admin
