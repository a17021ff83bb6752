/*
 * Keeps users in TblUser and divisions in SParty, and makes and checks the stored passwords. A
 * user row holds its division's name, not its PartyID, so the functions that rename or remove a
 * division and those that save a user into one first hold the same SParty row, then check and
 * write in one transaction. Editing and deleting a user start from a RowAsRead taken earlier by
 * listUsers or userAsRead, and go ahead only while the stored row still matches it. Results a
 * clerk can put right come back as enum values; other database errors mostly pass to the caller.
 */
#include "admin/Users.h"

#include <sodium.h>

namespace core::admin {

namespace {

struct HashCost {
    unsigned long long ops;
    size_t memory;
};
// Shared by hashPassword and the rehash test in upgradeStoredPassword: after a change here, a hash
// stored at another cost counts as due for renewal the next time its password matches.
HashCost hashCost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};

bool sodiumReady() {
    // The static runs sodium_init once, on the first call, and keeps the answer. The library
    // returns 0 on first success and 1 when it was already set up, so only a negative value is a
    // failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Always throws, so callers carry on below the call without a return of their own.
void failHash() {
    throw db::Error(
        db::Error::Kind::Other,
        QStringLiteral("The password could not be hashed: the memory it needs is not available."));
}

// The division list leaves out every PartyID between "8" and "9" as text, so a
// new division must not get one of those.
bool hiddenFromDivisionList(qint64 n) {
    // Mirrors the text comparison in SQL: "8", "80" and "899" lie between "8" and "9", as does "9"
    // itself, while "10" sorts before the range and "90" after it.
    const QString s = QString::number(n);
    return n == 9 || s.startsWith(QLatin1Char('8'));
}

// A division's row, held until the posting ends (on a server; SQLite's writer
// holds the file): a user saved into the division and the division's removal
// or new name wait for each other, so a removal sees the user.
void holdDivision(db::Database& db, const QString& name) {
    db::lockForChange(db, QStringLiteral("SParty"), QStringLiteral("Description"), name);
}

// Another division row of that name (names compare as the column does).
QVariant divisionIdByName(db::Database& db, const QString& name) {
    // An invalid result means that no row has the name; callers test isValid for that.
    return db.value("SELECT PartyID FROM SParty WHERE Description = ?", {name});
}

} // namespace

std::vector<Division> listDivisions(db::Database& db) {
    // Sorting by length first puts whole numbers in numeric order although PartyID is compared as
    // text: "2" comes before "10".
    const db::Result r =
        db.query("SELECT PartyID, Description FROM SParty WHERE PartyID NOT BETWEEN '8' AND '9' "
                 "ORDER BY length(PartyID), PartyID");
    std::vector<Division> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.at(i, 0).toString(), r.at(i, 1).toString()});
    return out;
}

DivisionChange addDivision(db::Database& db, const QString& name, QString* partyId) {
    // Only the test trims; a name that passes is stored with the blanks it was given.
    if (name.trimmed().isEmpty()) return DivisionChange::Empty;
    return db.transact([&] {
        if (divisionIdByName(db, name).isValid()) return DivisionChange::AlreadyExists;
        // Starting at -1 gives the first row of an empty table the number 0.
        qint64 highest = -1;
        const db::Result ids = db.query("SELECT PartyID FROM SParty");
        for (int i = 0; i < ids.size(); ++i) {
            bool ok = false;
            // An ID that is no whole number leaves ok false and takes no part in the maximum.
            const qint64 n = ids.at(i, 0).toString().trimmed().toLongLong(&ok);
            if (ok && n > highest) highest = n;
        }
        // With 7 as the highest, 8 and 9 are both skipped and the division gets 10; with 79, the
        // whole run 80 to 89 is skipped and it gets 90.
        qint64 next = highest + 1;
        while (hiddenFromDivisionList(next))
            ++next;
        db.exec("INSERT INTO SParty (PartyID, Description) VALUES (?, ?)", {QString::number(next), name});
        if (partyId) *partyId = QString::number(next);
        return DivisionChange::Done;
    });
}

DivisionChange renameDivision(db::Database& db, const QString& oldName, const QString& newName) {
    if (newName.trimmed().isEmpty()) return DivisionChange::Empty;
    return db.transact([&] {
        // Held before anything is read, so that on a server a user being saved under the old name
        // is either there for the TblUser update below or waits until the rename has ended.
        holdDivision(db, oldName);
        // The range is the one listDivisions leaves out, so a customer or supplier row of this
        // name is not renamed; the answer is then NotFound.
        const QVariant id = db.value("SELECT PartyID FROM SParty WHERE Description = ? "
                                     "AND PartyID NOT BETWEEN '8' AND '9'",
                                     {oldName});
        if (!id.isValid()) return DivisionChange::NotFound;
        const QVariant other = divisionIdByName(db, newName);
        // A hit on the same PartyID is the division itself, so a change that the column's
        // comparison does not notice, or no change at all, still goes through.
        if (other.isValid() && other.toString() != id.toString()) return DivisionChange::AlreadyExists;
        db.exec("UPDATE SParty SET Description = ? WHERE PartyID = ?", {newName, id});
        // The users keep their division under its new name.
        db.exec("UPDATE TblUser SET divisi = ? WHERE divisi = ?", {newName, oldName});
        return DivisionChange::Done;
    });
}

