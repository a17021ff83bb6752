// The look-up dialog's filter boxes: whatever is typed becomes one bound LIKE
// pattern, never part of the SQL (the empty text asks for a value), and a row
// holding exactly the typed text is found by it. Input: one byte choosing the request and the box, then the text.
#include "FuzzTarget.h"
#include "db/Database.h"
#include "lookup/RequestCodes.h"

#include <QCoreApplication>

namespace {

db::Database& database() {
    static std::unique_ptr<db::Database> d = [] {
        db::ConnectionSpec spec;
        spec.dataSource = QStringLiteral(":memory:");
        auto db = db::Database::open(spec, {}, QStringLiteral("fuzz_lookup"));
        db->execScript(QStringLiteral("CREATE TABLE Customer (KD_Cust TEXT COLLATE NOCASE, Perusahaan TEXT "
                                      "COLLATE NOCASE, Status INTEGER)"));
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
    if (size == 0) return 0;
    const auto& codes = lookup::requestCodes();
    // Bit 0: the box; bit 1: no request; the rest: which request.
    const lookup::RequestCode* r = data[0] & 2 ? nullptr : &codes[size_t(data[0] >> 2) % codes.size()];
    const lookup::Filter filter = data[0] & 1 ? lookup::Filter::Code : lookup::Filter::Description;
    const QString text = fuzz::text(data + 1, size - 1);
    const QString table = QStringLiteral("Customer");
    const QString fields = QStringLiteral("KD_Cust,Perusahaan");
    const QStringList columns{QStringLiteral("KD_Cust"), QStringLiteral("Perusahaan"),
                              QStringLiteral("Status")};

    const lookup::ListQuery q = lookup::listQuery(r, table, fields, filter, text, columns);
    if (text.contains(QChar(0))) {
        // No stored code holds a NUL: such a text matches nothing, with nothing bound.
        FUZZ_CHECK(q.valid && q.params.empty() && q.sql.contains(QStringLiteral("1 = 0")), text);
        return 0;
    }
    if (text.isEmpty()) {
        // The empty text asks for a value, with nothing bound.
        FUZZ_CHECK(q.valid && q.params.empty() && q.sql.contains(QStringLiteral(" IS NOT NULL")), q.sql);
    } else {
        const lookup::ListQuery other = lookup::listQuery(r, table, fields, filter, QStringLiteral("x"), columns);
        FUZZ_CHECK(q.valid && q.sql == other.sql, text + QStringLiteral("\n  SQL: ") + q.sql);
        FUZZ_CHECK(q.params.size() == 1 &&
                       q.params[0].toString() == QLatin1Char('%') + db::likeEscape(text) + QLatin1Char('%'),
                   text);
    }
    if (r) return 0; // the requests' own conditions name tables of the whole program

    // The statement runs, and finds the row that holds the text.
    db::Database& db = database();
    db.exec(QStringLiteral("DELETE FROM Customer"));
    db.exec(
        QStringLiteral("INSERT INTO Customer VALUES (?, ?, 1)"),
        {QStringLiteral("x") + text + QStringLiteral("y"), QStringLiteral("p") + text + QStringLiteral("q")});
    db.exec(QStringLiteral("INSERT INTO Customer VALUES ('zz-none', 'zz-none', 1)"));
    const db::Result rows = db.query(q.sql, q.params);
    FUZZ_CHECK(rows.size() >= 1, text + QStringLiteral("\n  SQL: ") + q.sql);
    const QString hit = rows.at(0, 0).toString();
    FUZZ_CHECK(rows.size() == 2 || hit == QStringLiteral("x") + text + QStringLiteral("y"), text);
    return 0;
}
