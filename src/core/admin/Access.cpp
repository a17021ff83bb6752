/*
 * Judges a typed ID and password for one of three guarded functions and returns a verdict; no
 * window is opened here, so the caller shows the text and acts on the kind. checkAccess picks a
 * branch by the mode text, loads the user's row through readRow, and tests the sign-in before the
 * rights, the first failure deciding the answer. The small builders turn that outcome into a
 * filled verdict. A check is not purely a read: a matching password is also handed to the
 * stored-password upgrade.
 */
#include "admin/Access.h"

#include "admin/Users.h"

#include <cmath>

#include "util/Numbers.h"

#include <algorithm>

namespace core::admin {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
const QString kFailed = QStringLiteral("Failed");

// The code line tells which test refused: in "Invoice" " 02" stands for the division and " 03" for
// the status, while "Inspeksi" passes a blank because one refusal covers both.
AccessVerdict refusal(const QString& purpose, const QString& code) {
    AccessVerdict v;
    v.kind = AccessVerdict::Kind::Refuse;
    v.text = QStringList{QStringLiteral("Anda tidak mempunyai hak akses"),
                         purpose,
                         QStringLiteral("keterangan lebih lanjut silahkan hubungi :"),
                         QStringLiteral("Manager/Supervisor/Admin"),
                         code,
                         QStringLiteral("Admin by "),
                         QStringLiteral("-RUDOK-")}
                 .join(kLineBreak);
    v.title = kFailed;
    v.icon = platform::Icon::Stop;
    return v;
}

// The kind is Retry, so the dialog stays open, but focus is left empty: unlike retry(), no box is
// named for the next try.
AccessVerdict notice(const QString& l1, const QString& l2, const QString& l3, const QString& l4,
                     platform::Icon icon) {
    AccessVerdict v;
    v.kind = AccessVerdict::Kind::Retry;
    v.text =
        QStringList{
            l1, QString(), l2, l3, l4, QStringLiteral("    Admin  by"), QStringLiteral("    - RUDOK -")}
            .join(kLineBreak);
    v.title = QStringLiteral("mo nginformasiin nich..");
    v.icon = icon;
    return v;
}

AccessVerdict retry(const QString& text, const QString& focus) {
    AccessVerdict v;
    v.kind = AccessVerdict::Kind::Retry;
    v.text = text;
    v.title = kFailed;
    v.icon = platform::Icon::Stop;
    v.focus = focus;
    return v;
}

// Only "Invoice" passes a count; for the other modes it stays 0, which there does not mean that
// nothing was granted.
AccessVerdict grant(const QString& userId, qint64 count = 0) {
    AccessVerdict v;
    v.kind = AccessVerdict::Kind::Grant;
    v.userId = userId;
    v.count = count;
    return v;
}

// Division and status are filled even when the password is wrong, so test found and
// passwordMatches before relying on them.
struct Row {
    bool found = false;
    bool passwordMatches = false;
    QString division;
    QString status;
};

Row readRow(db::Database& db, const QString& userId, const QString& password) {
    Row r;
    const db::Result q = db.query("SELECT Password, divisi, Status FROM TblUser WHERE UserID = ?", {userId});
    if (q.empty()) return r;
    r.found = true;
    // A stored password that is missing never matches.
    const QVariant stored = q.at(0, 0);
    r.passwordMatches = admin::passwordMatches(stored, password);
    // Runs only after a match, because it receives the typed password: a mistyped one must never
    // get this far.
    if (r.passwordMatches) admin::upgradeStoredPassword(db, userId, stored, password);
    r.division = q.at(0, 1).toString();
    r.status = q.at(0, 2).toString();
    return r;
}

// Status compared with a number, as it has always been read.
bool statusIs(const QString& status, int n) {
    return util::leadingNumber(status) == n;
}

} // namespace

// The mode is compared exactly, case included, so "invoice" would match no branch.
AccessVerdict checkAccess(db::Database& db, const QString& secure, const QString& userId,
                          const QString& password, const QString& countText) {
    using platform::Icon;
    if (secure == QLatin1String("Inspeksi")) {
        const Row r = readRow(db, userId, password);
        if (!r.found)
            return retry(QStringLiteral("User ID tidak ada, ulangi...!"), QStringLiteral("Txt_User"));
        if (!r.passwordMatches)
            return retry(QStringLiteral("Password salah, ulangi...!"), QStringLiteral("Txt_Pass"));
        // Exactly status 1 passes: an inspection user with status 2 is refused as well.
        if (r.division != QLatin1String("inspection") || !statusIs(r.status, 1))
            return refusal(QStringLiteral("untuk membuat Inside Label ...!"), QStringLiteral(" "));
        return grant(userId);
    }
    if (secure == QLatin1String("Invoice")) {
        const Row r = readRow(db, userId, password);
        const QString contact = QStringLiteral("Please, Contact your Manager/Supervisor/Admin");
        if (!r.found)
            return notice(QStringLiteral("UserID Not Found... "), contact, QStringLiteral(" "),
                          QStringLiteral(" "), Icon::Information);
        if (!r.passwordMatches)
            return notice(QStringLiteral("Invalid Password... "), contact, QStringLiteral(" "),
                          QStringLiteral(" 01"), Icon::Information);
        if (r.division != QLatin1String("sales"))
            return refusal(QStringLiteral("untuk mengedit invoice ...!"), QStringLiteral(" 02"));
        if (!statusIs(r.status, 2))
            return refusal(QStringLiteral("untuk mengedit invoice ...!"), QStringLiteral(" 03"));
        // The count box read whole, as every typed figure is: a text that is no
        // count is told and typed again; a count of 0 or less grants nothing.
        const std::optional<int64_t> count = util::readCount(countText);
        // Read only after the rights have passed, so a user without them is never asked to correct
        // the number.
        if (!count)
            return retry(util::countRefusal(QStringLiteral("The number of items"), countText),
                         QStringLiteral("Txt_For"));
        // For example, 0 closes the dialog without a message, while 5 goes on to a grant of 5.
        if (*count <= 0) {
            AccessVerdict v;
            v.kind = AccessVerdict::Kind::CloseSilently;
            return v;
        }
        return grant(userId, *count);
    }
    // Status alone decides the rights here, whatever the division; an empty status sorts before
    // "3" and is turned away.
    if (secure == QLatin1String("Dyeing")) {
        const Row r = readRow(db, userId, password);
        if (!r.found || !r.passwordMatches)
            return notice(QStringLiteral("UserID or Password Invalid... "),
                          QStringLiteral("Please, Contact your Manager/Supervisor/Admin"),
                          QStringLiteral(" "), QStringLiteral(" "), Icon::Information);
        // Status "3" and above, as text.
        if (r.status < QLatin1String("3"))
            return notice(QStringLiteral("Invalid ACCESS... "), QStringLiteral("Anda tidak diijinkan"),
                          QStringLiteral("untuk mengakses Pengambilan Material"), QStringLiteral(" "),
                          Icon::Exclamation);
        return grant(userId);
    }
    // A default verdict has the kind Nothing, the answer to an unknown mode; no row has been read
    // by then.
    return {};
}

} // namespace core::admin
