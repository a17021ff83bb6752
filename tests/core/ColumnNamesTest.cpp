#include "db/ColumnNames.h"
#include "TestDb.h"
#include "db/Schema.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// A value as both engines give it: a number whatever its type (PostgreSQL's
// true is SQLite's 1), else its text.
QString comparable(const QVariant& v) {
    bool number = false;
    const double d = v.toDouble(&number);
    return number ? QString::number(d) : v.toString();
}

std::string joined(const QStringList& names) {
    return names.join(QStringLiteral(" | ")).toStdString();
}

} // namespace

// Grids, look-ups and reports find a column by the name SQLite gives it
// (sqlite3_column_name); on the server, which folds names and makes up its own
// for expressions, every column must carry that same name. The names expected
// are SQLite's own, taken from the same statement run on SQLite.
TEST(ColumnNames, EveryColumnIsNamedAsSQLiteNamesIt) {
    TestDb t(false);
    auto& d = t.db();
    const auto lite = TestDb::onSQLite(false);
    if (d.isPostgreSQL()) d.execScript(QStringLiteral("CREATE COLLATION IF NOT EXISTS nocase FROM \"C\""));
    db::SchemaRegistry reg;
    reg.table("ColGoods", "test").integer("Id").code("Name").quantity("Qty").code("Note");
    reg.table("ColNotes", "test").integer("ID").code("NAME").code("Note");
    reg.view("ColFlags", "test",
             "SELECT Id, CASE WHEN Qty > 0 THEN 1 ELSE 0 END Flag, Qty IS NULL NoQty FROM ColGoods");
    reg.view("ColHeads", "test",
             "SELECT Name AS [Nama Pelanggan], Qty AS `Total`, (Qty), Note COLLATE NOCASE FROM ColGoods",
             "SELECT Name AS \"Nama Pelanggan\", Qty AS Total, (Qty), Note FROM ColGoods");
    for (db::Database* e : {&d, &lite->db()}) {
        reg.ensure(*e);
        e->exec("INSERT INTO ColGoods (Id, Name, Qty, Note) VALUES (1, 'Benang', 2.5, 'halus')");
        e->exec("INSERT INTO ColNotes (ID, NAME, Note) VALUES (1, 'Merah', 'catatan')");
    }
    const struct {
        const char* sql;
        // The same statement as the server reads it (brackets, backticks and a
        // subquery without a name are SQLite's); "" runs it on SQLite alone.
        const char* server = nullptr;
    } cases[] = {
        // An alias after a keyword that ends an operand.
        {"SELECT Id, CASE WHEN Qty > 0 THEN 'Y' ELSE 'N' END Label FROM ColGoods"},
        {"SELECT CASE WHEN Qty > 0 THEN CASE WHEN Id > 1 THEN 1 ELSE 2 END END Flag FROM ColGoods"},
        {"SELECT Qty IS NULL NoQty, Qty IS NOT NULL HasQty, (Qty > 0) IS TRUE Yes FROM ColGoods"},
        {"SELECT Qty NOT NULL HasQty, Qty ISNULL FROM ColGoods", ""},
        {"SELECT Name COLLATE NOCASE N, Name COLLATE NOCASE FROM ColGoods"},
        {"SELECT * FROM ColFlags"},
        // Quoted aliases, a column in parentheses, a view of them.
        {"SELECT Name AS [Nama Pelanggan], Qty AS `Total`, (Qty), ((ColGoods.name)) FROM ColGoods",
         "SELECT Name AS \"Nama Pelanggan\", Qty AS Total, (Qty), ((ColGoods.name)) FROM ColGoods"},
        {"SELECT * FROM ColHeads"},
        // Windows: a named one is no alias; an aliased one is.
        {"SELECT SUM(Qty) OVER w, SUM(Qty) OVER (ORDER BY Id) AS Running, SUM(Qty) OVER (ORDER BY Id) Upto "
         "FROM ColGoods WINDOW w AS (ORDER BY Id)"},
        // Subqueries: a derived table's own columns; nothing of a nested query.
        {"SELECT * FROM (SELECT Name, Qty*2 FROM ColGoods)",
         "SELECT * FROM (SELECT Name, Qty*2 FROM ColGoods) d"},
        {"SELECT d.* FROM (SELECT name, Qty*2 AS Twice FROM ColGoods) d"},
        {"SELECT * FROM (SELECT g.Note, n.Note, n.NAME FROM ColGoods g JOIN ColNotes n ON n.ID = g.Id) d"},
        {"SELECT n.ID, n.Note FROM ColFlags f JOIN (ColGoods g JOIN ColNotes n ON n.ID = g.Id) ON f.Id = "
         "g.Id"},
        {"WITH w AS (SELECT name, Qty*2 FROM ColGoods) SELECT * FROM w"},
        {"SELECT * FROM ColGoods WHERE Id IN (SELECT ID FROM ColNotes)"},
        {"SELECT name, (SELECT Note FROM ColNotes WHERE ColNotes.ID = ColGoods.Id) FROM ColGoods"},
        {"SELECT g.*, n.name FROM ColGoods g LEFT JOIN ColNotes n ON n.ID = g.Id AND SUBSTR(n.Note, 1, 1) = "
         "'c'"},
        // A join's shared columns come once (the server puts them first).
        {"SELECT * FROM ColGoods JOIN ColNotes USING (Note)", ""},
        {"SELECT * FROM ColGoods NATURAL JOIN ColNotes", ""},
        // Keywords in texts, comments, quoted names, aliases after a number or a text.
        {"SELECT 'SELECT Qty FROM ColNotes, x' AS Said, 'END' Kind, Name FROM ColGoods WHERE Note <> 'FROM'"},
        {"SELECT /* Name, */ Qty -- the quantity\n , Qty + 1 /* more */, Name FROM ColGoods -- , Id"},
        {"SELECT \"name\", g.\"qty\" AS \"Jumlah Barang\", g.note FROM ColGoods g"},
        {"SELECT 1 One, 'x' Ex, 2.5 AS Half, Name FROM ColGoods"},
        {"SELECT 1 'One', 2 AS 'Two' FROM ColGoods", ""},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        SCOPED_TRACE(c.sql);
        const db::Result want = lite->db().query(sql);
        EXPECT_EQ(joined(db::writtenColumnNames(sql)), joined(want.columns));
        if (c.server && !*c.server) continue;
        const QString run = c.server ? QString::fromUtf8(c.server) : sql;
        const db::Result r = d.query(run);
        db::Cursor cur = d.cursor(run);
        EXPECT_EQ(joined(r.columns), joined(want.columns));
        EXPECT_EQ(joined(cur.columns()), joined(want.columns));
        ASSERT_EQ(r.size(), 1);
        ASSERT_TRUE(cur.next());
        // Every column read by its name: the one SQLite finds under it, with SQLite's value.
        for (const QString& name : want.columns) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(r.column(name), want.column(name));
            EXPECT_EQ(cur.column(name), want.column(name));
            if (r.column(name) < 0 || cur.column(name) < 0) continue;
            EXPECT_EQ(comparable(r.value(0, name)), comparable(want.value(0, name)));
            EXPECT_EQ(comparable(cur.value(cur.column(name))), comparable(want.value(0, name)));
        }
    }
}
