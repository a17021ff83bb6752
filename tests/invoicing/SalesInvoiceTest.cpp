/*
 * Checks how sales invoices are numbered, stored, edited and reported on. Most tests fill an empty
 * database, let createInvoice draw a number and store the content in one step, and read the result
 * back through loadInvoice or plain SQL. Edits go through editInvoice, which rewrites the invoice
 * and adds a before-and-after row to SalesInvoiceEdit. The last test runs separate worker
 * processes against one shared database to see that concurrent postings do not collide. Each test
 * has its own database, so their order does not matter.
 */
#include "TestDb.h"
#include "invoicing/SalesInvoices.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using invoicing::InvoiceContent;
using invoicing::InvoiceError;
using invoicing::InvoiceSeries;
using testsupport::TestDb;

namespace {

// The year of this date gives the 26 at the start of the expected numbers; a fixed date keeps the
// results independent of the clock.
const QDate kToday(2026, 3, 10);

void addInvoices(db::Database& d, const QStringList& numbers) {
    int i = 0;
    // Each row gets a D.O number of its own, padded on the left with nines: the first is 99999991,
    // the tenth 99999910. The values repeat from the 91st row on (again 99999991) and restart with
    // each call, so use one call per database and at most 90 numbers.
    for (const auto& no : numbers)
        d.exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES (?, ?)",
               {no, QString::number(++i).rightJustified(8, '9')});
}

QStringList simplified(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << "26S" + QString::number(i).rightJustified(7, '0');
    return out;
}

// The amounts must be texts that Money::parse accepts, as its result is used unchecked. The rate
// is left unset, and both the delivery and the invoice date are 9 March, a day before the date the
// number is drawn for.
InvoiceContent content(const QString& doNo, const char* total, const char* due) {
    InvoiceContent c;
    c.faktur = "Y";
    c.tglSrtJln = QDateTime(QDate(2026, 3, 9), QTime(10, 30));
    c.tglJthTmp = QDateTime(kToday, QTime(0, 0));
    c.custId = "C001";
    c.pajakBM = "N";
    c.tglFaktur = c.tglSrtJln;
    c.valuta = "1";
    c.noSuratJln = doNo;
    c.total = *db::Money::parse(total);
    c.totalDue = *db::Money::parse(due);
    return c;
}

TEST(InvoiceNumbers, EachSeriesCountsItsOwnNumbersOfTheYear) {
    struct Case {
        const char* what;
        QStringList existing;
        const char* standard;
        const char* simplified;
    };
    // The highest well-formed number of the same series and year decides: 2600000003, 2600000011
    // and 2600000004 give 2600000012, so gaps are not filled. 260000000X sorts after 2600000004 as
    // text but must not be counted. In the last case 60 simplified numbers share the prefix 26 and
    // also sort above 2600000002, yet the standard series must still find its own 2 and go on with
    // 3.
    const Case cases[] = {
        {"first of the year", {}, "2600000001", "26S0000001"},
        {"after 9 and 99", {"2600000009", "26S0000099"}, "2600000010", "26S0000100"},
        {"after 999999 simplified", {"26S0999999"}, "2600000001", "26S1000000"},
        {"only the other series", {"26S0000005"}, "2600000001", "26S0000006"},
        {"a new year starts again", {"2500000456", "25S0000077", "2599999999"}, "2600000001", "26S0000001"},
        {"after gaps", {"2600000003", "2600000011", "2600000004"}, "2600000012", "26S0000001"},
        {"past the counter the old search saw", {"2609999999"}, "2610000000", "26S0000001"},
        {"odd entries are not numbers",
         {"2600000004", "260000000X", "26000", "26S00X"},
         "2600000005",
         "26S0000001"},
        {"more simplified numbers than one look reads", simplified(60) << "2600000002", "2600000003",
         "26S0000061"},
    };
    // A new database per case keeps the numbers of one case from raising the next one's.
    for (const auto& c : cases) {
        TestDb t;
        auto& d = t.db();
        addInvoices(d, c.existing);
        EXPECT_EQ(invoicing::proposedNumber(d, InvoiceSeries::Standard, kToday), c.standard) << c.what;
        EXPECT_EQ(invoicing::proposedNumber(d, InvoiceSeries::Simplified, kToday), c.simplified) << c.what;
        // nextNumber runs inside a transaction, as it does in a real posting. No invoice is stored
        // here, so drawing the standard number leaves the simplified one where it was, and both
        // match the proposals.
        d.transact([&] {
            EXPECT_EQ(invoicing::nextNumber(d, InvoiceSeries::Standard, kToday), c.standard) << c.what;
            EXPECT_EQ(invoicing::nextNumber(d, InvoiceSeries::Simplified, kToday), c.simplified) << c.what;
        });
    }
    EXPECT_TRUE(invoicing::isSimplifiedNumber("26S0000001"));
    EXPECT_FALSE(invoicing::isSimplifiedNumber("2600000001"));
    // These two words are also what the worker process takes as its series argument.
    EXPECT_EQ(invoicing::seriesOf("sederhana"), InvoiceSeries::Simplified);
    EXPECT_EQ(invoicing::seriesOf("standart"), InvoiceSeries::Standard);
}

