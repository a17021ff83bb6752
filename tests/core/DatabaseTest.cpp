#include "TestDb.h"
#include "db/BadValue.h"
#include "db/ColumnNames.h"
#include "db/ConnectionLoss.h"
#include "db/Money.h"
#include "db/RowAsRead.h"
#include "db/Schema.h"
#include "db/StatementObserver.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <utility>
#include <vector>

using testsupport::TestDb;

namespace {

// A small table of every portable column type.
void makeSample(db::Database& d) {
    db::SchemaRegistry reg;
    reg.table("Sample", "test")
        .code("Code", 10)
        .notNull()
        .exact("Secret")
        .money("Amount")
        .quantity("Qty")
        .integer("Status")
        .zero()
        .dateTime("Stamp")
        .date("Day")
        .primaryKey({"Code"});
    reg.table("Logged", "test").autoId("Recno").code("Note");
    reg.ensure(d);
}

TEST(Database, ValuesRoundTripThroughEveryColumnType) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const QDateTime stamp(QDate(2026, 3, 31), QTime(23, 59, 58, 125));
    d.exec("INSERT INTO Sample (Code, Secret, Amount, Qty, Stamp, Day) VALUES (?, ?, ?, ?, ?, ?)",
           {"ab-1", "PwD", db::Money::parse("1234567.8912")->toVariant(), 2.5, stamp, QDate(2026, 3, 31)});
    const auto r =
        d.query("SELECT Code, Secret, Amount, Qty, Status, Stamp, Day FROM Sample WHERE Code = ?", {"AB-1"});
    ASSERT_EQ(r.size(), 1) << "codes compare without regard to case";
    EXPECT_EQ(r.value(0, "code").toString(), "ab-1");
    EXPECT_EQ(db::Money::fromVariant(r.value(0, "Amount")).toString(), "1234567.8912");
    EXPECT_DOUBLE_EQ(r.value(0, "Qty").toDouble(), 2.5);
    EXPECT_EQ(r.value(0, "Status").toInt(), 0) << "status columns default to 0";
    EXPECT_EQ(r.value(0, "Stamp").toDateTime(), stamp);
    EXPECT_EQ(r.value(0, "Day").toDate(), QDate(2026, 3, 31));
    // Exact text keeps its case.
    EXPECT_FALSE(d.value("SELECT 1 FROM Sample WHERE Secret = ?", {"pwd"}).isValid());
    EXPECT_TRUE(d.value("SELECT 1 FROM Sample WHERE Secret = ?", {"PwD"}).isValid());
    // A whole last day counts in a half-open day range.
    EXPECT_EQ(d.value("SELECT count(*) FROM Sample WHERE Stamp >= ? AND Stamp < ?",
                      {QDate(2026, 3, 31), QDate(2026, 4, 1)})
                  .toInt(),
              1);
    // Null in, invalid out.
    d.exec("UPDATE Sample SET Qty = ? WHERE Code = ?", {QVariant(), "ab-1"});
    EXPECT_FALSE(d.value("SELECT Qty FROM Sample").isValid());
    // The table numbers its own keys.
    const qint64 a = d.insertReturningId("INSERT INTO Logged (Note) VALUES (?)", {"x"}, "Recno");
    const qint64 b = d.insertReturningId("INSERT INTO Logged (Note) VALUES (?)", {"y"}, "Recno");
    EXPECT_EQ(b, a + 1);
}

// An amount comes back as it was stored, on every read path. PostgreSQL keeps
// NUMERIC's digits; SQLite holds a fraction as a REAL, which keeps 15
// significant digits: a longer amount reads as that REAL's shortest digits.
TEST(Database, AnAmountIsReadAsItIsStored) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const char* const amounts[] = {"12345678901234.5678",
                                   "-12345678901234.5678",
                                   "99999999999.9999",
                                   "1234567.8912",
                                   "0.0001",
                                   "-0.0001",
                                   "1500.0000",
                                   "0.1000",
                                   "922337203685477.0000"};
    QStringList codes;
    for (const char* a : amounts) {
        codes << QStringLiteral("a%1").arg(codes.size());
        d.exec("INSERT INTO Sample (Code, Amount, Qty) VALUES (?, ?, ?)",
               {codes.last(), db::Money::parse(QLatin1String(a))->toVariant(), 0.1});
    }
    auto stored = [&](const QString& text) {
        int significant = 0;
        const QString digits = QString(text).remove(QRegularExpression("^[-0.]*|0*$"));
        for (const QChar c : digits)
            significant += c.isDigit();
        if (testsupport::usingPostgres() || significant <= 15 || !text.contains(QLatin1Char('.')))
            return text;
        return db::Money::parse(QString::number(text.toDouble(), 'f', QLocale::FloatingPointShortest))
            ->toString();
    };
    const QString one = QStringLiteral("SELECT Amount FROM Sample WHERE Code = ?");
    for (int i = 0; i < codes.size(); ++i) {
        const QString want = stored(QLatin1String(amounts[i]));
        SCOPED_TRACE(amounts[i]);
        EXPECT_EQ(db::Money::fromVariant(d.value(one, {codes[i]})).toString(), want);
        EXPECT_EQ(db::Money::fromVariant(d.query(one, {codes[i]}).at(0, 0)).toString(), want);
        db::Cursor c = d.cursor(one, {codes[i]});
        ASSERT_TRUE(c.next());
        EXPECT_EQ(db::Money::fromVariant(c.value(0)).toString(), want);
    }
    // The server's own arithmetic, read as exactly.
    EXPECT_EQ(db::Money::fromVariant(d.value("SELECT sum(Amount) FROM Sample WHERE Code IN (?, ?, ?)",
                                             {codes[0], codes[2], codes[3]}))
                  .toString(),
              testsupport::usingPostgres() ? "12445680135802.4589" : stored("12445680135802.4589"));
    // Every other reader sees the numbers as before: an amount a double holds
    // as a double, whatever the engine, and a double column as one.
    const db::Result r = d.query("SELECT Amount, Qty FROM Sample WHERE Code = ?", {codes[3]});
    EXPECT_EQ(r.at(0, 0).typeId(), QMetaType::Double);
    EXPECT_EQ(r.at(0, 0).toString(), "1234567.8912");
    EXPECT_EQ(r.at(0, 1).typeId(), QMetaType::Double);
    EXPECT_EQ(d.value(one, {codes[6]}).toInt(), 1500);
}

