// Tables of the window gate and the administration windows.
#include "admin/Users.h"
#include "db/Schema.h"

#include <iterator>

void registerSchema_core(db::SchemaRegistry& reg);

namespace core {

namespace {
// One switch for each window the gate asks about, all on. The program-control
// window shows the k-th row (by No) in its box k, and its boxes stand under the
// headings of the menus: each switch's No puts it under its own menu's heading.
struct SwitchSeed {
    const char* no;
    const char* formName;
    const char* ket;
};
const SwitchSeed kSwitches[] = {
    {"01", "FrmInvent", "Master Inventory"},
    {"02", "FrmUpdateInv", "Update Inventory"},
    {"06", "FrmSProduct", "Master Product"},
    {"10", "FrmSOrderDelivery", "Order Delivery"},
    {"13", "FrmSOrderItem", "Order"},
    {"45", "FrmProdctionActivUPdate", "Create Work Effort"},
    {"51", "FrmDyeingIns_Masalah", "Dyeing Inspeksi Description"},
    {"52", "FrmMaterial", "Dyeing Process"},
};
constexpr int kLastSeeded = 52;

// The numbers the first version of the program gave the same switches, one
// after the other, which put them under other menus' headings.
const char* const kFirstLayout[][2] = {
    {"01", "FrmInvent"},
    {"02", "FrmUpdateInv"},
    {"03", "FrmSProduct"},
    {"04", "FrmSOrderDelivery"},
    {"05", "FrmSOrderItem"},
    {"06", "FrmProdctionActivUPdate"},
    {"07", "FrmDyeingIns_Masalah"},
    {"08", "FrmMaterial"},
};

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Rows that only hold a box's place: no window, no caption (the window hides such boxes).
void fillPlaces(db::Database& db) {
    for (int n = 1; n <= kLastSeeded; ++n)
        if (!db.value("SELECT 1 FROM ProgramControl WHERE No = ?", {twoDigits(n)}).isValid())
            db.exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES (?, NULL, NULL, 1)",
                    {twoDigits(n)});
}

bool holdsFirstLayout(db::Database& db) {
    const auto r = db.query("SELECT No, FormName FROM ProgramControl ORDER BY No");
    if (r.size() != int(std::size(kFirstLayout))) return false;
    for (int i = 0; i < r.size(); ++i)
        if (r.at(i, 0).toString() != QLatin1String(kFirstLayout[i][0]) ||
            r.at(i, 1).toString() != QLatin1String(kFirstLayout[i][1]))
            return false;
    return true;
}

// TblUser.Password takes a hash: the first versions allowed 50 characters.
void widenPasswordColumn(db::Database& db) {
    if (db.isPostgreSQL()) {
        const db::Result checks = db.query(
            "SELECT conname FROM pg_constraint WHERE conrelid = 'tbluser'::regclass AND contype = 'c' "
            "AND pg_get_constraintdef(oid) ILIKE '%password%'");
        for (int i = 0; i < checks.size(); ++i)
            db.execScript(
                QStringLiteral("ALTER TABLE TblUser DROP CONSTRAINT \"%1\"")
                    .arg(checks.at(i, 0).toString().replace(QLatin1Char('"'), QLatin1String("\"\""))));
        db.execScript(QStringLiteral("ALTER TABLE TblUser ADD CONSTRAINT tbluser_password_check CHECK "
                                     "(length(Password) <= 128)"));
        return;
    }
    // SQLite keeps a column's check in the table's definition: the table is made
    // again in its present layout and the rows move over.
    db::SchemaRegistry layout;
    registerSchema_core(layout);
    db::TableDef wide = *layout.findTable(QStringLiteral("TblUser"));
    wide.name = QStringLiteral("TblUser_wide");
    const QStringList ddl = layout.createStatements(wide, db.engine());
    db.execScript(ddl.front());
    db.execScript(QStringLiteral("INSERT INTO TblUser_wide (UserID, Password, divisi, Status) SELECT UserID, "
                                 "Password, divisi, Status FROM TblUser"));
    db.execScript(QStringLiteral("DROP TABLE TblUser"));
    db.execScript(QStringLiteral("ALTER TABLE TblUser_wide RENAME TO TblUser"));
}
} // namespace

void registerAdminSchema(db::SchemaRegistry& reg) {
    // CtrlNum 1: the window may be opened; anything else, null included, switches it off.
    reg.table("ProgramControl", "core")
        .code("No", 10)
        .notNull()
        .code("FormName", 50)
        .code("ket", 100)
        .integer("CtrlNum")
        .primaryKey({"No"});

    // A database seeded by the first version: the same switches, their states kept, move to their places.
    reg.migration("core", 2, [](db::Database& db) {
        if (!holdsFirstLayout(db)) return;
        for (auto it = std::rbegin(kSwitches); it != std::rend(kSwitches); ++it)
            db.exec("UPDATE ProgramControl SET No = ? WHERE FormName = ?",
                    {QString::fromLatin1(it->no), QString::fromLatin1(it->formName)});
        fillPlaces(db);
    });
    // Passwords were stored as typed: each becomes its salted hash, once.
    reg.migration("core", 3, [](db::Database& db) {
        widenPasswordColumn(db);
        admin::hashStoredPasswords(db);
    });
    reg.seed("core", [](db::Database& db) {
        const bool empty = !db.value("SELECT 1 FROM ProgramControl").isValid();
        for (const auto& s : kSwitches) {
            const QString form = QString::fromLatin1(s.formName);
            if (db.value("SELECT 1 FROM ProgramControl WHERE FormName = ?", {form}).isValid()) continue;
            // A site may have used the number for a switch of its own: take the next free one.
            QString no = QString::fromLatin1(s.no);
            for (int n = no.toInt() + 1;
                 db.value("SELECT 1 FROM ProgramControl WHERE No = ?", {no}).isValid() && n < 100; ++n)
                no = twoDigits(n);
            db.exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES (?, ?, ?, 1)",
                    {no, form, QString::fromLatin1(s.ket)});
        }
        // A site's own table keeps its own numbering; only a new one gets the places.
        if (empty) fillPlaces(db);
    });
}

} // namespace core
