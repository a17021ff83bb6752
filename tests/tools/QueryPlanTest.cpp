// How the engine plans the statements of a generated year: every statement the
// generator's postings ran (order saves, work efforts, the stage gate, D.O,
// invoices, purchasing, next numbers), and the lists the windows open, asked of
// the planner on the data it left. None may read a large table whole where an
// index can serve. PostgreSQL plans with sequential scans priced out
// (enable_seqscan off), so a "Seq Scan" left is a table no index can serve;
// SQLite's "SCAN" without an index, or an index it builds for one statement,
// says the same.
#include "Generator.h"
#include "TestDb.h"
#include "db/StatementObserver.h"
#include "delivery/DeliveryOrders.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"
#include "invoicing/SalesInvoices.h"
#include "lookup/RequestCodes.h"
#include "production/DivisionReport.h"
#include "production/StageRules.h"
#include "sales/OrderQueries.h"
#include "sales/SalesNumbers.h"

#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

using testsupport::TestDb;

namespace {

// A table counts as large when the sample gives it this many rows: these are the
// tables that grow with the years of work.
constexpr int kLargeRows = 50;

// Scans that read what they must: lists of every open line or every row of a
// period have nothing narrower to start from. Each entry: the table, and a
// piece of the statement that names the read.
struct Allowed {
    const char* table;
    const char* statement;
};
const Allowed kAllowed[] = {
    // The generator's one pass over every dyeing stage of its data, and over the lots not dyed yet.
    {"weforreportdiv", "WHERE r.WorkEffortID LIKE 'A%' ORDER BY r.TglMasuk"},
    {"sworkeffort", "WHERE a.WorkEffortID LIKE 'A%' AND COALESCE(a.Finish, 0) = 0"},
};

bool allowed(const QString& table, const QString& sql) {
    for (const auto& a : kAllowed)
        if (*a.table && table.compare(QLatin1String(a.table), Qt::CaseInsensitive) == 0 &&
            sql.contains(QLatin1String(a.statement), Qt::CaseInsensitive))
            return true;
    return false;
}

// Statements worth planning: reads and changes of rows, not the engine's own tables.
bool plannable(const QString& sql) {
    static const QRegularExpression kinds(
        QStringLiteral("^\\s*(SELECT|UPDATE|DELETE|WITH|INSERT\\s+INTO\\s+\\w+"
                       "\\s*(\\([^)]*\\))?\\s*SELECT)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression own(QStringLiteral("sqlite_master|information_schema|pg_|current_schema|"
                                                       "last_insert_rowid"),
                                        QRegularExpression::CaseInsensitiveOption);
    // "WHERE 1 = 0" asks for the columns only, and a LIMIT without an order stops at its
    // first rows: they read nothing more, whatever the plan says.
    const bool few = sql.contains(QLatin1String(" LIMIT ")) && !sql.contains(QLatin1String("ORDER BY"));
    return kinds.match(sql).hasMatch() && !own.match(sql).hasMatch() && !few &&
           !sql.contains(QLatin1String("WHERE 1 = 0")) &&
           sql.contains(QLatin1String(" FROM "), Qt::CaseInsensitive);
}

// A bound value written as a PostgreSQL literal: EXPLAIN takes no parameters.
QString literal(const QVariant& raw) {
    const QVariant v = db::toDbValue(raw, db::Engine::PostgreSQL);
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
               QLatin1Char('\'');
    case QMetaType::QDate:
        return QLatin1Char('\'') + v.toDate().toString(Qt::ISODate) + QLatin1Char('\'');
    default: {
        QString s = v.toString();
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}

QString withLiterals(const QString& sql, const db::Params& p) {
    QString out;
    size_t next = 0;
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (c == QLatin1Char('?') && !quoted && next < p.size())
            out += literal(p[next++]);
        else
            out += c;
    }
    return out;
}

// The table an SQLite plan line's name stands for (itself, or the table it aliases).
QString tableOf(const QString& name, const QString& sql, const std::set<QString>& tables) {
    if (tables.count(name.toLower())) return name.toLower();
    const QRegularExpression alias(QStringLiteral("\\b(\\w+)\\s+(?:AS\\s+)?%1\\b").arg(name),
                                   QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString t = it.next().captured(1).toLower();
        if (tables.count(t)) return t;
    }
    return {};
}

class QueryPlans : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDb>();
        db::Database& d = db_->db();
        db::setStatementObserver(d, [](const QString& sql, const db::Params& p) {
            if (plannable(sql)) seen_.try_emplace(sql, p);
        });
        datagen::Options o;
        o.scale = 0.005;
        o.seed = 3;
        o.from = QDate(2025, 3, 1);
        o.to = QDate(2026, 2, 28);
        datagen::generate(d, o);
        db::setStatementObserver(d, {});
        readAsTheWindowsDo(d);

