// Sales order numbers over whatever the order table already holds (typed by
// hand, imported, left by older versions). Input: the division level on the
// first line, then one stored order number a line. The number a save takes is
// the day's series written out, not one already stored, and above every
// stored number of the day; when the day's numbers are used up the save is
// refused with a message.
#include "FuzzTarget.h"
#include "db/Database.h"
#include "db/Error.h"
#include "sales/SalesNumbers.h"
#include "util/DateKeys.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

db::Database& database() {
    static std::unique_ptr<db::Database> d = [] {
        db::ConnectionSpec spec;
        spec.dataSource = QStringLiteral(":memory:");
        auto db = db::Database::open(spec, {}, QStringLiteral("fuzz_orders"));
        db->execScript(QStringLiteral(
            "CREATE TABLE SOrder (OrderID TEXT COLLATE NOCASE NOT NULL CHECK (length(OrderID) <= 30));"
            "CREATE UNIQUE INDEX SOrder_OrderID ON SOrder (OrderID)"));
        return db;
    }();
    return *d;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines = fuzz::text(data, size).split(QLatin1Char('\n'));
    if (lines.size() > 300) return 0;
    const QString level = lines.front();
    const QDate day(2026, 1, 15);
    db::Database& db = database();
    db.exec(QStringLiteral("DELETE FROM SOrder"));
    // A stored number never holds a NUL: the database layer refuses such a text.
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines[i].size() <= 30 && !lines[i].contains(QChar(0)))
            db.exec(QStringLiteral("INSERT OR IGNORE INTO SOrder VALUES (?)"), {lines[i]});

    const QString series = sales::salesOrderPrefix(level) + util::yymmdd(day) + QLatin1Char('-');
    FUZZ_CHECK(series == QStringLiteral("SO/260115-") || series == QStringLiteral("EXP/260115-"), level);
    // The stored numbers of the day as the series writes them: three digits.
    const QRegularExpression ours(QLatin1Char('^') + QRegularExpression::escape(series) +
                                      QStringLiteral("([0-9]{3})$"),
                                  QRegularExpression::CaseInsensitiveOption);
    int highest = 0;
    for (const QVariant& v : db.query(QStringLiteral("SELECT OrderID FROM SOrder")).cells) {
        const auto m = ours.match(v.toString());
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    const QString where = lines.join(QStringLiteral(" | "));
    const QString proposed = sales::proposedSalesOrderNumber(db, level, day);
    db::Transaction t(db);
    QString number;
    try {
        number = sales::nextSalesOrderNumber(db, level, day);
    } catch (const db::Error& e) {
        FUZZ_CHECK(highest == 999 && e.message().contains(QStringLiteral("used up")),
                   where + QStringLiteral("\n  ") + e.message());
        return 0;
    }
    FUZZ_CHECK(ours.match(number).hasMatch(), where + QStringLiteral("\n  number: ") + number);
    FUZZ_CHECK(ours.match(number).captured(1).toInt() > highest,
               where + QStringLiteral("\n  number: ") + number);
    FUZZ_CHECK(!db.value(QStringLiteral("SELECT 1 FROM SOrder WHERE OrderID = ?"), {number}).isValid(),
               where + QStringLiteral("\n  number: ") + number);
    FUZZ_CHECK(proposed == number, where + QStringLiteral("\n  proposed: ") + proposed);
    return 0;
}