TEST(InvoiceNumbers, AUsedUpSeriesGivesNoNumber) {
    TestDb t;
    auto& d = t.db();
    // The last number of each series: eight counter digits after 26, and seven after 26S.
    addInvoices(d, {"2699999999", "26S9999999"});
    for (auto s : {InvoiceSeries::Standard, InvoiceSeries::Simplified}) {
        // A proposal is just shown to the user, so a used-up series gives an empty text there,
        // while drawing a number for a posting throws and stops the transaction.
        EXPECT_EQ(invoicing::proposedNumber(d, s, kToday), "");
        EXPECT_THROW(d.transact([&] { invoicing::nextNumber(d, s, kToday); }), db::Error);
    }
    // The counter belongs to the year, so the full series of 2026 does not touch 2027.
    EXPECT_EQ(invoicing::proposedNumber(d, InvoiceSeries::Standard, QDate(2027, 1, 1)), "2700000001");
}

TEST(SalesInvoices, OneInvoicePerDeliveryOrderUnderTheNextNumber) {
    TestDb t;
    auto& d = t.db();
    const QString no = invoicing::createInvoice(d, InvoiceSeries::Standard, kToday,
                                                content("00000007", "120", "132"), "ANI");
    EXPECT_EQ(no, "2600000001");
    const auto stored = invoicing::loadInvoice(d, no);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->noSuratJln, "00000007");
    EXPECT_EQ(stored->total.toString(2), "120.00");
    EXPECT_EQ(stored->totalDue.toString(2), "132.00");
    EXPECT_EQ(stored->tglSrtJln, QDateTime(QDate(2026, 3, 9), QTime(10, 30)));
    EXPECT_FALSE(stored->kurs) << "no rate typed, none stored";
    EXPECT_EQ(d.value("SELECT UserName FROM SalesInvoice WHERE NoFaktur = ?", {no}).toString(), "ANI");
    // LastEditDate stays NULL until the first editInvoice, which sets it to the time it is given.
    EXPECT_FALSE(d.value("SELECT LastEditDate FROM SalesInvoice WHERE NoFaktur = ?", {no}).isValid());

    // The same D.O again: refused, and the number is not used up.
    try {
        // The first invoice is a standard one and this is a simplified one, so the rule of one
        // invoice per D.O holds across both series. The next invoice then gets 26S0000001, which
        // shows that the refusal gave its number back.
        invoicing::createInvoice(d, InvoiceSeries::Simplified, kToday, content("00000007", "1", "1"), "ANI");
        ADD_FAILURE() << "a second invoice of one D.O";
    } catch (const InvoiceError& e) {
        EXPECT_EQ(e.kind(), InvoiceError::Kind::AlreadyInvoiced);
    }
    EXPECT_EQ(
        invoicing::createInvoice(d, InvoiceSeries::Simplified, kToday, content("00000008", "1", "1"), "ANI"),
        "26S0000001");
    EXPECT_EQ(d.value("SELECT count(*) FROM SalesInvoice").toInt(), 2);

    // The windows bind the invoice's columns by position.
    const auto r = d.query("SELECT * FROM SalesInvoice WHERE NoFaktur = ?", {no});
    // These fourteen columns must stay first and in this order. The loop does not look further, so
    // a new column can be added after NoPajak without upsetting the positions.
    const QStringList order{"NoFaktur", "Faktur",    "TglSrtJln", "TglJthTmp",  "CustID",
                            "PajakBM",  "TglFaktur", "Valuta",    "NoSuratJln", "Total",
                            "TotalDue", "Qty",       "Kurs",      "NoPajak"};
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(r.columns.value(i).toLower(), order[i].toLower()) << "position " << i;
}