        const QString someTable = d.isPostgreSQL()
                                      ? QStringLiteral("SELECT table_name FROM "
                                                       "information_schema.tables WHERE "
                                                       "table_schema = current_schema() AND "
                                                       "table_type = 'BASE TABLE'")
                                      : QStringLiteral("SELECT name FROM sqlite_master WHERE type "
                                                       "= 'table'");
        const db::Result names = d.query(someTable);
        for (int i = 0; i < names.size(); ++i) {
            const QString t = names.at(i, 0).toString().toLower();
            tables_.insert(t);
            if (d.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toInt() >= kLargeRows)
                large_.insert(t);
        }
        if (d.isPostgreSQL()) d.execScript(QStringLiteral("ANALYZE"));
    }
    static void TearDownTestSuite() {
        db_.reset();
        seen_.clear();
    }

    // The look-ups, lists and loads a clerk opens on such data.
    static void readAsTheWindowsDo(db::Database& d) {
        using namespace sales;
        // What a read answers does not matter here, only the statements it runs.
        const auto tryRead = [](const auto& f) {
            try {
                (void)f();
            } catch (const std::exception&) {
            }
        };
        const QString po =
            d.value(QStringLiteral("SELECT PO FROM SOrder ORDER BY OrderID LIMIT 1")).toString();
        const QString order =
            d.value(QStringLiteral("SELECT OrderID FROM SOrder ORDER BY OrderID")).toString();
        const QString doNo = d.value(QStringLiteral("SELECT DeliverableID FROM SOrderDeliverable ORDER BY "
                                                    "DeliverableID DESC"))
                                 .toString();
        const QString invoice =
            d.value(QStringLiteral("SELECT NoFaktur FROM SalesInvoice ORDER BY NoFaktur DESC")).toString();
        const QString we =
            d.value(QStringLiteral("SELECT WorkEffortID FROM SWorkEffort WHERE PartOfWorkEffort "
                                   "IS NOT NULL ORDER BY WorkEffortID DESC"))
                .toString();
        db::setStatementObserver(d, [](const QString& sql, const db::Params& p) {
            if (plannable(sql)) seen_.try_emplace(sql, p);
        });
        tryRead([&] { return poStatusList(d, true, StatusList::Opening); });
        tryRead([&] { return poStatusList(d, false, StatusList::Opening); });
        tryRead([&] { return poStatusList(d, false, StatusList::ByPo, po); });
        tryRead([&] { return outstandingPoList(d, OutstandingList::Opening); });
        tryRead([&] { return outstandingPoList(d, OutstandingList::ByPo, po); });
        tryRead([&] { return outstandingPoList(d, OutstandingList::ByDate, {}, QDate(2025, 6, 1)); });
        tryRead([&] { return poPickList(d, PoList::Domestic); });
        tryRead([&] { return poPickList(d, PoList::ByPo, po); });
        tryRead([&] { return orderHeader(d, order); });
        tryRead([&] { return orderLines(d, LineLookup::ByNumber, order); });
        tryRead([&] { return orderLines(d, LineLookup::ByPoOnEnter, po); });
        tryRead([&] { return poInUse(d, po); });
        const auto q = lookup::listQuery(lookup::findRequest(114), QStringLiteral("SOrder"),
                                         QStringLiteral("OrderID,PO"), lookup::Filter::None, {},
                                         d.query(QStringLiteral("SELECT * FROM SOrder WHERE 1 = 0")).columns);
        tryRead([&] { return d.query(q.sql, q.params); });
        tryRead([&] { return delivery::linesForInvoice(d, doNo); });
        tryRead([&] { return delivery::isCancelled(d, doNo); });
        tryRead([&] { return delivery::proposedNumber(d); });
        tryRead([&] { return invoicing::loadInvoice(d, invoice); });
        tryRead([&] {
            return invoicing::proposedNumber(d, invoicing::InvoiceSeries::Standard, QDate(2026, 2, 1));
        });
        tryRead([&] { return production::loadStage(d, we); });
        tryRead([&] { return production::stageGate(d, we, QStringLiteral("3")); });
        db::setStatementObserver(d, {});
    }

    // The tables the plan reads whole, with the plan to show.
    static std::set<QString> scans(db::Database& d, const QString& sql, const db::Params& p, QString& plan) {
        std::set<QString> out;
        if (d.isPostgreSQL()) {
            // EXPLAIN cannot be prepared: a function of the session runs it.
            d.execScript(
                QStringLiteral("CREATE OR REPLACE FUNCTION pg_temp.query_plan(q text) RETURNS SETOF text "
                               "LANGUAGE plpgsql AS $$ BEGIN RETURN QUERY EXECUTE 'EXPLAIN ' || q; END $$"));
            const db::Result r =
                d.query(QStringLiteral("SELECT * FROM pg_temp.query_plan(?)"), {withLiterals(sql, p)});
            // A scan with nothing to seek reads the whole table, through an index or not; with a
            // LIMIT above it, reading in the index's order stops early.
            static const QRegularExpression node(QStringLiteral(
                "(Seq Scan|Index Scan|Index Only Scan)(?: Backward)?(?: using \\w+)? on (\\w+)"));
            bool limited = false;
            for (int i = 0; i < r.size(); ++i)
                limited = limited || r.at(i, 0).toString().trimmed().startsWith(QLatin1String("Limit"));
            for (int i = 0; i < r.size(); ++i) {
                const QString line = r.at(i, 0).toString();
                plan += line + QLatin1Char('\n');
                const auto m = node.match(line);
                if (!m.hasMatch()) continue;
                bool seeks = false;
                for (int k = i + 1; k < r.size() && !r.at(k, 0).toString().contains(QLatin1String("->")); ++k)
                    seeks = seeks || r.at(k, 0).toString().contains(QLatin1String("Index Cond"));
                if (m.captured(1) == QLatin1String("Seq Scan") || (!seeks && !limited))
                    out.insert(m.captured(2).toLower());
            }
            return out;
        }
        const db::Result r = d.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, p);
        // A SCAN reads the whole table (through an index only for its order); with a LIMIT it stops early.
        const QRegularExpression scan(sql.contains(QLatin1String(" LIMIT "))
                                          ? QStringLiteral("^SCAN (\\w+)\\b(?! USING (?:COVERING )?INDEX)")
                                          : QStringLiteral("^SCAN (\\w+)\\b"));
        static const QRegularExpression automatic(QStringLiteral("^SEARCH (\\w+)\\b USING AUTOMATIC"));
        const int detail = r.column(QStringLiteral("detail"));
        for (int i = 0; i < r.size(); ++i) {
            const QString line = r.at(i, detail).toString();
            plan += line + QLatin1Char('\n');
            for (const auto& re : {scan, automatic}) {
                const auto m = re.match(line);
                if (m.hasMatch()) {
                    const QString t = tableOf(m.captured(1), sql, tables_);
                    if (!t.isEmpty()) out.insert(t);
                }
            }
        }
        return out;
    }

    static std::unique_ptr<TestDb> db_;
    static std::map<QString, db::Params> seen_;
    static std::set<QString> tables_, large_;
};
std::unique_ptr<TestDb> QueryPlans::db_;
std::map<QString, db::Params> QueryPlans::seen_;
std::set<QString> QueryPlans::tables_, QueryPlans::large_;

