// Tables of the product and party master data. The product, customer, supplier
// and group windows bind their boxes to columns by position, so the column
// order below is part of each table's definition.
#include "db/Schema.h"

namespace {

void registerProducts(db::SchemaRegistry& reg) {
    // Positions 0, 5, 9, 12-16, 19, 20, 23-27, 38-41, 47 and 48 are fixed by the
    // product windows; the other columns fill the positions between them.
    auto t = reg.table("SProduct", "masterdata");
    t.code("ProductID", 20).notNull();              // 0
    t.integer("Type");                              // 1: 1 thread, 2 raw material, 4 reject
    t.bigint("ProductFeatureID");                   // 2
    t.code("PartID", 20);                           // 3: the product a reject came from
    t.code("BahanBarang", 50);                      // 4
    t.code("Name", 100);                            // 5
    t.code("Satuan", 20);                           // 6
    t.code("Coun", 20);                             // 7
    t.code("FastNes", 50);                          // 8
    t.memo("Comment");                              // 9
    t.dateTime("IntroDate");                        // 10
    t.dateTime("InMastDate");                       // 11
    t.code("Grup", 20);                             // 12
    t.code("jenis", 20);                            // 13
    t.code("Panjang", 20);                          // 14
    t.quantity("Chis");                             // 15: grams per cheese
    t.quantity("Berat");                            // 16: grams per cone
    t.quantity("QtyPerBoxB");                       // 17
    t.code("KodeVUR", 20);                          // 18
    t.code("ConID", 20);                            // 19
    t.code("Color", 20);                            // 20
    t.code("UserEntry", 50);                        // 21
    t.code("Note", 20);                             // 22: "Reset" / "Not Reset"
    t.quantity("Quantity").zero();                  // 23
    t.quantity("QuantityInOrder").zero();           // 24
    t.integer("EksIm");                             // 25: 0 local, 1 export, 2 import
    t.quantity("SavetyStock");                      // 26
    t.code("SuppID", 20);                           // 27
    t.quantity("QuantityInProduce").zero();         // 28
    t.quantity("StokAwal").zero();                  // 29
    t.quantity("Masuk").zero();                     // 30
    t.quantity("Keluar").zero();                    // 31
    t.quantity("Adjust").zero();                    // 32
    t.quantity("StokSmg_Keluar").zero();            // 33
    t.quantity("QuantityTMP").zero();               // 34
    t.integer("PassKey").zero();                    // 35: 1 stock edit locked
    t.code("Kodekbn", 20);                          // 36: customs code
    t.code("Spare1");                               // 37
    t.code("Warna", 30);                            // 38
    t.quantity("BoxK");                             // 39
    t.quantity("BoxB");                             // 40
    t.quantity("StokSmg").zero();                   // 41
    t.code("Spare2").code("Spare3").code("Spare4"); // 42-44
    t.code("Spare5").code("Spare6");                // 45-46
    t.code("ColPalma", 20);                         // 47
    t.code("ItemCodeAcrd", 30);                     // 48
    t.primaryKey({"ProductID"});
    t.unique({"ProductFeatureID"}); // CreateKey fills it
    t.index({"Type"});
    t.index({"ConID", "Color"});
    t.numberIndex("ProductID"); // the reject numbers

    reg.table("SProductFeature", "masterdata")
        .bigint("ProductFeatureID")
        .integer("Type")
        .memo("Description")
        .code("ProductID", 20)
        .index({"ProductFeatureID"})
        .index({"ProductID", "Type"});
}

void registerParties(db::SchemaRegistry& reg) {
    // PartyID stays text: the divisions' rights levels "0" ... "12", customers
    // "8", suppliers "9". A division added with its Description only gets the
    // next number from the database (see the seed below).
    reg.table("SParty", "masterdata")
        .code("PartyID", 20)
        .code("Description", 100)
        .primaryKey({"PartyID"})
        .unique({"Description"});

    reg.table("SPartyDetailType", "masterdata")
        .integer("Type")
        .notNull()
        .code("Description", 50)
        .primaryKey({"Type"});

    // The accounting transfer reads positions 0 to 34 in this order.
    reg.table("SPartyDetail", "masterdata")
        .autoId("PersonID")        // 0
        .code("PartyID", 20)       // 1
        .integer("Type")           // 2
        .code("Name", 50)          // 3
        .code("LastName", 50)      // 4
        .code("Title", 20)         // 5
        .code("Suffix", 20)        // 6
        .code("Gender", 10)        // 7
        .date("DOB")               // 8
        .quantity("Height")        // 9
        .quantity("Weight")        // 10
        .code("MMaidenName", 50)   // 11
        .code("MritalStat", 20)    // 12
        .code("IDNUM", 50)         // 13
        .code("NPWP", 50)          // 14
        .memo("Comment")           // 15
        .code("Perusahaan", 150)   // 16
        .code("ContactPerson", 30) // 17
        .code("Alamat", 100)       // 18
        .code("ALAMAT2", 100)      // 19
        .code("Alamat3", 100)      // 20
        .code("Kota", 50)          // 21
        .code("KodePos", 10)       // 22
        .code("Telpon", 30)        // 23
        .code("Telpon2", 30)       // 24
        .code("FAX", 30)           // 25
        .code("KD_Cust", 6)        // 26
        .quantity("AR")            // 27
        .code("Kd_Wil", 2)         // 28
        .code("Kd_Grup", 4)        // 29
        .quantity("AP")            // 30
        .code("NPWPGrup", 1)       // 31
        .code("AlamatPjk", 100)    // 32
        .code("AlamatPjk1", 100)   // 33
        .code("AlamatPjk2", 100)   // 34
        .integer("Status")         // 35: above 0 active
        .code("CustIDSol", 30)     // after 35
        .index({"KD_Cust"})
        .index({"PartyID"});

    reg.table("SUPP", "masterdata")
        .code("KD_SUPP", 6)
        .notNull()                // 0
        .code("COMPANY", 30)      // 1
        .code("NPWP", 50)         // 2
        .code("ALAMAT_NPWP", 100) // 3 (hidden in the grid)
        .code("CONTACT", 30)      // 4
        .code("ALAMAT1", 50)      // 5
        .code("ALAMAT2", 50)      // 6
        .code("ALAMAT3", 50)      // 7
        .code("Kota", 50)         // 8
        .code("KD_POS", 10)       // 9
        .code("PHONE1", 30)       // 10
        .code("PHONE2", 30)       // 11
        .code("FAX", 30)          // 12
        .code("EMAIL", 100)       // 13 (hidden)
        .quantity("AP")           // 14
        .code("TOP", 20)          // 15 (hidden): terms of payment
        .code("CURR", 10)         // 16 (hidden): currency
        .code("SERI_PAJAK", 30)   // 17
        .integer("LFirst")
        .integer("Status")
        .primaryKey({"KD_SUPP"});

    reg.table("Grup", "masterdata")
        .code("KodeGrp", 4)
        .notNull()           // 0
        .code("Grp", 100)    // 1
        .code("Npwp", 50)    // 2: empty = group without NPWP
        .code("Alamat", 150) // 3
        .code("Kota", 50)    // 4
        .code("Telpon", 30)  // 5: shown in the grid only
        .code("NPPKP", 50)   // 6
        .primaryKey({"KodeGrp"});

    reg.table("Wilayah", "masterdata").code("KdWil", 2).notNull().code("Wilayah", 100).primaryKey({"KdWil"});
}

// A division row added with its Description only takes 1 + the highest
// numeric PartyID. Customers' rows keep their code unique among themselves.
void createPartyRules(db::Database& db) {
    if (db.isSQLite()) {
        db.execScript(
            "CREATE TRIGGER IF NOT EXISTS tr_sparty_partyid AFTER INSERT ON SParty "
            "WHEN NEW.PartyID IS NULL BEGIN "
            "UPDATE SParty SET PartyID = (SELECT CAST(COALESCE(MAX(CAST(PartyID AS INTEGER)), 0) + 1 "
            "AS TEXT) FROM SParty WHERE PartyID IS NOT NULL) WHERE rowid = NEW.rowid; END");
    } else if (db.isPostgreSQL()) {
        db.execScript("CREATE OR REPLACE FUNCTION sparty_partyid() RETURNS trigger AS $$ BEGIN "
                      "IF NEW.PartyID IS NULL THEN "
                      "SELECT (COALESCE(MAX(CASE WHEN PartyID::text ~ '^\\s*[0-9]+\\s*$' "
                      "THEN trim(PartyID::text)::bigint END), 0) + 1)::text INTO NEW.PartyID FROM SParty; "
                      "END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        db.execScript("CREATE OR REPLACE TRIGGER tr_sparty_partyid BEFORE INSERT ON SParty "
                      "FOR EACH ROW EXECUTE FUNCTION sparty_partyid()");
    }
    db.execScript("CREATE UNIQUE INDEX IF NOT EXISTS ux_spartydetail_customer ON SPartyDetail (KD_Cust) "
                  "WHERE PartyID = '8'");
}

void insertMissing(db::Database& db, const QString& table, const QString& keyColumn, const QVariant& key,
                   const QStringList& columns, const db::Params& values) {
    if (db.value(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, keyColumn), {key}).isValid())
        return;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values);
}