// An amount past the fixed-point range is refused on every read and every sum,
// never read as 0 or wrapped round to a negative.
TEST(Database, AnAmountOutOfRangeIsRefusedOnEveryRead) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const struct {
        const char* code;
        QVariant amount;
    } rows[] = {{"whole", qlonglong(922337203685478LL)},
                {"fraction", QStringLiteral("922337203685477.5808")},
                {"top", QStringLiteral("922337203685477.5807")},
                {"half1", qlonglong(500000000000000LL)},
                {"half2", qlonglong(500000000000000LL)},
                {"highest", QStringLiteral("922337203685477")},
                {"lowest", db::Money::fromRaw(INT64_MIN).toVariant()},
                {"below", QStringLiteral("-922337203685477.5809")}};
    for (const auto& r : rows)
        d.exec("INSERT INTO Sample (Code, Amount) VALUES (?, ?)", {QLatin1String(r.code), r.amount});
    const QString one = QStringLiteral("SELECT Amount FROM Sample WHERE Code = ?");
    // SQLite's REAL holds each end of the range as the double nearest it, which
    // is also the nearest to the amount one past that end: on SQLite those read
    // as the end, on a server they are refused.
    const bool server = d.isPostgreSQL();
    for (const char* code : server ? std::vector<const char*>{"whole", "fraction", "below"}
                                   : std::vector<const char*>{"whole"}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(db::Money::fromVariant(d.value(one, {QLatin1String(code)})), std::overflow_error);
        EXPECT_THROW(db::Money::fromVariant(d.query(one, {QLatin1String(code)}).at(0, 0)),
                     std::overflow_error);
        db::Cursor c = d.cursor(one, {QLatin1String(code)});
        ASSERT_TRUE(c.next());
        EXPECT_THROW(db::Money::fromVariant(c.value(0)), std::overflow_error);
    }
    EXPECT_THROW(db::Money::fromVariant(d.value("SELECT SUM(Amount) FROM Sample WHERE Code LIKE 'half%'")),
                 std::overflow_error);
    // In the range, however it is stored.
    EXPECT_EQ(db::Money::fromVariant(d.value(one, {"highest"})).toString(0), "922337203685477");
    EXPECT_EQ(db::Money::fromVariant(d.value(one, {"half1"})).toString(0), "500000000000000");
    // The ends of the range read back on every engine, on every path.
    for (const auto& [code, raw] : {std::pair{"top", INT64_MAX}, std::pair{"lowest", INT64_MIN}}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(db::Money::fromVariant(d.value(one, {QLatin1String(code)})).raw(), raw);
        EXPECT_EQ(db::Money::fromVariant(d.query(one, {QLatin1String(code)}).at(0, 0)).raw(), raw);
        db::Cursor c = d.cursor(one, {QLatin1String(code)});
        ASSERT_TRUE(c.next());
        EXPECT_EQ(db::Money::fromVariant(c.value(0)).raw(), raw);
    }
    if (!server) {
        EXPECT_EQ(db::Money::fromVariant(d.value(one, {"fraction"})).raw(), INT64_MAX);
        EXPECT_EQ(db::Money::fromVariant(d.value(one, {"below"})).raw(), INT64_MIN);
    }
}

// A missing text is the empty text on every engine and every way a statement
// runs; a NULL is written only when one is asked for.
TEST(Database, AMissingTextIsTheEmptyTextOnEveryPath) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const QString isNull = QStringLiteral("SELECT CASE WHEN CAST(? AS TEXT) IS NULL THEN 'null' ELSE "
                                          "'[' || CAST(? AS TEXT) || ']' END");
    const struct {
        const char* name;
        QVariant value;
        const char* stored;
    } cases[] = {
        {"null QString", QVariant(QString()), "[]"},
        {"empty QString", QVariant(QStringLiteral("")), "[]"},
        {"NULL of a text", QVariant(QMetaType(QMetaType::QString)), "null"},
        {"invalid", QVariant(), "null"},
        {"no date", QVariant(QDate()), "null"},
        {"no date and time", QVariant(QDateTime()), "null"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(d.value(isNull, {c.value, c.value}).toString(), c.stored);
        EXPECT_EQ(d.query(isNull, {c.value, c.value}).at(0, 0).toString(), c.stored);
        db::Cursor cur = d.cursor(isNull, {c.value, c.value});
        ASSERT_TRUE(cur.next());
        EXPECT_EQ(cur.text(0), c.stored);
        cur.close();
        const QString code = QStringLiteral("m%1").arg(++n);
        d.exec("INSERT INTO Sample (Code, Secret) VALUES (?, ?)", {code, c.value});
        EXPECT_EQ(d.value("SELECT COALESCE('[' || Secret || ']', 'null') FROM Sample WHERE Code = ?", {code})
                      .toString(),
                  c.stored);
        const qint64 id = d.insertReturningId("INSERT INTO Logged (Note) VALUES (?)", {c.value}, "Recno");
        EXPECT_EQ(d.value("SELECT COALESCE('[' || Note || ']', 'null') FROM Logged WHERE Recno = ?", {id})
                      .toString(),
                  c.stored);
    }
}

// A text holding a NUL character is refused by every entry point alike, before
// it reaches the engine.
TEST(Database, ATextWithANulIsRefusedEverywhere) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const db::Params p{QStringLiteral("a") + QChar(0) + QStringLiteral("b")};
    const QString read = QStringLiteral("SELECT Code FROM Sample WHERE Code = ?");
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
        {"exec", [&] { d.exec("INSERT INTO Sample (Code) VALUES (?)", p); }},
        {"query", [&] { d.query(read, p); }},
        {"value", [&] { d.value(read, p); }},
        {"cursor", [&] { d.cursor(read, p); }},
        {"cursor all at once", [&] { d.cursor(read, p, db::Reading::AllAtOnce); }},
        {"insert", [&] { d.insertReturningId("INSERT INTO Logged (Note) VALUES (?)", p, "Recno"); }},
    };
    for (const auto& [name, run] : entries) {
        try {
            run();
            ADD_FAILURE() << name << ": not refused";
        } catch (const db::BadValue& e) {
            EXPECT_EQ(e.message(), "A text holds a NUL character, which cannot be stored.") << name;
        }
    }
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM Sample").toInt(), 0);
}

// Closing a cursor leaves every other cursor open on the connection readable
// to its end, whichever opened first.
TEST(Database, ClosingACursorEndsNoOtherCursorsRows) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    for (int i = 0; i < 40; ++i)
        d.exec("INSERT INTO Sample (Code, Qty) VALUES (?, ?)", {QString("c%1").arg(i, 2, 10, QChar('0')), i});
    const QString all = QStringLiteral("SELECT Code FROM Sample ORDER BY Code");
    const QString few = QStringLiteral("SELECT Code FROM Sample ORDER BY Code LIMIT 3");
    auto readAll = [](db::Cursor& c, int& rows) {
        while (c.next())
            ++rows;
    };
    for (const bool wholeFirst : {false, true}) {
        SCOPED_TRACE(wholeFirst ? "the whole result opened first" : "the stream opened first");
        db::Cursor whole;
        if (wholeFirst) whole = d.cursor(few, {}, db::Reading::AllAtOnce);
        db::Cursor stream = d.cursor(all);
        int streamed = 0;
        ASSERT_TRUE(stream.next());
        ++streamed;
        if (!wholeFirst) whole = d.cursor(few, {}, db::Reading::AllAtOnce);
        int got = 0;
        readAll(whole, got);
        EXPECT_EQ(got, 3);
        whole.close();
        // A closed cursor of either kind while the stream goes on.
        db::Cursor other = d.cursor(few, {}, db::Reading::AllAtOnce);
        ASSERT_TRUE(other.next());
        other.close();
        readAll(stream, streamed);
        EXPECT_EQ(streamed, 40);
        EXPECT_EQ(d.value("SELECT COUNT(*) FROM Sample").toInt(), 40) << "the connection still serves";
    }
}

