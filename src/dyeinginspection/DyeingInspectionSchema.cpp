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
    // again. The defect columns hold the last finding of each kind. Every
    // reader takes the latest TglMasukNow as the lot's intake; the key breaks
    // a tie and lets a writer name the one row it changes.
    reg.table("Lapinsdye", "dyeinginspection")
        .autoId("ID")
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

    // A database made before the intake log had its key: the rows move into
    // the new layout, oldest intake first, so the keys follow the intakes.
    reg.migration("dyeinginspection", 2, [](db::Database& db) {
        const QString keyed =
            db.isPostgreSQL()
                ? QStringLiteral(
                      "SELECT 1 FROM information_schema.columns WHERE table_schema = current_schema() "
                      "AND lower(table_name) = 'lapinsdye' AND lower(column_name) = 'id'")
                : QStringLiteral("SELECT 1 FROM pragma_table_info('Lapinsdye') WHERE lower(name) = 'id'");
        if (db.value(keyed).isValid()) return;
        db::SchemaRegistry layout;
        registerSchema_dyeinginspection(layout);
        const db::TableDef* t = layout.findTable(QStringLiteral("Lapinsdye"));
        QStringList columns;
        for (const db::Column& c : t->columns)
            if (c.type != db::ColumnType::AutoId) columns << c.name;
        db.execScript(QStringLiteral("ALTER TABLE Lapinsdye RENAME TO Lapinsdye_unkeyed"));
        const QStringList ddl = layout.createStatements(*t, db.engine());
        db.execScript(ddl.front());
        db.execScript(QStringLiteral("INSERT INTO Lapinsdye (%1) SELECT %1 FROM Lapinsdye_unkeyed ORDER BY "
                                     "TglMasukNow")
                          .arg(columns.join(QStringLiteral(", "))));
        db.execScript(QStringLiteral("DROP TABLE Lapinsdye_unkeyed"));
        // The indexes went with the old table; made again under their names.
        for (const QString& s : ddl.mid(1))
            db.execScript(s);
    });
}
