// A day in a selection is the whole day: whatever selects "on or before" a day
// or "from ... to" a range of days selects a row stamped at noon of the last
// day, as it does one stamped at its midnight, and leaves out a row of the day
// after, on every engine.
//
// Templates are checked all at once on a generated year with every date moved
// to noon of one day: each template's date fields under every form a selection
// formula compares a date with, and each date column its own SQL (or a view it
// reads) selects by, moved to midnight. The windows' own queries are a table of
// cases, one a query; a scan of the sources finds every comparison of a date
// column in their SQL, and fails on one that no case covers.
#include "AppTest.h"
#include "Generator.h"
#include "TestDb.h"
#include "delivery/DeliveryLists.h"
#include "delivery/DeliveryReturns.h"
#include "delivery/ShippingList.h"
#include "dyeinginspection/MaterialRequests.h"
#include "exchange/Customs.h"
#include "exchange/InvoiceCsv.h"
#include "exchange/MySqlTransfer.h"
#include "exchange/OutsideTables.h"
#include "export/ExportShipping.h"
#include "inventory/StockReports.h"
#include "invoicing/TargetControl.h"
#include "invoicing/WorkEffortStartRepair.h"
#include "labels/LabelDatabase.h"
#include "mainwindow/FrmMain.h"
#include "planning/LotCards.h"
#include "purchasing/PurchaseOrders.h"
#include "reports/Charts.h"
#include "reports/MonitorModes.h"
#include "reports/ReportQuery.h"
#include "reports/ReportTemplate.h"
#include "reports/Snapshots.h"
#include "sales/OrderQueries.h"
#include "sales/TmpDb.h"
#include "util/DateKeys.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <map>
#include <set>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);
// The last day of the generated year, of its last month, and of the range of each check.
const QDate kLast(2013, 12, 31);

// Every date and date-and-time column of the schema, by table.
const std::map<QString, QStringList>& dateColumns() {
    static const std::map<QString, QStringList> all = [] {
        std::map<QString, QStringList> m;
        for (const db::TableDef& t : testsupport::fullSchema().tables())
            for (const db::Column& c : t.columns)
                if (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime) m[t.name] << c.name;
        return m;
    }();
    return all;
}

// The names of the date columns of every database the program reads: the main
// one, the label database and the outside databases, in lower case.
const std::set<QString>& dateNames() {
    static const std::set<QString> names = [] {
        db::SchemaRegistry outside;
        exchange::registerMySqlTransferTables(outside);
        exchange::registerOrderDatabaseTables(outside);
        std::set<QString> s;
        for (const db::SchemaRegistry* r : {&testsupport::fullSchema(), &labels::LabelDatabase::schema(),
                                            static_cast<const db::SchemaRegistry*>(&outside)})
            for (const db::TableDef& t : r->tables())
                for (const db::Column& c : t.columns)
                    if (c.type == db::ColumnType::Date || c.type == db::ColumnType::DateTime)
                        s.insert(c.name.toLower());
        return s;
    }();
    return names;
}

bool isDateName(const QString& column) {
    return dateNames().count(column.section(QLatin1Char('.'), -1).toLower()) > 0;
}

// A date set to `at` where the row has one.
QString stamped(const QString& column) {
    return QStringLiteral("%1 = CASE WHEN %1 IS NULL THEN %1 ELSE ? END").arg(column);
}

// Stamps the dates of every table (or only the columns named `only`) with `at`.
void stampDates(db::Database& db, const QDateTime& at, const QString& only = {}) {
    for (const auto& [table, columns] : dateColumns()) {
        QStringList set;
        db::Params params;
        for (const QString& c : columns)
            if (only.isEmpty() || c.compare(only, Qt::CaseInsensitive) == 0) {
                set << stamped(c);
                params.push_back(at);
            }
        if (!set.isEmpty())
            db.exec(QStringLiteral("UPDATE %1 SET %2").arg(table, set.join(QStringLiteral(", "))), params);
    }
}

// The same for a side database (labels, the report scratch file): the date
// columns of the tables the SQL reads, found by their names.
void stampSideDates(db::Database& db, const QString& sql, const QDateTime& at, const QString& only = {}) {
    static const QRegularExpression table(QStringLiteral("\\b(?:FROM|JOIN)\\s+(\\w+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto m = table.globalMatch(sql); m.hasNext();) {
        const QString t = m.next().captured(1);
        QStringList columns;
        try {
            columns = db.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(t)).columns;
        } catch (const db::Error&) {
            continue; // a name of the statement's own (WITH ...)
        }
        for (const QString& c : columns)
            if (isDateName(c) && (only.isEmpty() || c.compare(only, Qt::CaseInsensitive) == 0))
                db.exec(QStringLiteral("UPDATE %1 SET %2").arg(t, stamped(c)), {at});
    }
}