// A value is written in one form whichever way its statement runs: a fraction
// into a whole-number column is the same refusal, or the same stored value,
// by exec(), by a statement that returns rows, and by a cursor.
TEST(Database, AFractionIntoAWholeNumberColumnIsWrittenOneWay) {
    TestDb t(false);
    auto& d = t.db();
    d.execScript("CREATE TABLE Whole (k INTEGER, n INTEGER, b BIGINT)");
    const QString insert = QStringLiteral("INSERT INTO Whole (k, n, b) VALUES (?, ?, ?)");
    const QString update = QStringLiteral("UPDATE Whole SET n = ?, b = ? WHERE k = ?");
    struct Outcome {
        bool refused = false;
        bool badValue = false;
        QString stored;
        bool operator==(const Outcome&) const = default;
    };
    int key = 0;
    // Runs one write of v into both columns, then reads what it left.
    auto attempt = [&](const QVariant& v, bool byUpdate,
                       const std::function<void(const QString&, const db::Params&)>& run) {
        const int k = ++key;
        Outcome o;
        try {
            if (byUpdate) {
                d.exec(insert, {k, 0, 0});
                run(update, {v, v, k});
            } else {
                run(insert, {k, v, v});
            }
        } catch (const db::Error& e) {
            o.refused = true;
            o.badValue = db::isBadValue(e);
        }
        o.stored = d.value("SELECT CAST(n AS TEXT) || '|' || CAST(b AS TEXT) FROM Whole WHERE k = ?", {k})
                       .toString();
        return o;
    };
    const std::function<void(const QString&, const db::Params&)> paths[] = {
        [&](const QString& sql, const db::Params& p) { d.exec(sql, p); },
        [&](const QString& sql, const db::Params& p) { d.value(sql + " RETURNING k", p); },
        [&](const QString& sql, const db::Params& p) { d.query(sql + " RETURNING k", p); },
        [&](const QString& sql, const db::Params& p) {
            db::Cursor c = d.cursor(sql + " RETURNING k", p);
            while (c.next()) {
            }
        },
    };
    const struct {
        const char* name;
        QVariant value;
        bool fraction; // refused by a server that checks its column's type
    } cases[] = {
        {"a half", 2.5, true},
        {"a tenth as a float", 0.1f, true},
        {"less than a half", -2.5, true},
        {"a half as text", QStringLiteral("2.5"), true},
        {"a whole double", 3.0, false},
        {"a whole float", 3.0f, false},
        {"an integer", 7, false},
    };
    for (const auto& c : cases)
        for (const bool byUpdate : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byUpdate ? ", updated" : ", inserted"));
            const Outcome byExec = attempt(c.value, byUpdate, paths[0]);
            for (size_t p = 1; p < std::size(paths); ++p) {
                const Outcome other = attempt(c.value, byUpdate, paths[p]);
                EXPECT_EQ(other.refused, byExec.refused) << "path " << p;
                EXPECT_EQ(other.badValue, byExec.badValue) << "path " << p;
                EXPECT_EQ(other.stored, byExec.stored) << "path " << p << ": " << other.stored.toStdString()
                                                       << " beside " << byExec.stored.toStdString();
            }
            if (testsupport::usingPostgres() && c.fraction) {
                EXPECT_TRUE(byExec.refused && byExec.badValue);
            } else if (!c.fraction) {
                EXPECT_FALSE(byExec.refused);
            }
        }
}

TEST(Database, ACursorHandsOverTheSameRowsAsTheResultOneAtATime) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const QDateTime stamp(QDate(2026, 1, 2), QTime(8, 30));
    for (int i = 0; i < 50; ++i)
        d.exec("INSERT INTO Sample (Code, Secret, Qty, Stamp, Amount) VALUES (?, ?, ?, ?, ?)",
               {QString("c%1").arg(i, 3, 10, QChar('0')),
                i % 5 ? QVariant(QString::fromUtf8("s\u00e9\u6f22")) : QVariant(), i * 0.5, stamp.addDays(i),
                i % 3 ? QVariant(QStringLiteral("12345678901234.5678")) : QVariant()});
    const QString sql =
        "SELECT Code, Secret, Qty, Stamp, Status, Amount FROM Sample WHERE Qty >= ? ORDER BY Code";
    const auto r = d.query(sql, {2.0});
    // Rows as they come, and a bounded result all at once: the same rows either way.
    for (const db::Reading reading : {db::Reading::AsTheyCome, db::Reading::AllAtOnce}) {
        SCOPED_TRACE(reading == db::Reading::AllAtOnce ? "all at once" : "as they come");
        db::Cursor c = d.cursor(sql, {2.0}, reading);
        ASSERT_EQ(c.columnCount(), 6);
        EXPECT_EQ(c.column("stamp"), 3);
        int row = 0;
        while (c.next()) {
            ASSERT_LT(row, r.size());
            EXPECT_EQ(c.text(0), r.at(row, 0).toString());
            EXPECT_EQ(c.isNull(1), r.at(row, 1).isNull());
            EXPECT_EQ(c.text(1), r.at(row, 1).toString());
            // The bytes are the text, for every kind of column (lists keep their lines so).
            for (int col = 0; col < 6; ++col) {
                const QString text = c.text(col);
                EXPECT_EQ(QString::fromUtf8(c.utf8(col)), text) << col;
            }
            EXPECT_DOUBLE_EQ(c.number(2), r.at(row, 2).toDouble());
            EXPECT_EQ(c.dateTime(3), r.at(row, 3).toDateTime());
            for (int col = 0; col < 6; ++col)
                EXPECT_EQ(c.value(col), r.at(row, col)) << col;
            EXPECT_EQ(c.integer(4), 0);
            // Other statements run while the cursor is open, the same one included.
            if (row == 0) {
                EXPECT_EQ(d.query(sql, {2.0}).size(), r.size());
            }
            d.exec("UPDATE Sample SET Status = Status WHERE Code = ?", {c.text(0)});
            ++row;
        }
        EXPECT_EQ(row, 46);
        EXPECT_FALSE(c.next()) << "the end stays the end";
        // A cursor closed early releases its statement.
        db::Cursor early = d.cursor(sql, {0.0}, reading);
        ASSERT_TRUE(early.next());
        early.close();
        EXPECT_FALSE(early.next());
        EXPECT_THROW(d.cursor("SELECT nothing FROM Sample", {}, reading), db::Error);
    }
    // Nothing holds the table: it can be dropped.
    d.execScript("DROP TABLE Logged");
}

TEST(Database, UserTextIsNeverSql) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    d.exec("INSERT INTO Sample (Code) VALUES (?)", {"A"});
    const QString evil = "x' OR '1'='1";
    EXPECT_EQ(d.query("SELECT Code FROM Sample WHERE Code = ?", {evil}).size(), 0);
    d.exec("INSERT INTO Sample (Code) VALUES (?)", {"50%_off"});
    d.exec("INSERT INTO Sample (Code) VALUES (?)", {"500 off"});
    EXPECT_EQ(
        d.query("SELECT Code FROM Sample WHERE Code LIKE ? ESCAPE '\\'", {db::likeContains("0%_")}).size(),
        1);
    EXPECT_EQ(d.query("SELECT Code FROM Sample WHERE Code LIKE ? ESCAPE '\\'", {db::likePrefix("50")}).size(),
              2);
}

TEST(Database, ErrorsCarryTheStatementAndTheirKind) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    d.exec("INSERT INTO Sample (Code) VALUES (?)", {"A"});
    try {
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {"a"});
        FAIL() << "duplicate key accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        EXPECT_TRUE(e.sql().contains("INSERT INTO Sample"));
    }
    // Too long for the column: the save fails, as "check character size" has always said.
    EXPECT_THROW(d.exec("INSERT INTO Sample (Code) VALUES (?)", {"ABCDEFGHIJK"}), db::Error);
    EXPECT_THROW(d.query("SELECT Nothing FROM Sample"), db::Error);
    EXPECT_THROW(d.exec("INSERT INTO Sample (Code) VALUES (?)", {}), db::Error);
}