TEST_F(QueryPlans, NoLargeTableIsReadWholeWhereAnIndexCanServe) {
    db::Database& d = db_->db();
    ASSERT_GT(seen_.size(), 100u) << "the postings and lists ran";
    ASSERT_TRUE(large_.count(QStringLiteral("sorderitem")));
    // On a sample this small the planner would hash whole tables where ten years of data make
    // it seek row by row: with only nested loops left, a table read whole has no index to seek.
    if (d.isPostgreSQL())
        d.execScript(QStringLiteral("SET enable_seqscan = off;\nSET enable_hashjoin = off;\nSET "
                                    "enable_mergejoin = off"));
    int planned = 0;
    for (const auto& [sql, p] : seen_) {
        QString plan;
        std::set<QString> read;
        try {
            read = scans(d, sql, p, plan);
        } catch (const db::Error& e) {
            ADD_FAILURE() << "cannot plan: " << e.message().toStdString() << "\n" << sql.toStdString();
            continue;
        }
        ++planned;
        for (const QString& t : read)
            if (large_.count(t) && !allowed(t, sql))
                ADD_FAILURE() << t.toStdString() << " read whole by\n  " << sql.toStdString() << "\n"
                              << plan.toStdString();
    }
    if (d.isPostgreSQL())
        d.execScript(QStringLiteral("RESET enable_seqscan;\nRESET enable_hashjoin;\nRESET enable_mergejoin"));
    std::printf("%d statements planned\n", planned);
}

