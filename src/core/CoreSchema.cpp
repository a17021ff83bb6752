// Tables of the application core and the rows the system needs to start.
#include "admin/Users.h"
#include "db/Schema.h"
#include "platform/Windows.h"

namespace core {

// Divisions and their rights levels. Which division has which level is data;
// these are the rows a new database starts with, each division at the level
// whose menus and toolbar hold its work: the laboratory's "Lab" on the
// toolbar of level 6, purchase orders at level 11, and order entry, the
// customers and the invoice register at level 12.
struct DivisionSeed {
    const char* level;
    const char* name;
};
static const DivisionSeed kDivisions[] = {
    {"0", "admin"},     {"1", "PC"},  {"2", "dyeing"},      {"3", "wending"},     {"4", "inspection"},
    {"5", "warehouse"}, {"6", "lab"}, {"10", "accounting"}, {"11", "purchasing"}, {"12", "sales"},
};

void registerAdminSchema(db::SchemaRegistry& reg);

} // namespace core

void registerSchema_core(db::SchemaRegistry& reg) {
    core::registerAdminSchema(reg);
    reg.table("TblUser", "core")
        .code("UserID", 50)
        .notNull()
        .exact("Password", 128) // a password hash (admin::hashPassword)
        .code("divisi", 50)
        .exact("Status", 1)
        .primaryKey({"UserID"});
    reg.table("UserLog", "core").dateTime("Login").code("UserName", 50).index({"Login"});

    reg.seed("core", [](db::Database& db) {
        for (const auto& d : core::kDivisions)
            if (!db.value("SELECT 1 FROM SParty WHERE PartyID = ?", {QString::fromLatin1(d.level)}).isValid())
                db.exec("INSERT INTO SParty (PartyID, Description) VALUES (?, ?)",
                        {QString::fromLatin1(d.level), QString::fromLatin1(d.name)});
        // The first administrator; the README gives the password to change at once.
        core::admin::seedAdministrator(db);
    });
}