TEST(Database, APostingThatFailsHalfWayLeavesNoRow) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    EXPECT_THROW(d.transact([&] {
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {"first"});
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {"second"});
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {"FIRST"}); // fails
    }),
                 db::Error);
    EXPECT_EQ(d.value("SELECT count(*) FROM Sample").toInt(), 0);
    EXPECT_FALSE(d.inTransaction());

    // An inner step that fails rolls back only itself when the outer one goes on.
    d.transact([&] {
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {"outer"});
        try {
            db::Transaction inner(d);
            d.exec("INSERT INTO Sample (Code) VALUES (?)", {"inner"});
            d.exec("INSERT INTO Sample (Code) VALUES (?)", {"OUTER"});
            inner.commit();
        } catch (const db::Error&) {
        }
    });
    EXPECT_EQ(d.value("SELECT count(*) FROM Sample").toInt(), 1);

    // A retryable failure runs the whole posting again.
    int runs = 0;
    d.transact([&] {
        ++runs;
        d.exec("INSERT INTO Sample (Code) VALUES (?)", {QString("r%1").arg(runs)});
        if (runs == 1) throw db::Error(db::Error::Kind::UniqueViolation, "taken");
    });
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(d.value("SELECT 1 FROM Sample WHERE Code = 'r1'").isValid());
    EXPECT_TRUE(d.value("SELECT 1 FROM Sample WHERE Code = 'r2'").isValid());
}

TEST(Database, InABatchInnerStepsTakeNoSavepointAndAFailedOneFailsTheWhole) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    QStringList sent;
    db::setStatementObserver(d, [&](const QString& sql, const db::Params&) { sent << sql; });
    {
        db::Batch batch(d);
        d.transact([&] {
            for (const char* code : {"a", "b"})
                d.transact([&] { d.exec("INSERT INTO Sample (Code) VALUES (?)", {code}); });
        });
        EXPECT_EQ(sent.filter("SAVEPOINT", Qt::CaseInsensitive), QStringList());
        EXPECT_EQ(d.value("SELECT count(*) FROM Sample").toInt(), 2);

        // An inner step undone without a savepoint cannot leave the rest standing.
        EXPECT_THROW(d.transact([&] {
            d.exec("INSERT INTO Sample (Code) VALUES (?)", {"c"});
            try {
                d.transact([&] {
                    d.exec("INSERT INTO Sample (Code) VALUES (?)", {"d"});
                    throw std::runtime_error("refused");
                });
            } catch (const std::runtime_error&) {
            }
        }),
                     db::Error);
        EXPECT_FALSE(d.inTransaction());
        EXPECT_EQ(d.value("SELECT count(*) FROM Sample").toInt(), 2);
        EXPECT_THROW(d.transact([&] { db::Batch inner(d); }), std::logic_error);
    }
    // After the batch inner steps have their savepoints again.
    sent.clear();
    d.transact([&] { d.transact([&] { d.exec("INSERT INTO Sample (Code) VALUES (?)", {"e"}); }); });
    EXPECT_EQ(sent.filter("SAVEPOINT", Qt::CaseInsensitive).size(), 2);
    db::setStatementObserver(d, {});
}

TEST(Database, SchemaIsCreatedOnceAndSeedsAreIdempotent) {
    TestDb t(true);
    auto& d = t.db();
    const int users = d.value("SELECT count(*) FROM TblUser").toInt();
    const int parties = d.value("SELECT count(*) FROM SParty").toInt();
    const int switches = d.value("SELECT count(*) FROM ProgramControl").toInt();
    testsupport::fullSchema().ensure(d); // a second start
    EXPECT_EQ(d.value("SELECT count(*) FROM TblUser").toInt(), users);
    EXPECT_EQ(d.value("SELECT count(*) FROM SParty").toInt(), parties);
    EXPECT_EQ(d.value("SELECT count(*) FROM ProgramControl").toInt(), switches);
    // A new database is made at the latest version: 3, the hashed passwords.
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'core'").toInt(), 3);
    EXPECT_TRUE(d.tableExists("userlog"));
}

// A join key's hash index must find a row whatever the case of either text, as
// the column's own comparison does; on SQLite an index the column leads serves.
TEST(Database, AHashIndexMatchesCaseInsensitivelyLikeItsColumn) {
    TestDb t(false);
    auto& d = t.db();
    db::SchemaRegistry reg;
    reg.table("Keyed", "test").code("Po", 20).index({"Po"}).hashIndex("Po");
    reg.table("Hashed", "test").code("Po", 20).hashIndex("Po");
    reg.ensure(d);
    for (int i = 0; i < 200; ++i)
        d.exec("INSERT INTO Hashed (Po) VALUES (?)", {QStringLiteral("PO-%1/Ab").arg(i)});
    if (d.isPostgreSQL()) {
        EXPECT_TRUE(
            d.value("SELECT indexdef FROM pg_indexes WHERE indexname = 'hx_hashed_po' AND schemaname = "
                    "current_schema()")
                .toString()
                .contains(QLatin1String("USING hash")));
        // The hash index is then the only way to the rows.
        d.execScript(QStringLiteral("SET enable_seqscan = off;\nSET enable_bitmapscan = off"));
    } else {
        EXPECT_FALSE(d.value("SELECT 1 FROM sqlite_master WHERE name = 'hx_keyed_po'").isValid())
            << "Po's own index serves";
        EXPECT_TRUE(d.value("SELECT 1 FROM sqlite_master WHERE name = 'hx_hashed_po'").isValid());
    }
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM Hashed WHERE Po = 'po-7/aB'").toInt(), 1);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM Hashed WHERE Po = ?", {QStringLiteral("PO-7/AB")}).toInt(), 1);
    if (d.isPostgreSQL()) d.execScript(QStringLiteral("RESET enable_seqscan;\nRESET enable_bitmapscan"));
}