DivisionChange deleteDivision(db::Database& db, const QString& name) {
    return db.transact([&] {
        holdDivision(db, name);
        const QVariant id = db.value("SELECT PartyID FROM SParty WHERE Description = ? "
                                     "AND PartyID NOT BETWEEN '8' AND '9'",
                                     {name});
        if (!id.isValid()) return DivisionChange::NotFound;
        // Users are looked for by name because that is what TblUser.divisi holds; the row itself
        // is then deleted by its PartyID.
        if (db.value("SELECT 1 FROM TblUser WHERE divisi = ?", {name}).isValid())
            return DivisionChange::HasUsers;
        db.exec("DELETE FROM SParty WHERE PartyID = ?", {id});
        return DivisionChange::Done;
    });
}

QString statusForDivision(const QString& division) {
    return division == QLatin1String("Admin") ? QStringLiteral("1") : QStringLiteral("0");
}

QString hashPassword(const QString& password) {
    if (!sodiumReady()) failHash();
    // passwordMatches must encode the typed text the same way, or passwords with non-ASCII letters
    // would stop matching.
    const QByteArray typed = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Each call draws a new salt, so one password gives a different string every time; hashes can
    // only be checked with the verify call, never by comparing two strings.
    if (crypto_pwhash_str_alg(out, typed.constData(), static_cast<unsigned long long>(typed.size()),
                              hashCost.ops, hashCost.memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        failHash();
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
    return stored.startsWith(QLatin1String("$argon2"));
}

bool passwordMatches(const QVariant& stored, const QString& typed) {
    // Refused before toString, which turns a null into an empty string that an empty typed
    // password would equal.
    if (!stored.isValid() || stored.isNull()) return false;
    const QString s = stored.toString();
    if (!isPasswordHash(s)) return s == typed;
    if (!sodiumReady()) failHash();
    const QByteArray hash = s.toLatin1();
    const QByteArray t = typed.toUtf8();
    // Salt and cost are read from the stored string itself, so a hash made at another cost
    // verifies too. Zero means a match.
    return crypto_pwhash_str_verify(hash.constData(), t.constData(),
                                    static_cast<unsigned long long>(t.size())) == 0;
}

void upgradeStoredPassword(db::Database& db, const QString& userId, const QVariant& stored,
                           const QString& typed) {
    const QString s = stored.toString();
    // The rehash test runs only on a value in hash form. It gives 0 when the cost is the current
    // one; any other answer, like a plain text, goes on to the update.
    if (isPasswordHash(s) &&
        crypto_pwhash_str_needs_rehash(s.toLatin1().constData(), hashCost.ops, hashCost.memory) == 0)
        return;
    // hashPassword throws db::Error as well, so a lack of memory also ends here and the stored
    // value remains as it was.
    try {
        // Only the value that was compared: a password changed meanwhile stays.
        db.exec("UPDATE TblUser SET Password = ? WHERE UserID = ? AND Password = ?",
                {hashPassword(typed), userId, s});
    } catch (const db::Error&) {
    }
}

int hashStoredPasswords(db::Database& db) {
    const db::Result r = db.query("SELECT UserID, Password FROM TblUser WHERE Password IS NOT NULL");
    int n = 0;
    for (int i = 0; i < r.size(); ++i) {
        const QString stored = r.at(i, 1).toString();
        // Skipping finished rows makes the run repeatable: a second pass changes nothing and
        // returns 0.
        if (isPasswordHash(stored)) continue;
        n += db.exec("UPDATE TblUser SET Password = ? WHERE UserID = ?", {hashPassword(stored), r.at(i, 0)});
    }
    return n;
}

void seedAdministrator(db::Database& db) {
    if (db.value("SELECT 1 FROM TblUser").isValid()) return;
    db.exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, ?, ?, ?)",
            {QStringLiteral("admin"), hashPassword(QStringLiteral("admin")), kAdminDivision,
             QStringLiteral("0")});
}