// The export shipping list holds every user's rows, told apart by the run's key.
// A look-up of one row (the ready posting's by its line, F3, F4 and F5's by the
// row's number) seeks that row by its whole key; a look-up of the run's rows
// seeks the run. None reads the run's list, or everybody's, to find one row.
TEST_F(QueryPlans, ShippingListLookUpsSeekByTheirWholeKey) {
    db::Database& d = db_->db();
    const QString run = QStringLiteral("plan-run");
    const QDate day(2026, 2, 27);
    db::Transaction keep(d); // rolled back: the other checks plan on the generated data as it was
    const db::Result open = d.query(QStringLiteral(
        "SELECT OrderItemSeqID, ProductID FROM SOrderItemEXP WHERE Status = 0 ORDER BY OrderItemSeqID"));
    ASSERT_FALSE(open.empty()) << "the sample has open export lines";
    const qint64 seq = open.at(0, 0).toLongLong();
    const QString product = open.at(0, 1).toString();
    // Stock free for export, so the line is listed, and a receipt to make it ready from.
    d.exec(QStringLiteral("UPDATE SProduct SET QuantityTMP = 1000000 WHERE ProductID = ?"), {product});
    production::DivisionReportRow receipt;
    receipt.workEffortId = QStringLiteral("D99999");
    receipt.tglMasuk = QDateTime(day, QTime(8, 0));
    receipt.qty = 1;
    receipt.productId = product;
    const qint64 receiptId = production::DivisionReport::add(d, receipt);

    std::map<QString, db::Params> lookups;
    bool recording = true;
    struct Unobserve {
        db::Database& d;
        ~Unobserve() { db::setStatementObserver(d, {}); }
    } unobserve{d};
    db::setStatementObserver(d, [&](const QString& sql, const db::Params& p) {
        if (recording && plannable(sql) &&
            (sql.contains(QLatin1String("FROM ShippTMPEXP")) ||
             sql.startsWith(QLatin1String("UPDATE ShippTMPEXP"))))
            lookups.try_emplace(sql, p);
    });
    const int listed = exporting::fillExportShippingList(d, run, day);
    (void)exporting::exportShippingRows(d, run, day);
    exporting::makeReady(d, run, {seq, receiptId, 1, QStringLiteral("ZQ26-02-01")});
    recording = false;
    const qint64 no =
        d.value(QStringLiteral("SELECT MIN(NO) FROM ShippTMPEXP WHERE RunKey = ?"), {run}).toLongLong();
    recording = true;
    exporting::hideExportShippingRow(d, run, no);
    exporting::overrideExportShippingStock(d, run, no, 5);
    exporting::overrideExportShippingStock(d, run, no, 0);
    const bool moved = bool(exporting::moveExportDueDate(d, run, no, day.addDays(7)));
    db::setStatementObserver(d, {});
    ASSERT_GT(listed, 0);
    EXPECT_TRUE(moved);
    for (int i = 0; i < 200; ++i) // other runs' lists beside this one's
        d.exec(QStringLiteral("INSERT INTO ShippTMPEXP (OrderItemSeqID, RunKey) VALUES (?, ?)"),
               {QString::number(seq), QStringLiteral("other-%1").arg(i % 20)});
    const bool pg = d.isPostgreSQL();
    if (pg) d.execScript(QStringLiteral("ANALYZE ShippTMPEXP;\nSET enable_seqscan = off"));

    static const QRegularExpression keyed(QStringLiteral("\\b(RunKey|OrderItemSeqID|NO) = \\?"));
    bool byLine = false;
    for (const auto& [sql, p] : lookups) {
        // The columns the statement names its rows by; a row's number alone is the whole key.
        std::set<QString> key;
        for (auto it = keyed.globalMatch(sql); it.hasNext();)
            key.insert(it.next().captured(1));
        ASSERT_FALSE(key.empty()) << sql.toStdString();
        if (key.count(QStringLiteral("NO"))) key = {QStringLiteral("NO")};
        byLine = byLine || key.count(QStringLiteral("OrderItemSeqID"));
        QString plan;
        (void)scans(d, sql, p, plan);
        // What the engine seeks the list with.
        QString seek;
        const QStringList lines = plan.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (!pg) {
                if (lines[i].startsWith(QLatin1String("SEARCH ShippTMPEXP")) ||
                    lines[i].startsWith(QLatin1String("SEARCH s ")))
                    seek += lines[i];
                continue;
            }
            // The list's own node, or the index scan under its bitmap heap scan.
            if (!lines[i].contains(QLatin1String(" on shipptmpexp")) &&
                !lines[i].contains(QLatin1String(" on ix_shipptmpexp")))
                continue;
            for (int k = i + 1; k < lines.size() && !lines[k].contains(QLatin1String("->")); ++k)
                if (lines[k].contains(QLatin1String("Index Cond"))) seek += lines[k];
        }
        for (const QString& column : key) {
            const QString wanted =
                pg ? QStringLiteral("\\b%1 = ").arg(column.toLower())
                   : (column == QLatin1String("NO") ? QStringLiteral("\\(rowid=\\?\\)") : column + "=\\?");
            EXPECT_TRUE(QRegularExpression(wanted).match(seek).hasMatch())
                << "the list is not sought by " << column.toStdString() << " in\n  " << sql.toStdString()
                << "\n"
                << plan.toStdString();
        }
    }
    EXPECT_TRUE(byLine) << "the ready posting looked its line up on the list";
    if (pg) d.execScript(QStringLiteral("RESET enable_seqscan"));
}