QDateTime noon(const QDate& d) {
    return QDateTime(d, QTime(12, 0));
}

// The date columns a statement selects its rows by: those named in its WHERE,
// ON and HAVING clauses.
std::set<QString> selectingDates(const QString& sql) {
    static const QRegularExpression clause(
        QStringLiteral(
            "\\b(?:WHERE|ON|HAVING)\\b(.*?)(?=\\b(?:SELECT|FROM|JOIN|GROUP|ORDER|UNION|LIMIT)\\b|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(QStringLiteral("\\b\\w+\\b"));
    std::set<QString> out;
    for (auto c = clause.globalMatch(sql); c.hasNext();) {
        const QString text = c.next().captured(1);
        for (auto w = word.globalMatch(text); w.hasNext();) {
            const QString name = w.next().captured(0);
            if (isDateName(name)) out.insert(name.toLower());
        }
    }
    return out;
}

// A condition that compares with the clock: no stamped day can tell whether it takes whole days.
bool readsTheClock(const QString& sql) {
    static const QRegularExpression clock(
        QStringLiteral("CURRENT_DATE|CURRENT_TIMESTAMP|LOCALTIMESTAMP|\\bnow\\s*\\(|'now'"),
        QRegularExpression::CaseInsensitiveOption);
    return clock.match(sql).hasMatch();
}

// How selection formulas compare a date field (%F) with a day; every row's
// field stands at noon of %D. %P is the day before, %N the day after, %W a week after.
struct FormulaForm {
    const char* text;
    bool selects;
};
const FormulaForm kForms[] = {
    {"%F In %D To %D", true}, {"%F In %P To %P", false}, {"%F In %N To %N", false}, {"%F <= %D", true},
    {"%F = %D", true},        {"%F >= %D", true},        {"%F < %D", false},        {"%F > %D", false},
    {"%F <> %D", false},      {"%W - %F > 6", true},     {"%W - %F > 7", false},
};

QString formulaOf(const FormulaForm& f, const QString& field, const QDate& d) {
    return QString::fromLatin1(f.text)
        .replace(QStringLiteral("%F"), field)
        .replace(QStringLiteral("%D"), util::formulaDate(d))
        .replace(QStringLiteral("%P"), util::formulaDate(d.addDays(-1)))
        .replace(QStringLiteral("%N"), util::formulaDate(d.addDays(1)))
        .replace(QStringLiteral("%W"), util::formulaDate(d.addDays(7)));
}

// ---------------------------------------------------------------- the windows' queries

// What a case works with.
struct Env {
    db::Database& db;
    QString run;
    std::function<void(const QDateTime&)> setNow;
    core::FrmMain* main = nullptr;
};

// One query of a window (or of the rule behind it) that selects by days. The
// rows of `table` are stamped with one moment in `column`; `selected` runs the
// query with `kLast` as the last day of its range and tells how much it
// selected (rows, or a sum it shows). `outside`: it selects what lies outside
// the range.
struct WindowQuery {
    const char* name;
    std::vector<const char*> sites; // the comparisons it runs, as the scan names them
    const char* table;
    const char* column;
    std::function<double(Env&)> selected;
    std::function<void(Env&)> prepare = {};
    bool outside = false;
};

double rows(const db::Result& r) {
    return r.size();
}

double chartSum(const reports::ChartData& c) {
    double s = 0;
    for (const auto& series : c.series)
        for (double v : series.values)
            s += v;
    return s;
}

const std::vector<WindowQuery>& windowQueries() {
    static const std::vector<WindowQuery> all = {
        {"print (dye) marks the day's material requests printed",
         {"src/core/mainwindow/MainCommands.cpp: Tanggal >= ?",
          "src/core/mainwindow/MainCommands.cpp: Tanggal < ?"},
         "DyeingMaterial",
         "Tanggal",
         [](Env& e) {
             e.setNow(QDateTime(kLast, QTime(10, 30)));
             QAction* print = e.main->toolbarEntry(QStringLiteral("PrMtr"));
             print->setVisible(true);
             print->trigger();
             return e.db.value(QStringLiteral("SELECT COUNT(*) FROM DyeingMaterial WHERE Status = 1"))
                 .toDouble();
         },
         [](Env& e) { e.db.exec(QStringLiteral("UPDATE DyeingMaterial SET Status = 0")); }},
        {"material requests of a day marked printed",
         {"src/dyeinginspection/MaterialRequests.cpp: Tanggal >= ?",
          "src/dyeinginspection/MaterialRequests.cpp: Tanggal < ?"},
         "DyeingMaterial",
         "Tanggal",
         [](Env& e) { return double(dyeing::markDayPrinted(e.db, kLast)); },
         [](Env& e) { e.db.exec(QStringLiteral("UPDATE DyeingMaterial SET Status = 0")); }},
        {"D.O lines of a period",
         {"src/delivery/DeliveryLists.cpp: d.TglCetak >= ?",
          "src/delivery/DeliveryLists.cpp: d.TglCetak < ?"},
         "SOrderDeliveryDetail",
         "TglCetak",
         [](Env& e) { return rows(delivery::dateRangeList(e.db, {}, {}, kLast, kLast, 1000000)); }},
        {"signed D.O of a period",
         {"src/delivery/DeliveryReturns.cpp: h.DeliveryDate >= ?",
          "src/delivery/DeliveryReturns.cpp: h.DeliveryDate < ?"},
         "SOrderDeliverable",
         "DeliveryDate",
         [](Env& e) {
             delivery::ReturnSearch s;
             s.kind = delivery::ReturnSearch::Kind::Dates;
             s.from = s.to = kLast;
             return rows(delivery::returnList(e.db, s));
         }},
        {"shipping list: lines due on or before the list's date",
         {"src/delivery/ShippingList.cpp: s.EstDeliveryDate < ?"},
         "ShippTMP",
         "EstDeliveryDate",
         [](Env& e) { return rows(delivery::shippingListRows(e.db, e.run, kLast)); }},
        {"export shipping list: lines due by the day after the list's date",
         {"src/export/ExportShipping.cpp: s.EstDeliveryDate < ?"},
         "ShippTMPEXP",
         "EstDeliveryDate",
         [](Env& e) { return rows(exporting::exportShippingRows(e.db, e.run, kLast.addDays(-1))); }},
        {"tax code: D.O lines of a period",
         {"src/exchange/Customs.cpp: D.TglCetak >= ?", "src/exchange/Customs.cpp: D.TglCetak < ?"},
         "SOrderDeliveryDetail",
         "TglCetak",
         [](Env& e) { return double(exchange::planTaxCode(e.db, kLast, kLast).lines); }},
        {"tax code: invoices whose D.O date lies outside the period",
         {"src/exchange/Customs.cpp: I.TglSrtJln < ?", "src/exchange/Customs.cpp: I.TglSrtJln >= ?"},
         "SalesInvoice",
         "TglSrtJln",
         [](Env& e) { return double(exchange::planTaxCode(e.db, kLast, kLast).invoices.size()); },
         [](Env& e) { stampDates(e.db, noon(kLast), QStringLiteral("TglCetak")); },
         true},
        {"invoice CSV of a period",
         {"src/exchange/InvoiceCsv.cpp: I.TglFaktur >= ?", "src/exchange/InvoiceCsv.cpp: I.TglFaktur < ?"},
         "SalesInvoice",
         "TglFaktur",
         [](Env& e) { return double(exchange::loadCsvInvoices(e.db, kLast, kLast).size()); }},
        {"MySQL transfer: orders of a day",
         {"src/exchange/MySqlTransfer.cpp: O.OrderDate >= ?",
          "src/exchange/MySqlTransfer.cpp: O.OrderDate < ?"},
         "SOrder",
         "OrderDate",
         [](Env& e) { return double(exchange::mySqlSourceRows(e.db, exchange::MySqlCopy::Orders, kLast)); }},
        {"MySQL transfer: D.O lines of a day",
         {"src/exchange/MySqlTransfer.cpp: L.TglCetak >= ?",
          "src/exchange/MySqlTransfer.cpp: L.TglCetak < ?"},
         "SOrderDeliveryDetail",
         "TglCetak",
         [](Env& e) {
             return double(exchange::mySqlSourceRows(e.db, exchange::MySqlCopy::Deliveries, kLast));
         }},
        {"failed products of a period",
         {"src/inventory/StockReports.cpp: SInventoryItemVariance.PhysicalInventoryDate >= ?",
          "src/inventory/StockReports.cpp: SInventoryItemVariance.PhysicalInventoryDate < ?"},
         "SInventoryItemVariance",
         "PhysicalInventoryDate",
         [](Env& e) { return rows(inventory::failedProducts(e.db, kLast, kLast, {})); }},
        {"target control: the month's invoiced lines",
         {"src/invoicing/TargetControl.cpp: TglFaktur >= ?",
          "src/invoicing/TargetControl.cpp: TglFaktur < ?"},
         "SalesInvoice",
         "TglFaktur",
         [](Env& e) { return double(invoicing::monthActuals(e.db, kLast.year(), kLast.month()).lines); }},
        {"work efforts planned in a period",
         {"src/invoicing/WorkEffortStartRepair.cpp: SchedStartDate >= ?",
          "src/invoicing/WorkEffortStartRepair.cpp: SchedStartDate < ?"},
         "SWorkEffort",
         "SchedStartDate",
         [](Env& e) { return rows(invoicing::plannedWorkEfforts(e.db, kLast, kLast)); }},
        {"lots left on a day",
         {"src/planning/LotCards.cpp: Date >= ?", "src/planning/LotCards.cpp: Date < ?"},
         "LotLeft",
         "Date",
         [](Env& e) { return double(planning::lotsLeftOn(e.db, kLast).size()); },
         [](Env& e) {
             planning::saveLotsLeft(e.db,
                                    {{QStringLiteral("M1"), QStringLiteral("C-1"), QStringLiteral("I-1")}},
                                    QStringLiteral("G1"), kLast.addDays(-3));
         }},
        {"purchase lines ordered on a day",
         {"src/purchasing/PurchaseOrders.cpp: Purchase.OrderDate >= ?",
          "src/purchasing/PurchaseOrders.cpp: Purchase.OrderDate < ?"},
         "Purchase",
         "OrderDate",
         [](Env& e) { return rows(purchasing::searchPurchaseLinesOn(e.db, kLast)); }},
        {"purchase recap of a period",
         {"src/purchasing/PurchaseOrders.cpp: Purchase.OrderDate >= ? (2)",
          "src/purchasing/PurchaseOrders.cpp: Purchase.OrderDate < ? (2)"},
         "Purchase",
         "OrderDate",
         [](Env& e) { return double(purchasing::storeRecapSums(e.db, kLast, kLast)); }},
        {"achievement chart of a year",
         {"src/reports/Charts.cpp: w.InputDate >= ?", "src/reports/Charts.cpp: w.InputDate < ?"},
         "SWorkEffort",
         "InputDate",
         [](Env& e) { return chartSum(reports::achievementChart(e.db, kLast.year())); }},
        {"sales-order chart of a period",
         {"src/reports/Charts.cpp: formulaToSql"},
         "SOrder",
         "OrderDate",
         [](Env& e) {
             return chartSum(reports::salesOrderChart(e.db, kLast, kLast,
                                                      reports::salesOrderChartFormula(kLast, kLast, "00")));
         }},
        {"sales chart of a period",
         {"src/reports/Charts.cpp: formulaToSql"},
         "SalesInvoice",
         "TglFaktur",
         [](Env& e) {
             return chartSum(
                 reports::salesChart(e.db, kLast, kLast, reports::salesChartFormula(kLast, kLast, "00")));
         }},
        {"dyeing stages finished in a period registered",
         {"src/reports/MonitorModes.cpp: w.FinishDate >= ?",
          "src/reports/MonitorModes.cpp: w.FinishDate < ?"},
         "SWorkEffort",
         "FinishDate",
         [](Env& e) {
             return double(reports::registerFinishedStages(e.db, QLatin1Char('A'), kLast, kLast, kLast));
         },
         [](Env& e) { e.db.exec(QStringLiteral("DELETE FROM SWorkEffortFinish")); }},
        {"dyeing intakes of a period registered",
         {"src/reports/MonitorModes.cpp: l.TglMasuk >= ?", "src/reports/MonitorModes.cpp: l.TglMasuk < ?"},
         "Lapinsdye",
         "TglMasuk",
         [](Env& e) { return double(reports::registerIntakes(e.db, kLast, kLast, kLast)); },
         [](Env& e) { e.db.exec(QStringLiteral("DELETE FROM LapinsdyeFinish")); }},
        {"dyeing control snapshot of a period",
         {"src/reports/Snapshots.cpp: SchedStartDate >= ?", "src/reports/Snapshots.cpp: SchedStartDate < ?"},
         "SWorkEffort",
         "SchedStartDate",
         [](Env& e) { return double(reports::takeDyeingControl(e.db, e.run, kLast, kLast).value_or(-1)); }},
        {"PO picker: orders of a day",
         {"src/sales/OrderQueries.cpp: SOrder.OrderDate >= ?",
          "src/sales/OrderQueries.cpp: SOrder.OrderDate < ?"},
         "SOrder",
         "OrderDate",
         [](Env& e) { return rows(sales::poPickList(e.db, sales::PoList::ByDate, {}, kLast)); }},
        {"outstanding list: orders of a day",
         {"src/sales/OrderQueries.cpp: SOrder.OrderDate >= ?",
          "src/sales/OrderQueries.cpp: SOrder.OrderDate < ?"},
         "SOrder",
         "OrderDate",
         [](Env& e) {
             return rows(sales::outstandingPoList(e.db, sales::OutstandingList::ByDate, {}, kLast));
         }},
    };
    return all;
}

// Comparisons of a date column that select no day, and what they are.
const std::map<QString, QString>& notDays() {
    static const std::map<QString, QString> all = {
        {"src/exchange/OrderDatabase.cpp: RGSTD = ?",
         "a returned delivery is found by the moment it was registered"},
        {"src/labels/LabelDatabase.cpp: Made < ?", "print jobs made before a moment a day back are dropped"},
        {"src/export/ExportShipping.cpp: i.EstDeliveryDate >= ?",
         "the generator's list starts at the midnight of the first day still waited for; no day ends there"},
        {"src/sales/OrderQueries.cpp: %1.OrderDate >= ?",
         "the newest orders from a stored order's moment on"},
        {"src/reports/ReportQuery.cpp: formulaToSql",
         "a template's selection: EveryTemplateTakesTheWholeDay"},
    };
    return all;
}

// ---------------------------------------------------------------- the scan

bool isHexDigit(QChar c) {
    return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

// The string literals of a C++ source, those written side by side joined into
// one as the compiler joins them; comments and character literals skipped.
QStringList literals(const QString& s) {
    QStringList out;
    QString current;
    bool open = false; // `current` may still be continued by the next literal
    const auto close = [&] {
        if (open) out << current;
        current.clear();
        open = false;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const QChar next = i + 1 < s.size() ? s[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? s.size() : end + 1;
        } else if (c == QLatin1Char('\'') && i > 0 && isHexDigit(s[i - 1]) && isHexDigit(next)) {
            continue; // a digit separator: 1'000
        } else if (c == QLatin1Char('\'')) {
            close();
            for (++i; i < s.size() && s[i] != QLatin1Char('\''); ++i)
                if (s[i] == QLatin1Char('\\')) ++i;
        } else if (c == QLatin1Char('"')) {
            QString text;
            if (i > 0 && s[i - 1] == QLatin1Char('R')) { // R"delimiter( ... )delimiter"
                const qsizetype paren = s.indexOf(QLatin1Char('('), i);
                const QString end = QLatin1Char(')') + s.mid(i + 1, paren - i - 1) + QLatin1Char('"');
                const qsizetype stop = s.indexOf(end, paren);
                text = s.mid(paren + 1, stop - paren - 1);
                i = stop + end.size() - 1;
            } else {
                for (++i; i < s.size() && s[i] != QLatin1Char('"'); ++i) {
                    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) ++i;
                    text += s[i];
                }
            }
            if (open) {
                current += text;
            } else {
                current = text;
                open = true;
            }
        } else if (!c.isSpace()) {
            close();
        }
    }
    close();
    return out;
}

// Every comparison of a date column in the SQL of the program's sources, as
// "file: comparison" (" (2)" and on for the same words again in one file), and
// every other place a selection formula becomes SQL.
std::set<QString> dateComparisonSites() {
    static const QString ident = QStringLiteral("(?:[%\\w]+\\.)?\\w+");
    static const QRegularExpression comparison(
        QStringLiteral(
            "(%1)\\s*(<=|>=|<>|!=|<|>|=)\\s*(\\?|%1)|\\?\\s*(?:<=|>=|<>|!=|<|>|=)\\s*(%1)|(%1)\\s+BETWEEN\\b")
            .arg(ident),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setClause(QStringLiteral("\\bSET\\b.*?(?=\\bWHERE\\b|$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    std::set<QString> sites;
    QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(kSource.size() + 1);
        if (file == QLatin1String("src/reports/Formula.cpp")) continue; // the converter itself
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString source = QString::fromUtf8(f.readAll());
        std::map<QString, int> seen;
        const auto add = [&](const QString& what) {
            const int n = ++seen[what];
            sites.insert(file + QStringLiteral(": ") + what +
                         (n > 1 ? QStringLiteral(" (%1)").arg(n) : QString()));
        };
        for (QString sql : literals(source)) {
            sql.remove(setClause);
            for (auto m = comparison.globalMatch(sql); m.hasNext();) {
                const auto c = m.next();
                if (isDateName(c.captured(1)) || isDateName(c.captured(3)) || isDateName(c.captured(4)) ||
                    isDateName(c.captured(5)))
                    add(c.captured(0).simplified());
            }
        }
        for (qsizetype at = source.indexOf(QStringLiteral("formulaToSql(")); at >= 0;
             at = source.indexOf(QStringLiteral("formulaToSql("), at + 1))
            add(QStringLiteral("formulaToSql"));
    }
    return sites;
}

// ---------------------------------------------------------------- fixture

class WholeDay : public testsupport::AppTest {
protected:
    void SetUp() override {
        datagen::pinLocalTimeZone();
        datagen::Options o;
        o.scale = 0.004;
        o.seed = 5;
        o.from = QDate(2013, 1, 1);
        o.to = kLast;
        datagen::generate(db(), o);
        addWhatTheYearLacks();
    }
    // Rows a generated year does not make, so that every template and every
    // case has rows to select: dollar invoices and their quantities; special,
    // sub, export and stock work efforts, a cancelled one; an order of the
    // export series; a returned D.O, a reject, a lot card and a ready export row.
    void addWhatTheYearLacks() {
        db::Database& d = db();
        const QDateTime day(QDate(2013, 6, 3), QTime(9, 0));
        d.exec("UPDATE SalesInvoice SET Valuta = '2' WHERE NoFaktur IN "
               "(SELECT NoFaktur FROM SalesInvoice ORDER BY NoFaktur DESC LIMIT 10)");
        d.exec("UPDATE SalesInvoice SET Qty = 10"); // only an administrator's tool writes it
        // Dates the postings leave empty on some rows: entry on the stages, completion, start, sending.
        d.exec("UPDATE SWorkEffort SET InputDate = COALESCE(InputDate, SchedStartDate), CompleteDate = "
               "COALESCE(CompleteDate, SchedCompDate), Startdate = COALESCE(Startdate, SchedStartDate)");
        d.exec("UPDATE WEForReportDiv SET Kirim = COALESCE(Kirim, TglMasuk)");
        // A fifth of the work efforts each, open again: special, sub work efforts,
        // special for export; and a fifth made for stock.
        const QString every = QStringLiteral("UPDATE SWorkEffort SET %1 WHERE "
                                             "CAST(SUBSTR(COALESCE(PartOfWorkEffort, WorkEffortID), 2) AS "
                                             "INTEGER) % 5 = %2");
        d.exec(every.arg(QStringLiteral("Khusus = 1, Finish = 0"), QStringLiteral("0")));
        d.exec(every.arg(QStringLiteral("SubWE = 1, Finish = 0"), QStringLiteral("1")));
        d.exec(every.arg(QStringLiteral("Khusus = 1, Finish = 0, CorespondingPoid = 'EXP-PO-1'"),
                         QStringLiteral("2")));
        d.exec(every.arg(QStringLiteral("CorespondingPoid = 'STOCK-1'"), QStringLiteral("3")));
        d.exec("UPDATE SWorkEffort SET TglCancel = ?, UserCancel = 'BUDI' WHERE COALESCE(PartOfWorkEffort, "
               "WorkEffortID) = (SELECT MIN(WorkEffortID) FROM SWorkEffort WHERE WorkEffortID LIKE 'W%')",
               {day});
        const QString order = d.value("SELECT MIN(OrderID) FROM SOrder WHERE OrderID LIKE 'SO%'").toString();
        d.exec("UPDATE SOrderItem SET OrderID = 'EXP/1312-001', CorespondingPoid = 'EXP-PO-1', Status = 0 "
               "WHERE OrderID = ?",
               {order});
        d.exec("UPDATE SOrder SET OrderID = 'EXP/1312-001', PO = 'EXP-PO-1' WHERE OrderID = ?", {order});
        // The last lot taken in is not wound yet.
        d.exec("UPDATE SWorkEffort SET Finish = 0 WHERE WorkEffortID = "
               "(SELECT 'B' || SUBSTR(MAX(PartOfWorkEffort), 2) FROM Lapinsdye)");
        delivery::recordReturn(d, d.value("SELECT MIN(DeliverableID) FROM SOrderDeliverable").toString(),
                               day.date());
        d.exec("INSERT INTO SReason (ReasonID, Description) VALUES ('RZ', 'Kotor')");
        d.exec("INSERT INTO SInventoryItemVariance (PhysicalInventoryDate, ReasonID, ProductID, Quantity, "
               "ForProductID, FromWE) SELECT ?, 'RZ', MIN(ProductID), 5, 'CR00001', 'C00001' FROM SProduct",
               {day});
        d.exec("INSERT INTO LOT (LotID, MesinID, Grp, Count, Length, Color, SPColor, Amount, Command, "
               "Fastness, Date) VALUES ('L-1', 'M1', 'G1', '40/2', '5000', 'RED', '', '1', '', '', ?)",
               {day});
        d.exec(
            "INSERT INTO SOrderItemEXPReady (EstDeliveryDate, Quantity, kg, CorespondingPoid, ProductID, PO) "
            "SELECT ?, 10, 1, 'EXP-PO-1', MIN(ProductID), 'ZQ13-12-01' FROM SProduct",
            {day});
    }
    // This run's print jobs and scratch lists, as their windows fill them.
    void fillJobs() {
        const QString run = ctx().runKey;
        const QString deliverable =
            db().value(QStringLiteral("SELECT MIN(DeliverableID) FROM SOrderDeliveryDetail")).toString();
        delivery::fillPackingList(db(), run, deliverable);
        delivery::fillShippingList(db(), run, kLast);
        exporting::fillExportShippingList(db(), run, kLast);
        (void)reports::takeDyeingControl(db(), run, QDate(2013, 1, 1), kLast);
        db().exec("UPDATE DyeingControl SET BoxDate = COALESCE(BoxDate, SchedStartDate), Proses1 = "
                  "COALESCE(Proses1, SchedStartDate), Proses4 = COALESCE(Proses4, SchedStartDate)");
        db().exec("UPDATE DyeingControl SET KirimDate = NULL WHERE WorkEffortID = "
                  "(SELECT MAX(WorkEffortID) FROM DyeingControl)"); // one still to send
        (void)reports::takeOpenOrderLines(db(), run);
    }
};

TEST(WholeDayScan, EveryDateComparisonOfTheWindowsHasItsCase) {
    std::set<QString> covered;
    for (const WindowQuery& q : windowQueries())
        for (const char* s : q.sites)
            covered.insert(QLatin1String(s));
    for (const auto& [site, why] : notDays())
        covered.insert(site);
    const std::set<QString> found = dateComparisonSites();
    ASSERT_GT(found.size(), 20u) << "the scan finds the comparisons there are";
    QStringList uncovered, stale;
    for (const QString& s : found)
        if (!covered.count(s)) uncovered << s;
    for (const QString& s : covered)
        if (!found.count(s)) stale << s;
    EXPECT_TRUE(uncovered.isEmpty())
        << "no case in windowQueries() runs these with a row at noon of the last day:\n"
        << uncovered.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "listed, but the sources have no such comparison:\n"
                                 << stale.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WholeDay, EveryWindowQueryTakesTheWholeDay) {
    signInAs(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("0"));
    windows().showModeless(windows().form(QStringLiteral("FrmMain")));
    fillJobs();
    Env env{db(), ctx().runKey, [this](const QDateTime& t) { clock().setNow(t); },
            windows().existing<core::FrmMain>(QStringLiteral("FrmMain"))};
    ASSERT_NE(env.main, nullptr);
    for (const WindowQuery& q : windowQueries()) {
        SCOPED_TRACE(q.name);
        // Each run stands alone: what it stamps and writes is rolled back.
        const auto selectedAt = [&](const QDateTime& at) {
            db::Transaction t(db());
            if (q.prepare) q.prepare(env);
            db().exec(QStringLiteral("UPDATE %1 SET %2")
                          .arg(QLatin1String(q.table), stamped(QLatin1String(q.column))),
                      {at});
            return q.selected(env);
        };
        const double midnight = selectedAt(QDateTime(kLast, QTime(0, 0)));
        const double atNoon = selectedAt(noon(kLast));
        const double nextDay = selectedAt(QDateTime(kLast.addDays(1), QTime(0, 0)));
        if (q.outside) {
            EXPECT_EQ(midnight, 0);
            EXPECT_EQ(atNoon, 0) << "a row at noon of the last day lies within the range";
            EXPECT_GT(nextDay, 0) << "the generated year gives the case rows";
        } else {
            EXPECT_GT(midnight, 0) << "the generated year gives the case rows";
            EXPECT_EQ(atNoon, midnight) << "a row at noon of the last day is selected";
            EXPECT_EQ(nextDay, 0) << "a row of the day after is not";
        }
    }
}

TEST_F(WholeDay, EveryTemplateTakesTheWholeDay) {
    fillJobs();
    const QString run = ctx().runKey;
    // The label templates' jobs hold no dates; their database is there for them to read.
    auto label = labels::LabelDatabase::open(ctx().folder, QStringLiteral("label_test"));
    auto scratch = sales::openTmpDb(ctx().folder);
    sales::queueSalesOrder(db(), *scratch, run,
                           db().value(QStringLiteral("SELECT MIN(OrderID) FROM SOrderItem")).toString());

    stampDates(db(), noon(kLast));
    QStringList empty;
    int checked = 0;
    for (const QString& folder : {QStringLiteral("report"), QStringLiteral("Inside_Label")})
        for (const QString& name :
             QDir(kSource + QLatin1Char('/') + folder).entryList({"*.rpt"}, QDir::Files)) {
            SCOPED_TRACE((folder + QLatin1Char('/') + name).toStdString());
            const reports::Template t =
                reports::loadTemplate(kSource + QLatin1Char('/') + folder + QLatin1Char('/') + name);
            db::Database& d = t.database == reports::Template::Database::Main    ? db()
                              : t.database == reports::Template::Database::Label ? label->db()
                                                                                 : *scratch;
            if (&d != &db()) stampSideDates(d, t.sql, noon(kLast));
            reports::ReportQuery q(t, d, run);
            const reports::ReportQuery::Statement base = q.build({});
            const QString rowsSql = QStringLiteral("SELECT COUNT(*) FROM (%1) src").arg(base.sql);

            // The date fields: those the field map names, and the columns named as date columns are.
            std::map<QString, QString> fields; // SQL -> the field as a formula names it
            for (auto it = t.fields.cbegin(); it != t.fields.cend(); ++it)
                if (isDateName(it.key()) || isDateName(it.value()))
                    fields.emplace(*q.field(it.key()), QLatin1Char('{') + it.key() + QLatin1Char('}'));
            for (const QString& c :
                 d.query(QStringLiteral("SELECT * FROM (%1) src WHERE 1 = 0").arg(base.sql), base.params)
                     .columns)
                if (isDateName(c))
                    if (const auto sql = q.field(c))
                        fields.emplace(*sql, QLatin1Char('{') + c + QLatin1Char('}'));

            // One statement: the rows, each field's rows holding a date, and what each form selects.
            QString sql = QStringLiteral("SELECT COUNT(*)");
            db::Params params;
            for (const auto& [expr, field] : fields) {
                sql += QStringLiteral(", COUNT(%1)").arg(expr);
                for (const FormulaForm& f : kForms) {
                    const reports::SqlCondition c =
                        reports::formulaToSql(formulaOf(f, field, kLast), q, d.engine());
                    sql += QStringLiteral(", SUM(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(c.sql);
                    params.insert(params.end(), c.params.begin(), c.params.end());
                }
            }
            sql += QStringLiteral(" FROM (%1) src").arg(base.sql);
            params.insert(params.end(), base.params.begin(), base.params.end());
            const db::Result r = d.query(sql, params);
            const qint64 total = r.at(0, 0).toLongLong();
            int col = 1;
            for (const auto& [expr, field] : fields) {
                const qint64 dated = r.at(0, col++).toLongLong();
                if (dated == 0) empty << name + QLatin1Char(' ') + field;
                for (const FormulaForm& f : kForms) {
                    const qint64 n = r.at(0, col++).toLongLong();
                    EXPECT_EQ(n, f.selects ? dated : 0) << formulaOf(f, field, kLast).toStdString();
                }
            }

            // The dates its own SQL and the views it reads select by: moved to
            // midnight of the same day, they select the same rows.
            std::set<QString> selecting = selectingDates(t.sql);
            EXPECT_FALSE(readsTheClock(t.sql)) << "selects by the clock";
            for (const db::ViewDef& v : testsupport::fullSchema().views())
                if (t.sql.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(v.name),
                                                      QRegularExpression::CaseInsensitiveOption))) {
                    const QString viewSql = d.isPostgreSQL() && !v.postgres.isEmpty() ? v.postgres : v.sqlite;
                    EXPECT_FALSE(readsTheClock(viewSql)) << v.name.toStdString() << " selects by the clock";
                    selecting.merge(selectingDates(viewSql));
                }
            for (const QString& column : selecting) {
                db::Transaction moved(d);
                if (&d == &db())
                    stampDates(d, QDateTime(kLast, QTime(0, 0)), column);
                else
                    stampSideDates(d, t.sql, QDateTime(kLast, QTime(0, 0)), column);
                EXPECT_EQ(d.value(rowsSql, base.params).toLongLong(), total)
                    << column.toStdString() << " at midnight";
            }
            if (!selecting.empty() && total == 0) empty << name;
            ++checked;
        }
    EXPECT_GT(checked, 170);
    EXPECT_TRUE(empty.isEmpty()) << "no rows (or no dates of the field) to check with: "
                                 << empty.join(QStringLiteral(", ")).toStdString();
}

} // namespace