// The product-master rows of the general code list: product groups, thread
// types with their bonded-zone item codes and product names (Kode "PRD", an
// index of three digits, so that a look-up line shows the name from its fifth
// character).
struct CodeRow {
    const char* grup;
    const char* kode;
    const char* keterangan;
    int idx;
};
const CodeRow kCodeRows[] = {
    {"FINE-U", "50/3", "101020", 1},
    {"FINE-U", "60/2", "101021", 2},
    {"FINE-U", "40/2", "101022", 3},
    {"FINE-U", "20/2", "101023", 4},
    {"SPUN", "30/2", "101024", 1},
    {"SPUN", "20/3", "101025", 2},
    {"LOFTY", "150D/2", "101028", 1},
    {"PRD", "PRD", "SPUN POLYESTER 100%", 101},
    {"PRD", "PRD", "FINE-U POLYESTER THREAD", 102},
    {"PRD", "PRD", "LOFTY TEXTURIZED THREAD", 103},
};

} // namespace

void registerSchema_masterdata(db::SchemaRegistry& reg) {
    registerProducts(reg);
    registerParties(reg);

    reg.seed("masterdata", [](db::Database& db) {
        createPartyRules(db);
        insertMissing(db, "SParty", "PartyID", QStringLiteral("8"), {"PartyID", "Description"},
                      {QStringLiteral("8"), QStringLiteral("Customer")});
        insertMissing(db, "SParty", "PartyID", QStringLiteral("9"), {"PartyID", "Description"},
                      {QStringLiteral("9"), QStringLiteral("Supplier")});
        // The customer list joins on detail type 2.
        insertMissing(db, "SPartyDetailType", "Type", 2, {"Type", "Description"},
                      {2, QStringLiteral("Customer")});
        // The general code list belongs to production; its product-master rows
        // are seeded here, where they are read, unless the site has its own.
        if (db.tableExists(QStringLiteral("Code")) && !db.value("SELECT 1 FROM Code WHERE PC = 1").isValid())
            for (const auto& c : kCodeRows)
                db.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC) VALUES (?, ?, ?, ?, 1)",
                        {QString::fromLatin1(c.grup), QString::fromLatin1(c.kode),
                         QString::fromUtf8(c.keterangan), c.idx});
    });
}