// Grids head their columns with a result's column names: every engine names
// them as SQLite does, as the statement spells them (the server folds them).
TEST(Database, ColumnsKeepTheSpellingOfTheStatement) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    d.exec("INSERT INTO Sample (Code, Qty, Status) VALUES ('A', 2, 1)");
    db::SchemaRegistry views; // a view names an expression it does not alias by its text
    views.view("SampleTotals", "test", "SELECT Code, SUM(Qty) FROM Sample GROUP BY Code");
    views.ensure(d);
    const struct {
        const char* sql;
        QStringList columns;
    } cases[] = {
        {"SELECT Code, s.Qty, Amount AS Harga, Status Jumlah FROM Sample s",
         {"Code", "Qty", "Harga", "Jumlah"}},
        {"SELECT * FROM Sample WHERE Code = 'A'",
         {"Code", "Secret", "Amount", "Qty", "Status", "Stamp", "Day"}},
        {"SELECT SUM(Qty), COALESCE(MAX(Status), 0) * 2, MIN(Qty) AS \"QTY x\" FROM Sample",
         {"SUM(Qty)", "COALESCE(MAX(Status), 0) * 2", "QTY x"}},
        {"SELECT x.Code, CASE WHEN x.Status = 1 THEN 'Y' ELSE 'N' END FROM (SELECT Code, Status FROM Sample) "
         "x",
         {"Code", "CASE WHEN x.Status = 1 THEN 'Y' ELSE 'N' END"}},
        // A column of a table as the table declares it, an alias as written.
        {"SELECT s.qty, code AS code, secret FROM Sample s", {"Qty", "code", "Secret"}},
        {"SELECT s.*, 'a, b' AS Note FROM Sample s",
         {"Code", "Secret", "Amount", "Qty", "Status", "Stamp", "Day", "Note"}},
        // The server names these after a function, a column, a type or nothing at all.
        {"SELECT TRIM(Code), CAST(Status AS INTEGER), CAST(1 AS DECIMAL(19,4)), Code || 'x', CASE WHEN "
         "Status = 1 THEN Code END, NULL FROM Sample",
         {"TRIM(Code)", "CAST(Status AS INTEGER)", "CAST(1 AS DECIMAL(19,4))", "Code || 'x'",
          "CASE WHEN Status = 1 THEN Code END", "NULL"}},
        {"SELECT * FROM SampleTotals", {"Code", "SUM(Qty)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const std::string want = c.columns.join(" | ").toStdString();
        EXPECT_EQ(d.query(QString::fromLatin1(c.sql)).columns.join(" | ").toStdString(), want);
        EXPECT_EQ(d.cursor(QString::fromLatin1(c.sql)).columns().join(" | ").toStdString(), want);
    }
}

// A name the server gives a column stays that column's name, so a lookup by
// name finds that column's values: whatever order a derived table selects a
// table's columns in, or a site's table made by an older version keeps them in.
TEST(Database, EveryColumnIsFoundByItsOwnName) {
    TestDb t(false);
    auto& d = t.db();
    d.execScript("CREATE TABLE NamePair (Alpha INTEGER, Beta INTEGER)");
    d.exec("INSERT INTO NamePair VALUES (1, 2)");
    db::rememberTable("NamePair", {"Alpha", "Beta"});
    d.execScript("CREATE TABLE NameTurned (Delta INTEGER, Alpha INTEGER, Gamma INTEGER)");
    d.exec("INSERT INTO NameTurned VALUES (4, 10, 3)");
    // Names worked out before the table is declared give way to its declaration.
    (void)d.query("SELECT t.* FROM NameTurned t");
    db::rememberTable("NameTurned", {"Alpha", "Gamma", "Delta"});
    const struct {
        const char* sql;
        QStringList columns;
        std::vector<int> values; // the row, column by column
    } cases[] = {
        {"SELECT * FROM (SELECT Beta, Alpha FROM NamePair) x", {"Beta", "Alpha"}, {2, 1}},
        {"SELECT * FROM NameTurned", {"Delta", "Alpha", "Gamma"}, {4, 10, 3}},
        {"SELECT t.* FROM NameTurned t", {"Delta", "Alpha", "Gamma"}, {4, 10, 3}},
        {"SELECT * FROM NamePair JOIN NameTurned ON NameTurned.Alpha = NamePair.Alpha + 9",
         {"Alpha", "Beta", "Delta", "Alpha", "Gamma"},
         {1, 2, 4, 10, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        const db::Result r = d.query(sql);
        db::Cursor cur = d.cursor(sql);
        const std::string want = c.columns.join(" | ").toStdString();
        EXPECT_EQ(r.columns.join(" | ").toStdString(), want);
        EXPECT_EQ(cur.columns().join(" | ").toStdString(), want);
        ASSERT_EQ(r.size(), 1);
        ASSERT_TRUE(cur.next());
        for (const QString& name : c.columns) {
            // A name twice (the join's Alpha) finds its first column.
            const int value = c.values[size_t(c.columns.indexOf(name))];
            EXPECT_EQ(r.value(0, name).toInt(), value) << name.toStdString();
            EXPECT_EQ(cur.value(cur.column(name)).toInt(), value) << name.toStdString();
        }
    }
}

// The codes each engine gives a lost connection, and the ones the layer acts on
// besides: PostgreSQL's and ODBC's SQLSTATE, MySQL's and MariaDB's numbers.
TEST(Database, DriverCodesNameTheirKind) {
    using K = db::Error::Kind;
    using E = db::Engine;
    const struct {
        E engine;
        const char* code;
        K kind;
    } cases[] = {
        {E::PostgreSQL, "57P01", K::Connection}, // terminated by an administrator
        {E::PostgreSQL, "57P02", K::Connection}, // a crash of another backend
        {E::PostgreSQL, "57P05", K::Connection}, // an idle session's timeout
        {E::PostgreSQL, "08006", K::Connection},
        {E::PostgreSQL, "23505", K::UniqueViolation},
        {E::PostgreSQL, "23503", K::Constraint},
        {E::PostgreSQL, "40P01", K::Busy},
        {E::PostgreSQL, "55P03", K::LockTimeout}, // lock_timeout ran out
        {E::PostgreSQL, "22P02", K::Other},
        {E::PostgreSQL, "", K::Other},
        {E::MySQL, "2006", K::Connection}, // gone away
        {E::MySQL, "2013", K::Connection}, // lost during the statement
        {E::MySQL, "2055", K::Connection}, // lost, with the system's reason
        {E::MySQL, "4031", K::Connection}, // MySQL 8: idle too long
        {E::MySQL, "1053", K::Connection}, // the server shutting down
        {E::MySQL, "1927", K::Connection}, // MariaDB: the connection killed
        {E::MySQL, "1062", K::UniqueViolation},
        {E::MySQL, "1213", K::Busy},
        {E::MySQL, "1205", K::LockTimeout},
        {E::MySQL, "1064", K::Other},
        {E::MySQL, "08S01", K::Other},
        {E::ODBC, "08S01", K::Connection}, // communication link failure
        {E::ODBC, "08003", K::Connection}, // not open
        {E::ODBC, "08007", K::Connection}, // lost during a transaction
        {E::ODBC, "HYT01", K::Connection},
        {E::ODBC, "23000", K::Constraint},
        {E::ODBC, "2013", K::Other}, // a driver's own number says nothing
        {E::ODBC, "42S02", K::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(int(db::kindOfCode(c.engine, QString::fromLatin1(c.code))), int(c.kind))
            << db::engineName(c.engine).toStdString() << " " << c.code;
}

// The bounds on a PostgreSQL client's waits are added only where nothing of
// the site's sets them: the connection string, its service's entry, libpq's
// environment; and tcp_user_timeout only for a libpq that knows it.
TEST(Database, WaitBoundsLeaveTheSitesOwnValues) {
    const auto keys = [](const QString& options) {
        QMap<QString, QString> m;
        for (const QString& o : options.split(';', Qt::SkipEmptyParts))
            m.insert(o.section('=', 0, 0), o.section('=', 1));
        return m;
    };
    db::ClientSettings none;
    auto m = keys(db::withWaitBounds(QString(), none));
    EXPECT_EQ(m.value("connect_timeout"), "10");
    EXPECT_EQ(m.value("keepalives_idle"), "30");
    EXPECT_EQ(m.value("tcp_user_timeout"), "60000");

    m = keys(db::withWaitBounds("sslmode=require;Connect_Timeout=3", none));
    EXPECT_EQ(m.value("Connect_Timeout"), "3");
    EXPECT_FALSE(m.contains("connect_timeout"));
    EXPECT_EQ(m.value("sslmode"), "require");

    db::ClientSettings site;
    site.connectTimeoutFromEnvironment = true;
    site.fromService = {"keepalives_idle", "host"};
    site.tcpUserTimeout = false;
    m = keys(db::withWaitBounds("service=plant", site));
    EXPECT_FALSE(m.contains("connect_timeout")) << "PGCONNECT_TIMEOUT is libpq's to read";
    EXPECT_FALSE(m.contains("keepalives_idle")) << "the service sets it";
    EXPECT_FALSE(m.contains("tcp_user_timeout")) << "an older libpq refuses it";
    EXPECT_EQ(m.value("keepalives_interval"), "10");
    EXPECT_EQ(m.value("service"), "plant");
}

// Where libpq would find them: a service named in the options or by
// PGSERVICE, in PGSERVICEFILE; a connect timeout in PGCONNECT_TIMEOUT.
TEST(Database, ClientSettingsAreReadAsLibpqReadsThem) {
    QTemporaryDir dir;
    const QString file = dir.filePath("services.conf");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("# the plant's servers\n[office]\nhost=office\n\n[plant]\nhost=plant\n"
                "keepalives_idle = 45\nconnect_timeout=20\n");
    }
    const QByteArray were[] = {qgetenv("PGSERVICEFILE"), qgetenv("PGSERVICE"), qgetenv("PGCONNECT_TIMEOUT")};
    qputenv("PGSERVICEFILE", file.toLocal8Bit());
    qunsetenv("PGSERVICE");
    qunsetenv("PGCONNECT_TIMEOUT");
    auto s = db::clientSettings("service=plant;sslmode=disable");
    EXPECT_EQ(s.fromService, (QSet<QString>{"host", "keepalives_idle", "connect_timeout"}));
    EXPECT_FALSE(s.connectTimeoutFromEnvironment);
    s = db::clientSettings("sslmode=disable");
    EXPECT_TRUE(s.fromService.isEmpty());
    qputenv("PGSERVICE", "office");
    qputenv("PGCONNECT_TIMEOUT", "7");
    s = db::clientSettings({});
    EXPECT_EQ(s.fromService, QSet<QString>{"host"});
    EXPECT_TRUE(s.connectTimeoutFromEnvironment);
    const char* names[] = {"PGSERVICEFILE", "PGSERVICE", "PGCONNECT_TIMEOUT"};
    for (int i = 0; i < 3; ++i)
        if (were[i].isNull())
            qunsetenv(names[i]);
        else
            qputenv(names[i], were[i]);
}

// A driver that fetches row by row, as ODBC's does, over a server whose link
// fails after a given row: for what a cursor does when its rows are cut off.
struct FakeLink {
    int rows = 5;
    int cutAfter = -1; // the link fails at the fetch of this row (-1: never)
    bool down = false;
    QStringList log; // what reached the driver: statements, and its transaction calls
};
FakeLink gLink;

class FakeResult : public QSqlResult {
public:
    explicit FakeResult(const QSqlDriver* d) : QSqlResult(d) {}

protected:
    QVariant data(int) override { return at() + 1; }
    bool isNull(int) override { return false; }
    bool reset(const QString& sql) override {
        gLink.log << sql;
        if (gLink.down) return fail();
        rows_ = sql.contains(QLatin1String("FROM Numbers")) ? gLink.rows : 1;
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        return true;
    }
    bool fetch(int i) override {
        if (gLink.down || i == gLink.cutAfter) {
            gLink.down = true;
            return fail();
        }
        if (i < 0 || i >= rows_) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(rows_ - 1); }
    int size() override { return -1; }
    int numRowsAffected() override { return 0; }
    QSqlRecord record() const override {
        QSqlRecord r;
        r.append(QSqlField(QStringLiteral("n"), QMetaType(QMetaType::Int)));
        return r;
    }

private:
    bool fail() {
        setLastError(QSqlError(QStringLiteral("Communication link failure"), QStringLiteral("link down"),
                               QSqlError::ConnectionError));
        return false;
    }
    int rows_ = 0;
};

class FakeDriver : public QSqlDriver {
public:
    bool hasFeature(DriverFeature f) const override { return f == Transactions; }
    bool open(const QString&, const QString&, const QString&, const QString&, int, const QString&) override {
        setOpen(true);
        setOpenError(false);
        return true;
    }
    void close() override { setOpen(false); }
    QSqlResult* createResult() const override { return new FakeResult(this); }
    bool beginTransaction() override { return logged("begin"); }
    bool commitTransaction() override { return logged("commit"); }
    bool rollbackTransaction() override { return logged("rollback"); }

private:
    bool logged(const char* call) {
        gLink.log << QString::fromLatin1(call);
        return !gLink.down;
    }
};

// A connection through the fake driver, which in this process stands for ODBC's.
std::unique_ptr<db::Database> openFakeOdbc(const QString& name) {
    QSqlDatabase::registerSqlDriver(QStringLiteral("QODBC"), new QSqlDriverCreator<FakeDriver>);
    db::ConnectionSpec spec;
    spec.engine = db::Engine::ODBC;
    spec.dataSource = QStringLiteral("DSN=fake");
    return db::Database::open(spec, {}, name);
}

void expectLost(const db::Error& e) {
    EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << e.what();
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("The connection to the database server was lost")))
        << e.what();
    EXPECT_TRUE(e.message().endsWith(QStringLiteral("The program connects again at the next step.")))
        << e.what();
}

// On PostgreSQL a statement without rows sends its values on its own; every
// kind of value must reach the server as the one a query's statement gives it.
TEST(Database, WritesStoreEveryKindOfValueAsAQueryDoes) {
    if (!testsupport::usingPostgres()) GTEST_SKIP() << "PostgreSQL only";
    TestDb t(false);
    auto& d = t.db();
    struct Case {
        const char* name;
        const char* type;
        QVariant value;
        const char* stored; // the value as SQL, compared on the server
    };
    const QByteArray bytes("\x00\xff'\\\x01", 5);
    const std::vector<Case> cases = {
        {"text", "TEXT", QStringLiteral("Zoë's \\ \"quoted\" ?"), "E'Zo\\u00EB''s \\\\ \"quoted\" ?'"},
        {"empty text", "TEXT", QStringLiteral(""), "''"},
        {"null text", "TEXT", QVariant(QString()), "''"},
        {"no text", "TEXT", QVariant(QMetaType(QMetaType::QString)), "NULL"},
        {"code", "citext", QStringLiteral("ab-1"), "'AB-1'"},
        {"integer", "INTEGER", -42, "-42"},
        {"big integer", "BIGINT", qlonglong(9007199254740993LL), "9007199254740993"},
        {"integer as text", "TEXT", 7, "'7'"},
        {"true", "INTEGER", true, "1"},
        {"decimal into an integer", "INTEGER", 100000.0, "100000"},
        {"decimal into a text", "TEXT", 100000.0, "'100000'"},
        {"small decimal into a text", "TEXT", 1.5e-7, "'0.00000015'"},
        {"false", "INTEGER", false, "0"},
        {"a tenth", "DOUBLE PRECISION", 0.1, "0.1::float8"},
        {"a third", "DOUBLE PRECISION", 1.0 / 3.0, "(1::float8 / 3)"},
        {"tiny", "DOUBLE PRECISION", 1e-300, "1e-300::float8"},
        {"huge", "DOUBLE PRECISION", 1.7976931348623157e308, "1.7976931348623157e308::float8"},
        {"double as money", "NUMERIC(19,4)", -2.5, "-2.5"},
        {"money", "NUMERIC(19,4)", db::Money::parse("1234567.8912")->toVariant(), "1234567.8912"},
        {"date-time", "TIMESTAMP(3)", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 58, 125)),
         "TIMESTAMP '2026-03-31 23:59:58.125'"},
        {"date", "TIMESTAMP(3)", QDate(2024, 2, 29), "TIMESTAMP '2024-02-29 00:00:00'"},
        {"time", "TIME(3)", QTime(13, 45, 7, 250), "TIME '13:45:07.25'"},
        {"bytes", "BYTEA", bytes, "'\\x00ff275c01'::bytea"},
        {"no bytes", "BYTEA", QByteArray(""), "''::bytea"},
        {"null", "INTEGER", QVariant(), "NULL"},
        {"null bytes", "BYTEA", QByteArray(), "NULL"},
        {"null date", "TIMESTAMP(3)", QDate(), "NULL"},
    };
    QStringList columns, marks;
    db::Params values;
    QString create = QStringLiteral("CREATE TABLE Kinds (k INTEGER");
    for (size_t i = 0; i < cases.size(); ++i) {
        columns << QStringLiteral("c%1").arg(i);
        marks << QStringLiteral("?");
        create += QStringLiteral(", c%1 %2").arg(i).arg(QLatin1String(cases[i].type));
        values.push_back(cases[i].value);
    }
    d.execScript(create + QLatin1Char(')'));
    const QString insert =
        QStringLiteral("INSERT INTO Kinds (k, %1) VALUES (?, %2)").arg(columns.join(", "), marks.join(", "));
    db::Params first = values, second = values;
    first.insert(first.begin(), 1);
    second.insert(second.begin(), 2);
    EXPECT_EQ(d.exec(insert, first), 1);
    // The same values through a statement that returns a row.
    EXPECT_EQ(d.value(insert + QStringLiteral(" RETURNING k"), second).toInt(), 2);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto r =
            d.query(QStringLiteral("SELECT a.c%1 IS NOT DISTINCT FROM b.c%1, a.c%1 IS NOT DISTINCT FROM "
                                   "%2, a.c%1::text, b.c%1::text FROM Kinds a, Kinds b "
                                   "WHERE a.k = 1 AND b.k = 2")
                        .arg(i)
                        .arg(QLatin1String(cases[i].stored)));
        ASSERT_EQ(r.size(), 1);
        EXPECT_TRUE(r.at(0, 0).toBool()) << "written " << r.at(0, 2).toString().toStdString() << ", queried "
                                         << r.at(0, 3).toString().toStdString();
        EXPECT_TRUE(r.at(0, 1).toBool())
            << "written " << r.at(0, 2).toString().toStdString() << ", wanted " << cases[i].stored;
    }
    // A text with a zero byte is refused whole, never cut short at it.
    EXPECT_THROW(d.exec("INSERT INTO Kinds (k, c0) VALUES (?, ?)", {3, QStringLiteral("a") + QChar(0) + "b"}),
                 db::BadValue);
    EXPECT_FALSE(d.value("SELECT 1 FROM Kinds WHERE k = 3").isValid());
}

