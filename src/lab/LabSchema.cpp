// Tables of the colour laboratory. The outstanding lists read columns 0, 2, 4
// and 5 of the request and check tables by position: keep their order.
#include "db/Schema.h"

void registerSchema_lab(db::SchemaRegistry& reg) {
    // Colour-matching requests: NoRq is ddmmyy-NNN, one row per number.
    reg.table("RequestMatching", "lab")
        .code("NoRq", 10)
        .notNull()          // 0
        .code("Cust_ID")    // 1
        .code("Perusahaan") // 2
        .dateTime("Date")   // 3
        .code("Jenis")      // 4
        .code("ColorName")  // 5
        .code("SalesName")  // 6
        .integer("Status")  // 7: 0 open, 1 matched
        .zero()
        .primaryKey({"NoRq"})
        .numberIndex("NoRq")
        .index({"Status"});

    // Thread kinds a request can name; kept outside the program.
    reg.table("SProductType", "lab").code("Grup").code("Type").index({"Grup", "Type"});

    // Colour-code prefixes per customer. A colour number is the code part, the
    // middle part and a three-digit counter, and it is a product's colour code
    // of 20 characters: neither part is longer than 17.
    reg.table("MatchingKodeCol", "lab")
        .code("Cust_ID")
        .code("Perusahaan")
        .code("Kodecol", 17)
        .code("MidCol", 17)
        .code("Col", 3) // the counter's start, "001"
        .index({"Cust_ID"});

    // Colour numbers: Kodecol & MidCol & a three-digit counter. A number is
    // given to one colour only.
    reg.table("MatchingColor", "lab")
        .code("Kode")
        .code("NoRq", 10)
        .code("Warna")
        .date("TglMasukReq")
        .code("Jenis")
        .bigint("PixelCol")
        .integer("R")
        .integer("G")
        .integer("B")
        .date("TglMatch")
        .date("TglOKMatc")
        .integer("TtlRedyeing")
        .code("WarnaLama")
        .code("Fastness")
        .code("Lot", 1)
        .unique({"Kode"})
        .numberIndex("Kode")
        .index({"NoRq"});

    // Fastness checks: the dyeing division asks, the laboratory completes the row.
    reg.table("FastnessCek", "lab")
        .code("FastID", 14)
        .notNull()                    // 0
        .code("PartOfWorkEffort", 10) // 1
        .code("Operator")             // 2
        .dateTime("RqFDate")          // 3
        .quantity("rc")               // 4
        .quantity("Nilai")            // 5
        .code("LabFName")             // 6
        .dateTime("LabFDate")         // 7
        .integer("Cek")               // 8
        .zero()
        .primaryKey({"FastID"})
        .numberIndex("FastID")
        .index({"Cek"});

    // Oil checks, the same way.
    reg.table("OilCek", "lab")
        .code("CekID", 14)
        .notNull()                    // 0
        .code("PartOfWorkEffort", 10) // 1
        .code("RqDiv")                // 2
        .code("RqName")               // 3
        .dateTime("RqDate")           // 4
        .quantity("BrtBenang")        // 5
        .quantity("BrtCup")           // 6
        .quantity("BrtCupOil")        // 7
        .code("LabName")              // 8
        .dateTime("LabDate")          // 9
        .integer("Status")            // 10
        .zero()
        .primaryKey({"CekID"})
        .numberIndex("CekID")
        .index({"Status"});
}
