// Tables of the product and party master data.
#include "db/Schema.h"

void registerSchema_masterdata(db::SchemaRegistry& reg) {
    // Parties: divisions (PartyID is the rights level), "8" customers, "9" suppliers.
    reg.table("SParty", "masterdata")
        .code("PartyID", 20)
        .notNull()
        .code("Description", 100)
        .primaryKey({"PartyID"});
    reg.seed("masterdata", [](db::Database& db) {
        if (!db.value("SELECT 1 FROM SParty WHERE PartyID = '8'").isValid())
            db.exec("INSERT INTO SParty (PartyID, Description) VALUES ('8', 'Customer')");
        if (!db.value("SELECT 1 FROM SParty WHERE PartyID = '9'").isValid())
            db.exec("INSERT INTO SParty (PartyID, Description) VALUES ('9', 'Supplier')");
    });
}