TEST(SalesInvoices, AnEditKeepsTheNumberAndLogsBeforeAndAfter) {
    TestDb t;
    auto& d = t.db();
    const QString no = invoicing::createInvoice(d, InvoiceSeries::Standard, kToday,
                                                content("00000007", "120", "120"), "ANI");
    // A second invoice, stored as 2600000002, occupies D.O 00000009 for the refused edit further
    // down.
    invoicing::createInvoice(d, InvoiceSeries::Standard, kToday, content("00000009", "5", "5"), "ANI");

    // Total stays at 120 while TotalDue goes from 120 to 132, the tax mark from N to Y and the
    // rate from none to 15250.5. The log must hold both sides of all of them, including the
    // unchanged one.
    auto first = content("00000007", "120", "132");
    first.pajakBM = "Y";
    first.kurs = *db::Money::parse("15250.5");
    const QDateTime t1(QDate(2026, 3, 11), QTime(9, 0));
    invoicing::editInvoice(d, no, first, "BOSS", "BUDI", t1);
    auto second = first;
    second.total = *db::Money::parse("100");
    second.totalDue = *db::Money::parse("110");
    // One minute later than the first edit, so that sorting the log by LastEditDate gives a
    // definite order.
    invoicing::editInvoice(d, no, second, "BOSS2", "CICI", t1.addSecs(60));

    const auto log =
        d.query("SELECT NoFaktur, Total, TotalDue, PajakBM, Kurs, ToNoFaktur, ToTotal, ToTotalDue, "
                "ToPajakBM, ToKurs, EditReff, UserName, LastEditDate FROM SalesInvoiceEdit "
                "ORDER BY LastEditDate");
    ASSERT_EQ(log.size(), 2);
    // Formats with two decimals, so the comparison does not depend on how many decimals the column
    // returns.
    const auto money = [&](int row, const char* c) {
        return db::Money::fromVariant(log.value(row, c)).toString(2);
    };
    EXPECT_EQ(money(0, "Total"), "120.00");
    EXPECT_EQ(money(0, "TotalDue"), "120.00");
    EXPECT_EQ(log.value(0, "PajakBM").toString(), "N");
    EXPECT_FALSE(log.value(0, "Kurs").isValid());
    EXPECT_EQ(money(0, "ToTotal"), "120.00");
    EXPECT_EQ(money(0, "ToTotalDue"), "132.00");
    EXPECT_EQ(log.value(0, "ToPajakBM").toString(), "Y");
    EXPECT_EQ(money(0, "ToKurs"), "15250.50");
    EXPECT_EQ(log.value(0, "ToNoFaktur").toString(), no);
    EXPECT_EQ(log.value(0, "EditReff").toString(), "BOSS");
    EXPECT_EQ(log.value(0, "UserName").toString(), "BUDI");
    // The second edit starts from what the first one saved.
    EXPECT_EQ(money(1, "Total"), "120.00");
    EXPECT_EQ(money(1, "TotalDue"), "132.00");
    EXPECT_EQ(money(1, "ToTotalDue"), "110.00");

    const auto inv = d.query(
        "SELECT TotalDue, LastEditDate, EditReff, UserName FROM SalesInvoice WHERE NoFaktur = ?", {no});
    ASSERT_EQ(inv.size(), 1) << "the number never changes";
    EXPECT_EQ(db::Money::fromVariant(inv.value(0, "TotalDue")).toString(2), "110.00");
    EXPECT_EQ(inv.value(0, "LastEditDate").toDateTime(), t1.addSecs(60));
    EXPECT_EQ(inv.value(0, "EditReff").toString(), "BOSS2");
    EXPECT_EQ(inv.value(0, "UserName").toString(), "CICI");

    // A refused edit writes nothing, log included.
    struct Refused {
        const char* what;
        const char* number;
        const char* doNo;
        InvoiceError::Kind kind;
    };
    // The first edit names a number that was never given. The second would move 2600000001 onto
    // the D.O that 2600000002 already bills. Both must leave the log at its two rows.
    const Refused refused[] = {
        {"the invoice is gone", "2600000099", "00000007", InvoiceError::Kind::NotFound},
        {"the D.O has another invoice", "2600000001", "00000009", InvoiceError::Kind::AlreadyInvoiced},
    };
    for (const auto& r : refused) {
        try {
            invoicing::editInvoice(d, r.number, content(r.doNo, "1", "1"), "X", "X", t1);
            ADD_FAILURE() << r.what;
        } catch (const InvoiceError& e) {
            EXPECT_EQ(e.kind(), r.kind) << r.what;
        }
    }
    EXPECT_EQ(d.value("SELECT count(*) FROM SalesInvoiceEdit").toInt(), 2);
    EXPECT_EQ(d.value("SELECT NoSuratJln FROM SalesInvoice WHERE NoFaktur = ?", {no}).toString(), "00000007");
}

