// Rows read a range at a time by their ordering key: each row once, in the
// order one statement gives, whatever NULLs and equal keys the key holds and
// wherever a range ends.
#include "controls/KeyRanges.h"
#include "TestDb.h"
#include "db/Schema.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace {

TEST(KeyRanges, EachRowOnceInTheKeysOrderWhereverARangeEnds) {
    testsupport::TestDb t;
    db::Database& d = t.db();
    const QString text = d.isPostgreSQL() ? "citext" : "TEXT COLLATE NOCASE";
    d.execScript(QStringLiteral("CREATE TABLE KrRows (Id INTEGER, Code %1, Part INTEGER)").arg(text));
    // Equal keys (letter case aside), runs of them longer than a range, NULLs in either key.
    const std::vector<std::pair<QVariant, QVariant>> table = {
        {"B", 1},          {"a", 2},        {"A", 2},
        {"a", 2},          {QVariant(), 1}, {"b", QVariant()},
        {"B", 1},          {QVariant(), 1}, {QVariant(), QVariant()},
        {"c", 3},          {"A", 1},        {"a", 2},
        {"C", 3},          {"c", 3},        {"d", QVariant()},
        {"D", QVariant()}, {"e", 0}};
    for (size_t i = 0; i < table.size(); ++i)
        d.exec("INSERT INTO KrRows (Id, Code, Part) VALUES (?, ?, ?)",
               {int(i), table[i].first.isNull() ? QVariant(QMetaType(QMetaType::QString)) : table[i].first,
                table[i].second.isNull() ? QVariant(QMetaType(QMetaType::Int)) : table[i].second});
    // What one statement lists: the keys in order (equal keys in any order among themselves).
    QStringList whole;
    for (db::Cursor c = d.cursor("SELECT Code, Part FROM KrRows ORDER BY Code, Part"); c.next();)
        whole << (c.isNull(0) ? "-" : c.text(0).toLower()) + "/" + (c.isNull(1) ? "-" : c.text(1));

    for (const int n : {1, 2, 3, 5, 100})
        for (const bool unique : {false, true}) {
            SCOPED_TRACE(
                QStringLiteral("%1 a range%2").arg(n).arg(unique ? ", Id in the key" : "").toStdString());
            QStringList keys{QStringLiteral("Code"), QStringLiteral("Part")};
            if (unique) keys << QStringLiteral("Id");
            controls::KeyRanges rows(d, "SELECT Id, Code, Part FROM KrRows WHERE Id >= ?", {0}, keys);
            QStringList listed;
            std::vector<int> ids;
            int reads = 0;
            while (!rows.atEnd() && ++reads < 100)
                rows.read(n, [&](const db::Cursor& c) {
                    listed << (c.isNull(1) ? "-" : c.text(1).toLower()) + "/" +
                                  (c.isNull(2) ? "-" : c.text(2));
                    ids.push_back(int(c.integer(0)));
                });
            EXPECT_EQ(listed.join(' ').toStdString(), whole.join(' ').toStdString());
            // Rows the key does not tell apart are the same to the byte, whichever comes.
            if (unique) {
                std::sort(ids.begin(), ids.end());
                std::vector<int> all(table.size());
                std::iota(all.begin(), all.end(), 0);
                EXPECT_EQ(ids, all) << "each row once";
            }
            EXPECT_EQ(rows.columns().join(",").toLower(), "id,code,part");
            int more = 0;
            EXPECT_FALSE(rows.read(n, [&](const db::Cursor&) { ++more; }));
            EXPECT_EQ(more, 0);
        }
}