// A write that fails inside a transaction leaves its statement ready for the
// next one; a value the server refuses as data is told apart.
TEST(Database, AFailedWriteCanRunAgainAfterItsTransaction) {
    TestDb t(false);
    auto& d = t.db();
    makeSample(d);
    const QString insert = QStringLiteral("INSERT INTO Sample (Code, Status) VALUES (?, ?)");
    d.exec(insert, {"A", 1});
    d.begin();
    EXPECT_THROW(d.exec(insert, {"a", 2}), db::Error);
    d.rollback();
    EXPECT_EQ(d.exec(insert, {"B", 2}), 1);
    EXPECT_EQ(d.exec("UPDATE Sample SET Status = Status + ? WHERE Code IN (?, ?)", {10, "a", "b"}), 2);
    EXPECT_EQ(d.value("SELECT sum(Status) FROM Sample").toInt(), 23);
    if (testsupport::usingPostgres()) {
        try {
            d.exec("UPDATE Sample SET Status = ? WHERE Code = ?", {"many", "A"});
            FAIL() << "text stored as a number";
        } catch (const db::Error& e) {
            EXPECT_TRUE(db::isBadValue(e)) << e.what();
            EXPECT_FALSE(e.message().contains('\n')) << e.what();
        }
    }
}

TEST(Database, RowsCutOffUnderACursorAreAnErrorNeverAShorterList) {
    auto d = openFakeOdbc(QStringLiteral("fake_link"));
    const QString sql = QStringLiteral("SELECT n FROM Numbers");
    // Reads the cursor on to the loss; the rows it handed over, counting from `rows`.
    auto readToTheLoss = [&](db::Cursor& c, int rows) {
        try {
            while (c.next())
                ++rows;
            ADD_FAILURE() << "the cursor ended after " << rows << " rows as if at the end";
        } catch (const db::Error& e) {
            expectLost(e);
        }
        return rows;
    };
    {
        SCOPED_TRACE("the cursor's own fetch");
        gLink = {5, 3, false, {}};
        db::Cursor c = d->cursor(sql);
        EXPECT_EQ(readToTheLoss(c, 0), 3);
    }
    {
        SCOPED_TRACE("another statement reads the open cursor's rows ahead");
        gLink = {5, 3, false, {}};
        db::Cursor c = d->cursor(sql);
        ASSERT_TRUE(c.next());
        try {
            d->value(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "the statement ran over a link that failed";
        } catch (const db::Error& e) {
            expectLost(e);
        }
        EXPECT_EQ(readToTheLoss(c, 1), 3) << "the rows read ahead are handed over first";
    }
    gLink = {5, -1, false, {}};
    EXPECT_EQ(d->value(QStringLiteral("SELECT 1")).toInt(), 1) << "the next step connects again";
    int rows = 0;
    for (db::Cursor c = d->cursor(sql); c.next();)
        ++rows;
    EXPECT_EQ(rows, 5);
}

// A fetch that fails is a lost connection, never the end of the rows: not at
// the first row either, where a look-up would read "not there" and a posting
// go on from it.
TEST(Database, AFirstFetchThatFailsIsALostConnectionNeverNoRow) {
    auto d = openFakeOdbc(QStringLiteral("fake_first"));
    const QString sql = QStringLiteral("SELECT n FROM Numbers");
    const std::pair<const char*, std::function<void()>> reads[] = {
        {"value", [&] { d->value(sql); }},
        {"query", [&] { d->query(sql); }},
        {"cursor", [&] { d->cursor(sql).next(); }},
    };
    for (const auto& [name, read] : reads) {
        SCOPED_TRACE(name);
        gLink = {5, 0, false, {}};
        try {
            read();
            ADD_FAILURE() << "a failed first fetch read as no row";
        } catch (const db::Error& e) {
            expectLost(e);
        }
        gLink = {5, -1, false, {}};
        EXPECT_EQ(d->value(sql).toInt(), 1) << "the next step connects again";
    }
}

// ODBC reaches servers that take no "BEGIN" (Oracle, SQL Server): the driver's
// own calls begin and end a transaction. Their savepoints share no syntax
// either, so an inner level takes none: one that fails undoes the whole.
TEST(Database, OdbcTransactionsRunThroughTheDriver) {
    auto d = openFakeOdbc(QStringLiteral("fake_transactions"));
    QStringList seen;
    db::setStatementObserver(*d, [&](const QString& sql, const db::Params&) { seen << sql; });
    const QString one = QStringLiteral("UPDATE Numbers SET n = 1"),
                  two = QStringLiteral("UPDATE Numbers SET n = 2");
    gLink = {};
    d->transact([&] {
        d->exec(one);
        d->transact([&] { d->exec(two); });
    });
    EXPECT_EQ(gLink.log, QStringList({"begin", one, two, "commit"}));
    EXPECT_EQ(seen, QStringList({"BEGIN", one, two, "COMMIT"})) << "the observer sees the steps all the same";

    gLink = {};
    EXPECT_THROW(d->transact([&] {
        d->exec(one);
        try {
            d->transact([&] {
                d->exec(two);
                throw std::runtime_error("refused");
            });
        } catch (const std::runtime_error&) {
        }
    }),
                 db::Error);
    EXPECT_EQ(gLink.log, QStringList({"begin", one, two, "rollback"}));
    EXPECT_FALSE(d->inTransaction());
    db::setStatementObserver(*d, {});
}

// The client library would connect again on its own under a transaction, and
// the rest of a posting would run on a new session: the option is left out.
TEST(Database, AMySqlConnectionNeverReconnectsOnItsOwn) {
    const struct {
        const char* options;
        const char* kept;
    } cases[] = {{"MYSQL_OPT_RECONNECT=1", ""},
                 {"CLIENT_COMPRESS;MYSQL_OPT_RECONNECT=TRUE;MYSQL_OPT_CONNECT_TIMEOUT=5",
                  "CLIENT_COMPRESS;MYSQL_OPT_CONNECT_TIMEOUT=5"},
                 {" mysql_opt_reconnect ", ""},
                 {"MYSQL_OPT_READ_TIMEOUT=30", "MYSQL_OPT_READ_TIMEOUT=30"}};
    for (const auto& c : cases)
        EXPECT_EQ(db::withoutReconnect(QString::fromLatin1(c.options)), QString::fromLatin1(c.kept))
            << c.options;
}

} // namespace