TEST(InvoicingSchema, TheUsdViewHoldsTheLinesOfUsdInvoicesWithTheirWeight) {
    // Without the product table the view's weights cannot be tested, so the test is skipped before
    // a database is built.
    if (!testsupport::fullSchema().findTable("SProduct"))
        GTEST_SKIP() << "the product table is not built yet";
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SProduct (ProductID, Berat) VALUES ('T0000001', 250)");
    // The price is passed as text, so 1.5 reaches the database without going through a floating
    // point value.
    const auto line = [&](const char* doNo, const char* product, double qty, const char* price) {
        d.exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, ProductID, Quantity, Unitprice) VALUES (?, "
               "?, ?, ?)",
               {doNo, product, qty, price});
    };
    line("00000001", "T0000001", 40, "1.5");
    line("00000001", "T9999999", 10, "2"); // a product the master does not know weighs nothing
    line("00000002", "T0000001", 99, "3");
    // Valuta 2 marks the invoice as USD and 1 keeps the other one out of the view. The totals fit
    // the lines: 40 x 1.5 + 10 x 2 = 80, and 99 x 3 = 297.
    auto usd = content("00000001", "80", "80");
    usd.valuta = "2";
    invoicing::createInvoice(d, InvoiceSeries::Standard, kToday, usd, "ANI");
    invoicing::createInvoice(d, InvoiceSeries::Standard, kToday, content("00000002", "297", "297"), "ANI");

    // The end date is exclusive, so all of 31 March is inside whatever the time of day. Sorting by
    // quantity puts the line of 40 in row 0 and the line of 10 in row 1.
    const auto r =
        d.query("SELECT * FROM xvr_InvUSD WHERE TglFaktur >= ? AND TglFaktur < ? ORDER BY Quantity DESC",
                {QDate(2026, 3, 1), QDate(2026, 4, 1)});
    ASSERT_EQ(r.size(), 2) << "only the lines of the USD invoice";
    EXPECT_DOUBLE_EQ(r.value(0, "BeratAmountDet").toDouble(), 10.0); // 40 cones of 250 g
    EXPECT_DOUBLE_EQ(r.value(0, "Quantity").toDouble(), 40);
    EXPECT_EQ(r.value(0, "Unitprice").toString(), "1.5");
    // A line whose product is unknown still appears, with weight 0, instead of dropping out of the
    // view.
    EXPECT_DOUBLE_EQ(r.value(1, "BeratAmountDet").toDouble(), 0);
}

// D.O and invoices of every series stored at once by several programs: each
// series stays gapless and no number is given twice.
TEST(NumberSeries, SeveralUsersAtOnceGetDistinctGaplessNumbers) {
    testsupport::SharedTestDb shared;
    const QString conn = shared.connectionString(), searchPath = shared.searchPath();
    auto& d = shared.db();
    constexpr int kEach = 12;
    std::vector<std::unique_ptr<QProcess>> procs;
    // Each series is given to two processes, so two writers compete for the same next number; with
    // 12 documents each, a series must end at 24.
    for (const char* series : {"W", "W", "S", "S", "standart", "standart", "sederhana", "sederhana"}) {
        auto p = std::make_unique<QProcess>();
        p->start(NUMBER_SERIES_WORKER, {conn, searchPath, QString::number(kEach), series});
        // The vector keeps the processes alive until they are waited for; destroying a QProcess
        // kills the program it runs. All of them are started before the first wait, otherwise they
        // would run one after another.
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    struct Series {
        const char* sql;
        const char* prefix;
        int width;
    };
    // Two series share each table and are told apart by the S, so each query must leave the other
    // series out. The prefix and width rebuild the full number, for example 26 and eight digits or
    // 26S and seven.
    const Series all[] = {
        {"SELECT DeliverableID FROM SOrderDeliverable WHERE DeliverableID NOT LIKE 'S%' ORDER BY 1", "", 8},
        {"SELECT DeliverableID FROM SOrderDeliverable WHERE DeliverableID LIKE 'S%' ORDER BY 1", "S", 7},
        {"SELECT NoFaktur FROM SalesInvoice WHERE NoFaktur NOT LIKE '26S%' ORDER BY 1", "26", 8},
        {"SELECT NoFaktur FROM SalesInvoice WHERE NoFaktur LIKE '26S%' ORDER BY 1", "26S", 7},
    };
    for (const auto& s : all) {
        const auto r = d.query(s.sql);
        ASSERT_EQ(r.size(), 2 * kEach) << s.prefix;
        // Row i must hold number i + 1, so the 24th simplified invoice is 26S0000024. This works
        // because zero padding makes text order equal to number order; a gap or a duplicate shifts
        // the rows and shows up here.
        for (int i = 0; i < r.size(); ++i)
            EXPECT_EQ(r.at(i, 0).toString(), s.prefix + QString::number(i + 1).rightJustified(s.width, '0'))
                << "gap or duplicate in series " << s.prefix;
    }
}

} // namespace
