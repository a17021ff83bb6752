// Rows read a range at a time by their ordering key: each row once, in the
// order one statement gives, whatever NULLs and equal keys the key holds and
// wherever a range ends.
#include "controls/KeyRanges.h"
#include "TestDb.h"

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

} // namespace