void useCheapPasswordHashesForTests(bool cheap) {
    hashCost = cheap ? HashCost{crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}
                     : HashCost{crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

UserRow readUser(db::Database& db, const QString& userId) {
    const db::Result r = db.query("SELECT UserID, divisi, Status FROM TblUser WHERE UserID = ?", {userId});
    if (r.empty()) return {};
    return {r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString()};
}

namespace {
const QStringList kUserKey{QStringLiteral("UserID")};
// The columns a later requireAsRead works with. listUsers and userAsRead both use this list, so a
// row from either can be handed to editUser or deleteUser.
const QStringList kUserShown{QStringLiteral("UserID"), QStringLiteral("divisi")};
} // namespace

std::vector<db::RowAsRead> listUsers(db::Database& db, const QString& currentDivision) {
    const db::Result r = currentDivision == kAdminDivision
                             ? db.query("SELECT UserID, divisi FROM TblUser ORDER BY UserID")
                             : db.query("SELECT UserID, divisi FROM TblUser WHERE divisi = ? ORDER BY UserID",
                                        {currentDivision});
    // The values of each row must stand in the order of kUserShown, ID first and then division.
    std::vector<db::RowAsRead> out;
    for (int i = 0; i < r.size(); ++i)
        out.push_back(db::RowAsRead::of(QStringLiteral("TblUser"), kUserKey, {r.at(i, 0)}, kUserShown,
                                        {r.at(i, 0), r.at(i, 1)}));
    return out;
}

UserSave addUser(db::Database& db, const QString& userId, const QString& password, const QString& confirm,
                 const QString& division) {
    // Hashed before the transaction: the slow hash holds no lock.
    const QString hash = hashPassword(password);
    try {
        return db.transact([&] {
            holdDivision(db, division);
            if (db.value("SELECT 1 FROM TblUser WHERE UserID = ?", {userId}).isValid())
                return UserSave::AlreadyExists;
            // The order of the tests decides the answer when several apply: a taken ID is reported
            // before an empty one, and an empty one before differing passwords.
            if (userId.isEmpty()) return UserSave::EmptyId;
            if (confirm != password) return UserSave::PasswordsDiffer;
            db.exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES (?, ?, ?, ?)",
                    {userId, hash, division, statusForDivision(division)});
            return UserSave::Saved;
        });
    } catch (const db::Error& e) {
        // Another administrator added the same ID a moment earlier.
        if (e.isUniqueViolation()) return UserSave::AlreadyExists;
        throw;
    }
}

db::RowAsRead userAsRead(db::Database& db, const QString& userId) {
    return db::RowAsRead::read(db, QStringLiteral("TblUser"), kUserKey, {userId}, kUserShown);
}

UserSave editUser(db::Database& db, const db::RowAsRead& asRead, const QString& userId,
                  const QString& password, const QString& confirm, const QString& division) {
    if (!asRead.isSet() || !asRead.exists()) return UserSave::NotFound;
    // The ID as it was read finds the row; userId may already be the new one.
    const QString originalId = asRead.value(QStringLiteral("UserID")).toString();
    // Made before the transaction, as in addUser, and left out when the box is empty because the
    // stored password is then kept.
    const QString hash = password.isEmpty() ? QString() : hashPassword(password);
    try {
        return db.transact([&] {
            holdDivision(db, division);
            asRead.requireAsRead(db);
            if (userId != originalId) {
                // Only another user's row counts: a change of letter case keeps the same row.
                const QVariant other = db.value("SELECT UserID FROM TblUser WHERE UserID = ?", {userId});
                if (other.isValid() && other.toString().compare(originalId, Qt::CaseInsensitive) != 0)
                    return UserSave::AlreadyExists;
                if (userId.isEmpty()) return UserSave::EmptyId;
            }
            // A filled confirmation beside an empty password ends here too, so the branch that
            // keeps the old password is reached only with both boxes empty.
            if (confirm != password) return UserSave::PasswordsDiffer;
            // Status is not among the columns of asRead, so its current value is read here, inside
            // the transaction.
            const UserRow stored = readUser(db, originalId);
            if (stored.userId.isEmpty()) return UserSave::NotFound;
            // Capabilities set outside the editor (invoice editors, dyeing material) stay
            // while the user stays in the division.
            const QString status = stored.division == division ? stored.status : statusForDivision(division);
            // The editor never shows the stored password: empty boxes keep it.
            if (password.isEmpty())
                db.exec("UPDATE TblUser SET UserID = ?, divisi = ?, Status = ? WHERE UserID = ?",
                        {userId, division, status, originalId});
            else
                db.exec(
                    "UPDATE TblUser SET UserID = ?, Password = ?, divisi = ?, Status = ? WHERE UserID = ?",
                    {userId, hash, division, status, originalId});
            return UserSave::Saved;
        });
    } catch (const db::RowChangedMeanwhile& e) {
        return e.removed() ? UserSave::NotFound : UserSave::ChangedMeanwhile;
    } catch (const db::Error& e) {
        // The new ID can be taken between the look-up and the update; the unique key then refuses
        // the update, and the clerk gets the same answer as from the look-up.
        if (e.isUniqueViolation()) return UserSave::AlreadyExists;
        throw;
    }
}

void deleteUser(db::Database& db, const db::RowAsRead& asRead) {
    if (!asRead.isSet() || !asRead.exists()) throw db::RowChangedMeanwhile(QStringLiteral("TblUser"), true);
    db.transact([&] {
        // Check and delete share one transaction, and a mismatch throws before the delete is
        // reached.
        asRead.requireAsRead(db);
        db.exec("DELETE FROM TblUser WHERE UserID = ?", {asRead.key().at(0)});
    });
}

} // namespace core::admin