namespace {
std::unique_ptr<db::Database> secondConnection(const testsupport::SharedTestDb& shared, const char* name) {
    return db::Database::open(db::parseConnectionString(shared.connectionString()), {},
                              QString::fromLatin1(name));
}
} // namespace

TEST(Database, ARowAsReadIsComparedWithWhatAnotherClerkStoredMeanwhile) {
    testsupport::SharedTestDb shared(false);
    auto& a = shared.db();
    makeSample(a);
    auto b = secondConnection(shared, "row_as_read_b");
    const QDateTime stamp(QDate(2026, 3, 31), QTime(12, 0));
    const QString insert = QStringLiteral(
        "INSERT INTO Sample (Code, Secret, Amount, Qty, Stamp) VALUES ('K1', 'x', 10.5, 2.5, ?)");
    const QStringList read{"Secret", "Amount", "Qty", "Status", "Stamp", "Day"};
    using Now = db::RowAsRead::Now;
    struct Case {
        const char* what;
        QString change; // run by the other clerk; empty: none
        Now expected;
    } cases[] = {
        {"nothing changed", {}, Now::AsRead},
        {"the same values written again", "UPDATE Sample SET Qty = 2.5, Amount = 10.5", Now::AsRead},
        {"a text's case", "UPDATE Sample SET Secret = 'X'", Now::Changed},
        {"an amount", "UPDATE Sample SET Amount = 10.51", Now::Changed},
        {"a quantity", "UPDATE Sample SET Qty = 2.4", Now::Changed},
        {"a counter", "UPDATE Sample SET Status = 1", Now::Changed},
        {"a NULL filled", "UPDATE Sample SET Day = Stamp", Now::Changed},
        {"a value emptied", "UPDATE Sample SET Stamp = NULL", Now::Changed},
        {"the row removed", "DELETE FROM Sample", Now::Removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a.exec("DELETE FROM Sample");
        a.exec(insert, {stamp});
        // The key as the clerk typed it: codes compare without regard to case.
        const auto row = db::RowAsRead::read(a, "Sample", {"Code"}, {"k1"}, read);
        ASSERT_TRUE(row.exists());
        EXPECT_EQ(row.value("amount").toDouble(), 10.5);
        if (!c.change.isEmpty()) b->exec(c.change);
        a.transact([&] { EXPECT_EQ(row.compare(a), c.expected); });
        if (c.expected == Now::AsRead)
            EXPECT_NO_THROW(row.requireAsRead(a));
        else
            try {
                row.requireAsRead(a);
                ADD_FAILURE() << "no refusal";
            } catch (const db::RowChangedMeanwhile& e) {
                EXPECT_EQ(e.removed(), c.expected == Now::Removed);
                EXPECT_EQ(e.table(), "Sample");
            }
        EXPECT_EQ(row.reread(a).exists(), c.expected != Now::Removed);
    }

    // A row read as missing must still be missing: one made meanwhile is a change.
    a.exec("DELETE FROM Sample");
    const auto none = db::RowAsRead::read(a, "Sample", {"Code"}, {"K1"}, read);
    EXPECT_FALSE(none.exists());
    EXPECT_EQ(none.compare(a), Now::AsRead);
    b->exec(insert, {stamp});
    EXPECT_EQ(none.compare(a), Now::Changed);
}

// Another user's posting holds a row (on SQLite the writer's lock) and keeps it:
// a posting that needs it waits the connection's time for a lock, then ends with
// the clerk's message, runs no second time, keeps nothing of what it wrote
// before the wait, and goes through once the row is free.
TEST(Database, AWaitOnWhatAnotherUserHoldsEndsWithTheMessageAndNothingSaved) {
    testsupport::SharedTestDb shared(false);
    auto& holder = shared.db();
    makeSample(holder);
    holder.exec("INSERT INTO Sample (Code, Secret) VALUES ('K1', 'x')");
    auto b = secondConnection(shared, "lock_wait_b");
    EXPECT_EQ(b->lockWait(), b->isSQLite() ? db::Database::kFileLockWaitMs : db::Database::kRowLockWaitMs);
    b->setLockWait(300);
    int runs = 0; // how far the posting got
    const auto posting = [&] {
        b->transact([&] {
            ++runs;
            b->exec("INSERT INTO Logged (Note) VALUES ('by b')");
            b->exec("UPDATE Sample SET Secret = 'y' WHERE Code = ?", {"K1"});
        });
    };
    for (const bool commits : {false, true}) {
        SCOPED_TRACE(commits ? "the holder commits" : "the holder rolls back");
        runs = 0;
        {
            db::Transaction hold(holder);
            holder.query(holder.isPostgreSQL() ? "SELECT Code FROM Sample WHERE Code = 'K1' FOR UPDATE"
                                               : "SELECT Code FROM Sample WHERE Code = 'K1'");
            try {
                posting();
                ADD_FAILURE() << "saved while the row was held";
            } catch (const db::Error& e) {
                EXPECT_EQ(e.kind(), db::Error::Kind::LockTimeout) << e.message().toStdString();
                EXPECT_FALSE(e.isRetryable());
                EXPECT_EQ(e.message(), db::heldMessage());
                EXPECT_EQ(db::clerkMessage(e, "The product has not been saved."), db::heldMessage());
                EXPECT_EQ(db::clerkMessage(e, "The product has not been saved.", "product K1"),
                          "Another user is saving product K1 now: nothing was saved. Try again in a moment.");
            }
            EXPECT_EQ(b->retries(), 0) << "not waited for a second time";
            EXPECT_LE(runs, 1); // SQLite waits at the posting's BEGIN
            EXPECT_FALSE(b->inTransaction());
            if (commits) hold.commit();
        }
        EXPECT_EQ(holder.value("SELECT count(*) FROM Logged").toInt(), 0) << "nothing of b's";
        EXPECT_EQ(holder.value("SELECT Secret FROM Sample").toString(), "x");
        // Free now: the same posting goes through.
        posting();
        EXPECT_EQ(holder.value("SELECT Secret FROM Sample").toString(), "y");
        holder.exec("UPDATE Sample SET Secret = 'x'");
        holder.exec("DELETE FROM Logged");
    }
    // Any other failure keeps the window's words.
    EXPECT_EQ(db::clerkMessage(db::Error(db::Error::Kind::Busy, "deadlock"), "Not saved.", "product K1"),
              "Not saved.");
}
