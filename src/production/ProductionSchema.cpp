// Tables of production stage tracking: the division reports, the warehouse
// intake ledger with its receipt counter, and the general code list.
#include "db/Schema.h"

namespace {

// The code lists a new database starts with. The site keeps its own codes in
// the table; a group that already has rows is left as it is.
struct CodeSeed {
    const char* grup;
    const char* kode;
    const char* keterangan;
    int mtrl;
    int dyeing;
    int winding;
    int inspeksi;
};
const CodeSeed kCodes[] = {
    // B-class, rewind and waste codes of the stage reports, by division.
    {"BCLASS", "BC01", "Beda warna", 0, 1, 0, 1},
    {"BCLASS", "BC02", "Belang", 0, 1, 0, 1},
    {"BCLASS", "BC03", "Kotor", 0, 1, 1, 1},
    {"BCLASS", "BC04", "Gulungan jelek", 0, 0, 1, 1},
    {"REWIND", "RW01", "Gulungan jelek", 0, 0, 1, 1},
    {"REWIND", "RW02", "Benang putus", 0, 0, 1, 1},
    {"REWIND", "RW03", "Panjang kurang", 0, 0, 1, 1},
    {"WASTE", "WS01", "Sisa benang", 0, 1, 1, 1},
    {"WASTE", "WS02", "Benang kusut", 0, 1, 1, 1},
    {"WASTE", "WS03", "Rusak mesin", 0, 1, 1, 1},
    // B-class and waste codes of the dyeing inspection intake.
    {"BCLASS_DY", "BD01", "Beda warna", 0, 0, 0, 0},
    {"BCLASS_DY", "BD02", "Belang", 0, 0, 0, 0},
    {"BCLASS_DY", "BD03", "Kotor dari mesin", 0, 0, 0, 0},
    {"WASTE_DY", "WD01", "Benang kusut", 0, 0, 0, 0},
    {"WASTE_DY", "WD02", "Benang putus", 0, 0, 0, 0},
    // Dyeing materials offered by the work-effort windows.
    {"MTRL", "MT01", "Polyester Spun", 1, 0, 0, 0},
    {"MTRL", "MT02", "Polyester Filament", 1, 0, 0, 0},
    {"MTRL", "MT03", "Nylon Filament", 1, 0, 0, 0},
    {"MTRL", "MT04", "Cotton", 1, 0, 0, 0},
};

} // namespace

void registerSchema_production(db::SchemaRegistry& reg) {
    // One row per saved stage report, plus a blank row for each winding stage
    // passed over. Only Kirim and Flag change after the insert.
    reg.table("WEForReportDiv", "production")
        .autoId("ID")
        .code("WorkEffortID")
        .dateTime("TglMasuk")
        .quantity("Qty")
        .code("PartOfWorkEffort")
        .code("ProductID")
        .quantity("BClassQty")
        .code("Comm", 250)
        .quantity("REWIND")
        .code("Comm2", 250)
        .quantity("Waste")
        .code("Comm3", 250)
        .code("IL")
        .code("NMOP")
        .dateTime("Kirim")
        .integer("Flag")
        .zero()
        .code("KdLBL")
        .index({"WorkEffortID"})
        .index({"ProductID", "Flag"})
        .index({"TglMasuk"})
        .index({"Kirim"});

    // The warehouse intake ledger. The WIP transfer copies its rows by position,
    // so the column order is part of it; Recno identifies a row.
    reg.table("WEforWIPdiv", "production")
        .bigint("Recno")
        .notNull()
        .code("WorkEffortID")
        .dateTime("TglMasuk")
        .quantity("Qty")
        .code("PartOfWorkEffort")
        .code("ProductID")
        .primaryKey({"Recno"})
        .index({"WorkEffortID"})
        .index({"TglMasuk"});
    // The last receipt number used: one row, added by the first receipt.
    reg.table("Recno", "production").bigint("Recno");

    // The general code list; the program only reads it.
    reg.table("Code", "production")
        .code("Grup", 50)
        .code("Kode", 50)
        .code("Keterangan")
        .integer("Idx")
        .integer("PC")
        .zero()
        .integer("MTRL")
        .zero()
        .integer("Dyeing")
        .zero()
        .integer("Winding")
        .zero()
        .integer("Inspeksi")
        .zero()
        .index({"Grup", "Kode"})
        .index({"Kode"});

    reg.seed("production", [](db::Database& db) {
        QString group;
        bool missing = false;
        int idx = 0;
        for (const auto& c : kCodes) {
            const QString g = QString::fromLatin1(c.grup);
            if (g != group) {
                group = g;
                idx = 0;
                missing = !db.value("SELECT 1 FROM Code WHERE Grup = ?", {g}).isValid();
            }
            ++idx;
            if (!missing) continue;
            db.exec("INSERT INTO Code (Grup, Kode, Keterangan, Idx, PC, MTRL, Dyeing, Winding, Inspeksi) "
                    "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?)",
                    {g, QString::fromLatin1(c.kode), QString::fromLatin1(c.keterangan), idx, c.mtrl, c.dyeing,
                     c.winding, c.inspeksi});
        }
    });
}
