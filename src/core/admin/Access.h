#pragma once
// The access dialog's check: a second user vouches for a guarded function,
// whoever is signed in. The typed ID and password only ever travel as bound
// parameters; the password is compared exactly with the stored hash
// (admin::passwordMatches).
#include "db/Database.h"
#include "platform/Ui.h"

#include <QString>

namespace core::admin {

struct AccessVerdict {
    enum class Kind {
        Grant,         // hand the function over to the vouching user
        Retry,         // a message, the dialog stays open for another try
        Refuse,        // a message, then the dialog closes
        CloseSilently, // no count granted: the dialog closes, nothing granted
        Nothing,       // a mode the dialog does not know: OK does nothing
    } kind = Kind::Nothing;
    QString text;
    QString title;
    platform::Icon icon = platform::Icon::None;
    QString focus;    // the box to focus after a Retry ("Txt_User", "Txt_Pass")
    QString userId;   // Grant: the ID as typed
    qint64 count = 0; // Grant in "Invoice": the number of edits granted
};

// secure: "Inspeksi", "Invoice" or "Dyeing"; countText: the text of Txt_For.
AccessVerdict checkAccess(db::Database& db, const QString& secure, const QString& userId,
                          const QString& password, const QString& countText);

} // namespace core::admin