// The next number of a series is read from an index of its prefix, never by
// reading the numbers: what makes a posting's wait for its series' lock short.
TEST_F(QueryPlans, NextNumbersComeFromAnIndex) {
    db::Database& d = db_->db();
    std::vector<std::pair<QString, db::Params>> lookups;
    db::setStatementObserver(d, [&](const QString& sql, const db::Params& p) {
        if (sql.contains(QLatin1String("ORDER BY")) && sql.contains(QLatin1String("LIMIT 50")))
            lookups.emplace_back(sql, p);
    });
    delivery::proposedNumber(d, delivery::DeliveryOrderSeries::Warehouse);
    delivery::proposedNumber(d, delivery::DeliveryOrderSeries::Invoicing);
    invoicing::proposedNumber(d, invoicing::InvoiceSeries::Standard, QDate(2026, 2, 1));
    invoicing::proposedNumber(d, invoicing::InvoiceSeries::Simplified, QDate(2026, 2, 1));
    sales::proposedSalesOrderNumber(d, QStringLiteral("6"), QDate(2026, 2, 2));
    db::setStatementObserver(d, {});
    ASSERT_EQ(lookups.size(), 5u);
    // With reading and sorting the numbers priced out, the plan must still start at the index's end.
    for (const auto& [sql, p] : lookups) {
        const bool pg = d.isPostgreSQL();
        if (pg) d.execScript(QStringLiteral("SET enable_seqscan = off;\nSET enable_sort = off"));
        QString plan;
        const auto read = scans(d, sql, p, plan);
        if (pg) d.execScript(QStringLiteral("RESET enable_seqscan;\nRESET enable_sort"));
        EXPECT_TRUE(read.empty()) << sql.toStdString() << "\n" << plan.toStdString();
        if (pg) {
            EXPECT_TRUE(plan.contains(QLatin1String("Index Cond"))) << "a seek to the prefix\n"
                                                                    << plan.toStdString();
        }
        EXPECT_FALSE(plan.contains(QLatin1String(pg ? "Sort" : "TEMP B-TREE")))
            << "the highest number is the index's last\n"
            << plan.toStdString();
    }
}

} // namespace