// A key that names the rows orders them alone, each range following on from the
// last key read: every row once in the key's order (letter case aside), and a
// row added behind the reader's place is listed when the reader gets there.
TEST(KeyRanges, AKeyThatNamesTheRowsOrdersThemAlone) {
    testsupport::TestDb t;
    db::Database& d = t.db();
    const QString text = d.isPostgreSQL() ? "citext" : "TEXT COLLATE NOCASE";
    d.execScript(QStringLiteral("CREATE TABLE KrNamed (Code %1 NOT NULL PRIMARY KEY, Name %1)").arg(text));
    const QStringList codes = {"b", "A", "c", "D", "e", "10", "9", "a-1", "A_2", "Ab", "aB3", "z", "Y"};
    for (const QString& c : codes)
        d.exec("INSERT INTO KrNamed (Code, Name) VALUES (?, ?)", {c, c + "!"});
    QStringList whole;
    for (db::Cursor c = d.cursor("SELECT Code FROM KrNamed ORDER BY Code"); c.next();)
        whole << c.text(0);
    ASSERT_EQ(whole.size(), codes.size());
    for (const int n : {1, 2, 3, 100}) {
        SCOPED_TRACE(n);
        controls::KeyRanges rows(d, "SELECT Name, Code FROM KrNamed", {}, {"Code", "Name"},
                                 controls::KeyRanges::FirstKey::NamesRows);
        QStringList listed;
        int reads = 0;
        while (!rows.atEnd() && ++reads < 100)
            rows.read(n, [&](const db::Cursor& c) {
                EXPECT_EQ(c.text(0), c.text(1) + "!");
                listed << c.text(1);
            });
        EXPECT_EQ(listed, whole);
    }
    // Half read, a row comes in past the reader's place and one before it.
    controls::KeyRanges rows(d, "SELECT Code FROM KrNamed", {}, {"Code"},
                             controls::KeyRanges::FirstKey::NamesRows);
    QStringList listed;
    rows.read(5, [&](const db::Cursor& c) { listed << c.text(0); });
    d.exec("INSERT INTO KrNamed (Code) VALUES ('0'), ('zz')");
    while (rows.read(5, [&](const db::Cursor& c) { listed << c.text(0); })) {
    }
    EXPECT_EQ(listed.size(), codes.size() + 1);
    EXPECT_EQ(listed.last(), "zz");
    EXPECT_FALSE(listed.contains("0"));
}

// A key of binary fractions that differ only past the fifteenth digit: each
// row once, as one statement lists them, whether the key names the rows or not.
TEST(KeyRanges, AFractionalKeyIsTakenByAllItsDigits) {
    testsupport::TestDb t;
    db::Database& d = t.db();
    d.execScript("CREATE TABLE KrReal (Id INTEGER, K DOUBLE PRECISION)");
    d.execScript("CREATE TABLE KrRealNamed (K DOUBLE PRECISION NOT NULL PRIMARY KEY)");
    const double below = 0.99999999999999989;
    ASSERT_NE(below, 1.0);
    const std::vector<double> keys = {below, 1, below, 3, 2};
    for (size_t i = 0; i < keys.size(); ++i)
        d.exec("INSERT INTO KrReal (Id, K) VALUES (?, ?)", {int(i), keys[i]});
    for (const double k : {below, 1.0, 2.0, 1.0000000000000002, 3.0})
        d.exec("INSERT INTO KrRealNamed (K) VALUES (?)", {k});
    for (const int n : {1, 2, 3, 5}) {
        SCOPED_TRACE(n);
        controls::KeyRanges rows(d, "SELECT Id, K FROM KrReal", {}, {"K"});
        std::vector<double> listed;
        std::vector<int> ids;
        int reads = 0;
        while (!rows.atEnd() && ++reads < 100)
            rows.read(n, [&](const db::Cursor& c) {
                ids.push_back(int(c.integer(0)));
                listed.push_back(c.number(1));
            });
        EXPECT_EQ(listed, (std::vector<double>{below, below, 1, 2, 3}));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));

        controls::KeyRanges named(d, "SELECT K FROM KrRealNamed", {}, {"K"},
                                  controls::KeyRanges::FirstKey::NamesRows);
        listed.clear();
        reads = 0;
        while (!named.atEnd() && ++reads < 100)
            named.read(n, [&](const db::Cursor& c) { listed.push_back(c.number(0)); });
        EXPECT_EQ(listed, (std::vector<double>{below, 1, 1.0000000000000002, 2, 3}));
    }
}

TEST(KeyRanges, TheSchemaTellsAColumnThatNamesTheRows) {
    db::SchemaRegistry reg;
    reg.table("NrOne", "t").code("Code").notNull().code("Other").primaryKey({"Code"});
    reg.table("NrTwo", "t").code("Code").notNull().integer("Line").primaryKey({"Code", "Line"});
    reg.table("NrUnique", "t").code("Code").code("Must").notNull().unique({"Code"}).unique({"Must"});
    reg.table("NrAuto", "t").autoId("Id").code("Name");
    const struct {
        const char* table;
        const char* column;
        bool names;
    } cases[] = {
        {"NrOne", "code", true},     {"NrOne", "Other", false},    {"NrTwo", "Code", false},
        {"NrUnique", "Code", false}, // unique, but NULL in any number of rows
        {"NrUnique", "Must", true},  {"NrAuto", "Id", true},       {"NrAuto", "Name", false},
        {"NoTable", "Code", false},  {"NrOne", "NoColumn", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reg.namesRows(c.table, c.column), c.names) << c.table << "." << c.column;
}

} // namespace
