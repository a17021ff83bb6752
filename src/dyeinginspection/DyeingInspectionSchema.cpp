// Tables of dyeing inspection: the material requests with their dyeing
// processes, the intake log of dyed lots, and the defect findings.
#include "db/Schema.h"

void registerSchema_dyeinginspection(db::SchemaRegistry& reg) {
    // One request per dyeing stage work effort. The process flags and Status
    // start at 0: the intake gate and the day's print test for 0.
    reg.table("DyeingMaterial", "dyeinginspection")
        .code("WorkEffortID")
        .notNull()
        .code("PartOfWorkEffort")
        .date("Tanggal")
        .dateTime("Jam") // the moment of the request; readers take its time of day
        .integer("DyProses")
        .zero()
        .integer("DyProses2")
        .zero()
        .integer("DyProses3")
        .zero()
        .integer("DyProses4")
        .zero()
        .dateTime("DyProsesDate")
        .dateTime("DyProsesDate2")
        .dateTime("DyProsesDate3")
        .dateTime("DyProsesDate4")
        .integer("Status")
        .zero()
        .primaryKey({"WorkEffortID"})
        .index({"Tanggal", "Status"});

    // The intake log: a row per intake of a lot, several for a lot taken in
    // again. The defect columns hold the last finding of each kind.
    reg.table("Lapinsdye", "dyeinginspection")
        .code("PartOfWorkEffort")
        .code("ProductID")
        .code("Keterangan")
        .date("TglMasuk")
        .dateTime("TglMasukNow")
        .quantity("BClassQty")
        .code("KodeBClass", 50)
        .quantity("WasteQty")
        .code("KodeWaste", 50)
        .quantity("BedaWarna")
        .quantity("Belang")
        .quantity("KotorMesin")
        .quantity("KotorTangan")
        .quantity("OB")
        .quantity("GulJelek")
        .quantity("PPRusak")
        .quantity("MaterialCmp")
        .quantity("KurangTwist")
        .quantity("Tension")
        .code("CekDalamCH", 10)
        .code("Fastness", 10)
        .index({"PartOfWorkEffort", "TglMasukNow"})
        .index({"TglMasuk"});

    // The older per-lot record; kept, no longer written.
    reg.table("Lapdyeingins", "dyeinginspection")
        .code("PartOfWorkEffort")
        .code("ProductID")
        .index({"PartOfWorkEffort"});

    // Every defect finding, only ever appended.
    reg.table("DyeInsMasalah", "dyeinginspection")
        .code("WorkEffortID")
        .dateTime("Tanggal")
        .quantity("Qty")
        .code("Description")
        .code("ProductID")
        .index({"Tanggal"})
        .index({"WorkEffortID"});
}
