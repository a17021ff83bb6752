// The invoice road's rules: figures per currency, the checks and postings of a
// new invoice and an edit, the line price, the register's list and the prints.
#include "InvoiceFixture.h"
#include "TestDb.h"
#include "db/RowAsRead.h"
#include "invoicing/InvoicePostings.h"
#include "invoicing/InvoicePrints.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace invoicetest;
using invoicing::InvoiceHeader;
using invoicing::InvoicePrint;
using invoicing::InvoiceSeries;
using invoicing::PrintPlan;
using invoicing::SaveOutcome;
using testsupport::TestDb;

namespace {

// Checks the way of an invoice from the delivery order's lines to the stored row: figures, checks
// at the save, edits, prices, deletion, the register and the print plans. Tests that need a
// database open their own TestDb, seed it and then call the invoicing functions, whose outcome
// kinds tell which rule refused. Total, VAT and amount due are worked out from the lines, so a
// test sets prices before it saves. Many tests take a reading, let another clerk act and then post
// with the old reading. A refusal must leave the tables as they were, which is checked by
// comparing rows before and after.
db::Money money(const char* text) {
    // Dereferenced without a check, so the text has to be a readable amount; it is meant for
    // literals in the tests.
    return *db::Money::parse(QString::fromLatin1(text));
}

// A header that can be saved for the seeded D.O as it stands: its own customer, an invoice date
// equal to the delivery date, no VAT, rupiah and no rate. Tests change a single field or two to
// reach one rule. It carries no total, because the save works that out.
InvoiceHeader header(const QString& doNo = "00000001", const QString& cust = "C0001") {
    InvoiceHeader h;
    h.faktur = "Y";
    h.tglSrtJln = kPosted;
    h.tglJthTmp = QDateTime(kNow.date(), QTime(0, 0));
    h.custId = cust;
    h.pajakBM = "N";
    h.tglFaktur = kPosted;
    h.valuta = "1";
    h.noSuratJln = doNo;
    return h;
}

void price(db::Database& d, const std::vector<qint64>& nos, const std::vector<const char*>& prices) {
    // Pairs lines and prices by index, so prices needs at least as many entries as nos. The prices
    // are stamped with "SPV", which a later test looks for. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    for (size_t i = 0; i < nos.size(); ++i)
        ASSERT_TRUE(invoicing::setLinePrice(d, nos[i], money(prices[i]), "SPV", kNow));
}

// The total is the sum of quantity times price, VAT is a tenth of it, and the amount due is both
// together. No database is needed, since figuresOf works on lines built in memory.
TEST(InvoiceFigures, TotalVatAndAmountDueInEachCurrency) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, const char*>> lines; // quantity, Unitprice as stored
        const char* pajakBM;
        const char* valuta;
        const char* total;
        const char* vat; // "" without VAT
        const char* due;
        const char* name;
        const char* sign;
    };
    // Rounding is to four decimals, half to even. 3 x 1.2345 = 3.7035, and its VAT 0.37035 lies
    // midway between 0.3703 and 0.3704, so it becomes 0.3704. For 0.0005 the VAT 0.00005 is a tie
    // that goes down to 0. A price is read from the number at its start: "12.5 kg" counts as 12.5,
    // while the code "A1" counts as nothing.
    const Case cases[] = {
        {"rupiah with VAT", {{10, "30"}, {5, "40"}}, "y", "1", "500", "50", "550", "Rupiah", "Rp."},
        {"rupiah without VAT", {{10, "30"}, {5, "40"}}, "N", "1", "500", "", "500", "Rupiah", "Rp."},
        {"a half on the VAT", {{1, "125"}}, "Y", "1", "125", "12.5", "137.5", "Rupiah", "Rp."},
        {"usd, VAT rounded half to even",
         {{3, "1.2345"}},
         "Y",
         "2",
         "3.7035",
         "0.3704",
         "4.0739",
         "USD",
         "$"},
        {"usd, a tie rounds to even", {{1, "0.0005"}}, "Y", "2", "0.0005", "0", "0.0005", "USD", "$"},
        {"yen", {{2.5, "1000"}, {1, "0.25"}}, "Y", "3", "2500.25", "250.025", "2750.275", "Yen", "Y"},
        {"unpriced lines hold the division code",
         {{7, "A1"}, {2, "12.5 kg"}},
         "N",
         "1",
         "25",
         "",
         "25",
         "Rupiah",
         "Rp."},
        {"a code the form does not know", {{1, "10"}}, "x", "9", "10", "", "10", "", "Rp."},
        // As the D.O's total and the invoice check read a price: blanks inside, an exponent.
        {"a price typed with blanks or an exponent",
         {{2, " 1 500 "}, {1, "1.5E3 per cone"}},
         "N",
         "1",
         "4500",
         "",
         "4500",
         "Rupiah",
         "Rp."},
    };
    for (const auto& c : cases) {
        std::vector<invoicing::InvoiceLine> lines;
        for (const auto& [q, p] : c.lines) {
            invoicing::InvoiceLine l;
            l.quantity = q;
            l.unitPrice = QString::fromLatin1(p);
            lines.push_back(l);
        }
        // The VAT flag is read without regard to case: "y" charges VAT just as "Y" does, and "N"
        // or "x" does not.
        const auto f = invoicing::figuresOf(lines, QString::fromLatin1(c.pajakBM));
        EXPECT_EQ(invoicing::plainAmount(f.total), c.total) << c.what;
        // No VAT and a VAT of zero are different results: the first is an absent value, shown here
        // as an empty text, the second prints as "0", as in the tie case.
        EXPECT_EQ(f.vat ? invoicing::plainAmount(*f.vat) : QString(), c.vat) << c.what;
        EXPECT_EQ(invoicing::plainAmount(f.totalDue), c.due) << c.what;
        // An unknown currency code does not fail. It gives an empty name with the rupiah sign, and
        // no rate.
        const auto cur = invoicing::currencyOf(QString::fromLatin1(c.valuta));
        EXPECT_EQ(cur.name, c.name) << c.what;
        EXPECT_EQ(cur.sign, c.sign) << c.what;
        // Of the codes tried here, "2" (USD) alone takes an exchange rate.
        EXPECT_EQ(cur.rate, QLatin1String(c.valuta) == QLatin1String("2")) << c.what;
    }
}

// The save repeats the checks itself and does not rely on what the form looked up earlier. The
// refused cases run first, while no invoice exists, so none of them can be answered with
// AlreadyInvoiced.
TEST(InvoicePostings, ANewInvoiceTakesItsFiguresFromTheLinesAndIsCheckedAgainAtTheSave) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 1}});
    addDeliveryOrder(d, "00000003", "C0001", {{"BNG00001", 1}});
    d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000003')");
    // 10 x 30 + 5 x 40 = 500, the total expected in the stored invoice below.
    price(d, nos, {"30", "40"});

    using K = SaveOutcome::Kind;
    struct Case {
        const char* what;
        InvoiceHeader h;
        K kind;
    };
    InvoiceHeader late = header();
    // One hour past thirty days after the delivery is too late, while exactly thirty days is
    // accepted further down. The limit is therefore inclusive and counts the time of day, not just
    // the date.
    late.tglFaktur = kPosted.addDays(30).addSecs(3600);
    InvoiceHeader onTheDay = header();
    onTheDay.tglFaktur = kPosted.addDays(30);
    InvoiceHeader otherCustomerLaterDate = header("00000001", "C0002");
    // The changed date makes the header differ from the delivery in two ways; the customer must
    // still be the reason given.
    otherCustomerLaterDate.tglFaktur = kPosted.addDays(1);
    InvoiceHeader badRate = header();
    badRate.valuta = "2";
    // A rate that cannot be read refuses the save; it is not dropped to store an invoice without
    // one.
    badRate.kurs = "15.000,5";
    const Case refused[] = {
        {"no D.O", header(""), K::NoDeliveryOrder},
        {"30 days and an hour", late, K::TooLate},
        {"another customer, also when the dates differ", otherCustomerLaterDate, K::CustomerDiffers},
        {"cancelled D.O", header("00000003"), K::Cancelled},
        {"D.O without lines", header("00000009"), K::NoLines},
        {"a rate that is no number", badRate, K::BadRate},
    };
    for (const auto& c : refused)
        EXPECT_EQ(invoicing::saveNewInvoice(d, c.h, InvoiceSeries::Standard, kNow.date(), "ANI").kind, c.kind)
            << c.what;
    // None of the refused saves left a row, which also means that the first accepted invoice gets
    // number 1.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0);

    InvoiceHeader h = onTheDay;
    h.pajakBM = "Y";
    h.valuta = "2";
    h.kurs = "15250.5";
    const auto o = invoicing::saveNewInvoice(d, h, InvoiceSeries::Standard, kNow.date(), "ANI");
    ASSERT_EQ(o.kind, K::Saved);
    // A standard number is the two-digit year and eight digits; a simplified one is the year, an S
    // and seven digits. Both come to ten characters.
    EXPECT_EQ(o.noFaktur, "2600000001");
    const auto stored = invoicing::loadInvoice(d, o.noFaktur);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->total, money("500"));
    // The stored amount due includes the VAT: 500 + 50.
    EXPECT_EQ(stored->totalDue, money("550"));
    EXPECT_EQ(stored->kurs, money("15250.5"));
    EXPECT_EQ(stored->tglFaktur, kPosted.addDays(30));

    // The D.O is billed now; the simplified series starts on its own.
    EXPECT_EQ(invoicing::saveNewInvoice(d, header(), InvoiceSeries::Simplified, kNow.date(), "ANI").kind,
              K::AlreadyInvoiced);
    const auto s =
        invoicing::saveNewInvoice(d, header("00000002"), InvoiceSeries::Simplified, kNow.date(), "ANI");
    EXPECT_EQ(s.noFaktur, "26S0000001");
    EXPECT_FALSE(invoicing::loadInvoice(d, s.noFaktur)->kurs) << "no rate typed, none stored";
}

// A stored price past the range of an amount (an older or imported row: the
// price editor refuses one) is never counted as 0: the figures are refused
// naming it, and a save or an edit stops whole.
TEST(InvoicePostings, APricePastTheRangeStopsTheSaveWhole) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    price(d, nos, {"1000", "30"});
    // This first invoice is the one that the edit below tries to move onto the D.O with the
    // unusable price.
    const auto saved = invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI");
    ASSERT_EQ(saved.kind, SaveOutcome::Kind::Saved);
    const auto before = d.query("SELECT * FROM SalesInvoice ORDER BY NoFaktur");
    // Two lines, of which only the second gets the unusable price. The first keeps an ordinary
    // one, so if the bad line were counted as 0 the total would look plausible.
    const auto two = addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 1}, {"BNG00001", 1}});
    // The last value is just one step too low: in ten-thousandths it is -9223372036854775809, one
    // below the smallest signed 64-bit number. The first exceeds the upper end by less than one
    // whole unit.
    for (const char* stored : {"922337203685478", "99999999999999999", "1.5E+20", "-922337203685477.5809"}) {
        SCOPED_TRACE(stored);
        d.exec("UPDATE SOrderDeliveryDetail SET Unitprice = ? WHERE No = ?", {"1000", two[0]});
        d.exec("UPDATE SOrderDeliveryDetail SET Unitprice = ? WHERE No = ?", {QLatin1String(stored), two[1]});
        const auto lines = invoicing::invoiceLines(d, "00000002");
        const QString told = QStringLiteral("The amount \"%1\" is out of range").arg(QLatin1String(stored));
        // Runs one action and expects an overflow_error whose message starts with the stored price
        // as it was written. An action that returns normally is reported as a failure.
        const auto refusedWith = [&](const auto& act) {
            try {
                act();
                ADD_FAILURE() << "taken";
            } catch (const std::overflow_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(told)) << e.what();
            }
        };
        // The same refusal is wanted on three paths: the calculation alone, a new invoice, and an
        // edit that moves an existing invoice onto this D.O.
        refusedWith([&] { invoicing::figuresOf(lines, "N"); });
        refusedWith([&] {
            invoicing::saveNewInvoice(d, header("00000002"), InvoiceSeries::Standard, kNow.date(), "ANI");
        });
        refusedWith(
            [&] { invoicing::saveInvoiceEdit(d, saved.noFaktur, header("00000002"), "SPV", "ANI", kNow); });
        // Compares all columns of the table, so a partly written edit of the first invoice would
        // show as well as a new row.
        EXPECT_EQ(d.query("SELECT * FROM SalesInvoice ORDER BY NoFaktur").cells, before.cells);
    }
}

TEST(InvoicePostings, AUsedUpSeriesRefusesTheSave) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 1}});
    // The highest number of each series in 2026: seven nines after the S here, eight nines after
    // the year in the next row. Both rows carry other D.O numbers, so the save is refused for the
    // series and not because the D.O is already billed.
    d.exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('26S9999999', '99999999')");
    d.exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('2699999999', '99999998')");
    for (auto s : {InvoiceSeries::Simplified, InvoiceSeries::Standard})
        EXPECT_EQ(invoicing::saveNewInvoice(d, header(), s, kNow.date(), "ANI").kind,
                  SaveOutcome::Kind::SeriesUsedUp);
    // The two rows put in above are still the only ones: nothing was saved under a wrapped or
    // longer number.
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 2);
    // Another year has numbers again.
    EXPECT_EQ(
        invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, QDate(2027, 1, 2), "ANI").noFaktur,
        "2700000001");
}

TEST(InvoicePostings, AnEditLogsBeforeAndAfterAndKeepsToItsOwnDeliveryOrder) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    price(d, {nos[0], nos[1]}, {"8", "8"}); // 10 x 8 + 5 x 8 = 120
    addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 1}});
    const QString no =
        invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI").noFaktur;
    // Bills the second D.O so that it is taken when the edit below tries to move there. Its line
    // still holds the division code, which counts as no price.
    invoicing::saveNewInvoice(d, header("00000002"), InvoiceSeries::Standard, kNow.date(), "ANI");

    // Turning VAT on changes the amount due while the total stays: 120 becomes 120 + 12 = 132.
    InvoiceHeader h = header();
    h.pajakBM = "Y";
    h.tglFaktur = kPosted.addDays(2);
    ASSERT_EQ(invoicing::saveInvoiceEdit(d, no, h, "SPV", "BUDI", kNow).kind, SaveOutcome::Kind::Saved);
    // One log row holds both states: the plain columns keep the invoice before the edit, the
    // columns starting with "To" the invoice after it.
    auto log =
        d.query("SELECT Total, TotalDue, ToTotal, ToTotalDue, ToPajakBM, ToNoFaktur, EditReff, UserName "
                "FROM SalesInvoiceEdit");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 0)), money("120"));
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 1)), money("120"));
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 2)), money("120"));
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 3)), money("132"));
    EXPECT_EQ(log.at(0, 4).toString(), "Y");
    EXPECT_EQ(log.at(0, 5).toString(), no);
    EXPECT_EQ(log.at(0, 6).toString(), "SPV");
    EXPECT_EQ(log.at(0, 7).toString(), "BUDI");
    // The invoice row carries the same stamp as its log: who authorised the edit, who made it and
    // when.
    const auto row = d.query(
        "SELECT TotalDue, EditReff, UserName, LastEditDate FROM SalesInvoice WHERE NoFaktur = ?", {no});
    EXPECT_EQ(db::Money::fromVariant(row.at(0, 0)), money("132"));
    EXPECT_EQ(row.at(0, 1).toString(), "SPV");
    EXPECT_EQ(row.at(0, 2).toString(), "BUDI");
    EXPECT_EQ(row.at(0, 3).toDateTime(), kNow);

    // Moving the invoice onto a D.O another invoice bills is refused; nothing is logged.
    EXPECT_EQ(invoicing::saveInvoiceEdit(d, no, header("00000002"), "SPV", "BUDI", kNow).kind,
              SaveOutcome::Kind::AlreadyInvoiced);
    // A second edit: its "before" is the first edit's "after".
    h.pajakBM = "N";
    // Saved a minute later so that the two log rows have different times and sorting them by
    // LastEditDate gives a fixed order.
    ASSERT_EQ(invoicing::saveInvoiceEdit(d, no, h, "SPV", "BUDI", kNow.addSecs(60)).kind,
              SaveOutcome::Kind::Saved);
    log = d.query("SELECT TotalDue, ToTotalDue, PajakBM FROM SalesInvoiceEdit ORDER BY LastEditDate");
    // Two rows for two accepted edits; the refused move between them wrote none.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(db::Money::fromVariant(log.at(1, 0)), money("132"));
    EXPECT_EQ(db::Money::fromVariant(log.at(1, 1)), money("120"));
    EXPECT_EQ(log.at(1, 2).toString(), "Y");
    EXPECT_EQ(invoicing::saveInvoiceEdit(d, "2600000099", h, "SPV", "BUDI", kNow).kind,
              SaveOutcome::Kind::NotFound);
}

// Two connections to one database stand for two clerks. The lookup of each finds the D.O free, so
// the rule has to hold at the save and not at the lookup.
TEST(InvoicePostings, OneInvoicePerDeliveryOrderUnderTwoUsers) {
    testsupport::SharedTestDb shared;
    auto& a = shared.db();
    seed(a);
    auto b = db::Database::open(db::parseConnectionString(shared.connectionString()), {}, "second_user");
    // The second connection runs the search path script for itself, unless it is "-", so that both
    // connections work on the same tables.
    if (shared.searchPath() != "-") b->execScript(shared.searchPath());
    // Both forms looked the D.O up before either saved.
    EXPECT_EQ(invoicing::lookUpDeliveryOrder(a, "00000001").kind,
              invoicing::DeliveryOrderLookup::Kind::Found);
    EXPECT_EQ(invoicing::lookUpDeliveryOrder(*b, "00000001").kind,
              invoicing::DeliveryOrderLookup::Kind::Found);
    EXPECT_EQ(invoicing::saveNewInvoice(a, header(), InvoiceSeries::Standard, kNow.date(), "ANI").kind,
              SaveOutcome::Kind::Saved);
    // The other series is used on purpose: a different kind of number does not allow a second
    // invoice for the same D.O.
    const auto second =
        invoicing::saveNewInvoice(*b, header(), InvoiceSeries::Simplified, kNow.date(), "BUDI");
    EXPECT_EQ(second.kind, SaveOutcome::Kind::AlreadyInvoiced);
    // The refusal carries the invoice that already bills the D.O, with its number and the user who
    // saved it, so that the second clerk can be told.
    ASSERT_TRUE(second.other);
    EXPECT_EQ(second.other->noFaktur, "2600000001");
    EXPECT_EQ(second.other->userName, "ANI");
    EXPECT_EQ(a.value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 1);
    // The table itself refuses a second row of the D.O.
    EXPECT_THROW(b->exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('26S0000001', '00000001')"),
                 db::Error);
}

// Nothing under an invoice changes but through its own edit: once its D.O is
// invoiced no price of it moves, whether the editor read the line before the
// invoice, after it, or not at all; the clerk learns which invoice bills it.
// The invoice's own edit takes a price (written only by its save), another
// invoice's edit does not. The invoice's Total stays its lines' total. Without
// the invoice the D.O is priced again.
TEST(InvoicePostings, AnInvoicedDeliveryOrdersPricesStayAsInvoiced) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    price(d, nos, {"10", "20"}); // 10 x 10 + 5 x 20 = 200
    // Has to be read before the save below, as it stands for an editor that was opened while the
    // D.O was still free.
    const db::RowAsRead readBefore = invoicing::lineAsRead(d, nos[0]);
    const auto saved = invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI");
    ASSERT_EQ(saved.kind, SaveOutcome::Kind::Saved);
    // Three states an editor can be in when its price arrives. The empty reading stands for a
    // caller that has nothing to compare with.
    const struct {
        const char* what;
        db::RowAsRead asRead;
    } editors[] = {{"read before the invoice", readBefore},
                   {"read after it", invoicing::lineAsRead(d, nos[0])},
                   {"a posting that read nothing", {}}};
    for (const auto& e : editors) {
        SCOPED_TRACE(e.what);
        // The answer is Invoiced for all three, also where the reading matches the line. An
        // up-to-date reading does not open an invoiced line.
        const auto o = invoicing::setLinePrice(d, nos[0], money("25"), "BUDI", kNow, e.asRead);
        EXPECT_EQ(o.kind, invoicing::PriceOutcome::Kind::Invoiced);
        ASSERT_TRUE(o.invoice);
        EXPECT_EQ(o.invoice->noFaktur, saved.noFaktur);
        EXPECT_EQ(o.invoice->userName, "ANI");
    }
    for (const auto& e : editors) {
        SCOPED_TRACE(e.what);
        // Kind Saved here means that the edit may take the price. The check itself writes nothing:
        // the line still has its old price further down.
        EXPECT_EQ(invoicing::checkEditPrice(d, nos[0], saved.noFaktur, e.asRead).kind,
                  invoicing::PriceOutcome::Kind::Saved);
        // The line belongs to another invoice than the one named, so the price is refused, and the
        // outcome names the invoice that does bill it.
        const auto other = invoicing::checkEditPrice(d, nos[0], "2600000099", e.asRead);
        EXPECT_EQ(other.kind, invoicing::PriceOutcome::Kind::Invoiced);
        ASSERT_TRUE(other.invoice);
        EXPECT_EQ(other.invoice->noFaktur, saved.noFaktur);
    }
    // A line number that does not exist is reported as Gone, even though the invoice named is a
    // real one.
    EXPECT_EQ(invoicing::checkEditPrice(d, 999999, saved.noFaktur).kind, invoicing::PriceOutcome::Kind::Gone);
    // Neither the refused 25 nor a stamp by BUDI reached the line: it still has the price and the
    // "SPV" set by the price helper.
    EXPECT_EQ(d.value("SELECT Unitprice FROM SOrderDeliveryDetail WHERE No = ?", {nos[0]}).toString(), "10");
    EXPECT_EQ(d.value("SELECT EditReff FROM SOrderDeliveryDetail WHERE No = ?", {nos[0]}).toString(), "SPV");
    // The stored total is compared with one worked out afresh from the lines, which would differ
    // if any price had moved under the invoice.
    EXPECT_EQ(db::Money::fromVariant(d.value("SELECT Total FROM SalesInvoice")),
              invoicing::figuresOf(invoicing::invoiceLines(d, "00000001"), "N").total);

    // Deleting the invoice releases its D.O, so the same line accepts the same price that was
    // refused above. The reading is taken afresh for this.
    ASSERT_TRUE(invoicing::deleteInvoice(d, saved.noFaktur));
    EXPECT_TRUE(
        invoicing::setLinePrice(d, nos[0], money("25"), "BUDI", kNow, invoicing::lineAsRead(d, nos[0])));
}

// The price editor's OK writes the line only as the editor read it: another
// clerk's price, a quantity changed or the line removed meanwhile refuse it
// whole; the same values written again are no change.
TEST(InvoicePostings, APriceIsRefusedWhenItsLineChangedSinceTheEditorReadIt) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    using K = invoicing::PriceOutcome::Kind;
    // Each case puts one statement between the editor's reading and its save. Writing the same
    // price again is accepted because the values are compared, not whether somebody wrote. The
    // removal stands last, since the reset at the top of the loop cannot bring a deleted line
    // back.
    const struct {
        const char* what;
        const char* meanwhile; // another clerk's statement on the line; nullptr: none
        K expected;
    } cases[] = {
        {"nothing meanwhile", nullptr, K::Saved},
        {"the same price written again", "UPDATE SOrderDeliveryDetail SET Unitprice = 'A1' WHERE No = ?",
         K::Saved},
        {"another price", "UPDATE SOrderDeliveryDetail SET Unitprice = '25' WHERE No = ?",
         K::ChangedMeanwhile},
        {"another quantity", "UPDATE SOrderDeliveryDetail SET Quantity = 9 WHERE No = ?",
         K::ChangedMeanwhile},
        {"the line removed", "DELETE FROM SOrderDeliveryDetail WHERE No = ?", K::Gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the line back to its starting values, because an earlier case may have left another
        // price or quantity.
        d.exec("UPDATE SOrderDeliveryDetail SET Unitprice = 'A1', Quantity = 10 WHERE No = ?", {nos[0]});
        // The reading must lie between the reset and the other clerk's statement; taken any later
        // it would already hold the change and nothing would be refused.
        const db::RowAsRead asRead = invoicing::lineAsRead(d, nos[0]);
        if (c.meanwhile) d.exec(QLatin1String(c.meanwhile), {nos[0]});
        // Read after the other clerk's statement, so that the comparison at the end shows only
        // what setLinePrice did.
        const auto before =
            d.query("SELECT Unitprice, Quantity, EditReff FROM SOrderDeliveryDetail WHERE No = ?", {nos[0]});
        EXPECT_EQ(invoicing::setLinePrice(d, nos[0], money("12"), "SPV", kNow, asRead).kind, c.expected);
        const auto after =
            d.query("SELECT Unitprice, Quantity, EditReff FROM SOrderDeliveryDetail WHERE No = ?", {nos[0]});
        if (c.expected == K::Saved)
            EXPECT_EQ(after.at(0, 0).toString(), "12");
        else
            EXPECT_EQ(after.cells, before.cells) << "nothing written";
    }
}

// An invoice stores the figures its clerk confirmed, or nothing: the lines the
// form totalled are compared with the D.O's lines inside the save, and an edit
// compares the invoice as its form read it. Another clerk's change meanwhile
// refuses the save whole; the same figures save.
TEST(InvoicePostings, AnInvoiceStoresTheFiguresItsClerkConfirmedOrNothing) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    price(d, nos, {"10", "20"});
    using K = SaveOutcome::Kind;
    // Besides a changed price and quantity, an added line refuses the save too: the confirmed
    // lines must match the D.O's lines as a whole, not only those the form knew.
    const struct {
        const char* what;
        const char* meanwhile; // on the D.O's lines (the first line's No bound), or nullptr
        K expected;
    } newInvoice[] = {
        {"lines as confirmed", nullptr, K::Saved},
        {"a price changed", "UPDATE SOrderDeliveryDetail SET Unitprice = '25' WHERE No = ?",
         K::LinesChangedMeanwhile},
        {"a quantity changed", "UPDATE SOrderDeliveryDetail SET Quantity = 11 WHERE No = ?",
         K::LinesChangedMeanwhile},
        {"a line added",
         "INSERT INTO SOrderDeliveryDetail (DeliverableID, KD_Cust, Quantity, ProductID, Unitprice) SELECT "
         "DeliverableID, KD_Cust, 1, ProductID, '5' FROM SOrderDeliveryDetail WHERE No = ?",
         K::LinesChangedMeanwhile},
    };
    for (const auto& c : newInvoice) {
        SCOPED_TRACE(c.what);
        // The invoice from the first case would otherwise refuse the later ones as AlreadyInvoiced
        // before their lines matter.
        d.exec("DELETE FROM SalesInvoice");
        // Takes out a line added by a case; such a line has a higher No than the two seeded ones.
        // Together with the update below this brings the D.O back to 10 x 10 + 5 x 20 = 200.
        d.exec("DELETE FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001' AND No > ?", {nos[1]});
        d.exec("UPDATE SOrderDeliveryDetail SET Unitprice = '10', Quantity = 10 WHERE No = ?", {nos[0]});
        invoicing::AsConfirmed confirmed;
        // What the clerk saw and agreed to. It is read before the other statement runs, and the
        // save compares it with the lines it then finds.
        confirmed.lines = invoicing::invoiceLines(d, "00000001");
        if (c.meanwhile) d.exec(QLatin1String(c.meanwhile), {nos[0]});
        const auto o =
            invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI", confirmed);
        EXPECT_EQ(o.kind, c.expected);
        const db::Result stored = d.query("SELECT Total FROM SalesInvoice");
        if (c.expected == K::Saved) {
            ASSERT_EQ(stored.size(), 1);
            EXPECT_EQ(db::Money::fromVariant(stored.at(0, 0)), money("200")) << "the figures confirmed";
        } else {
            EXPECT_EQ(stored.size(), 0);
        }
    }

    // The edit: the invoice as the form read it.
    d.exec("DELETE FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001' AND No > ?", {nos[1]});
    // Possible because the last case above was refused and left the D.O without an invoice. The
    // edits below all work on this one.
    const QString no =
        invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI").noFaktur;
    // Stops here if the save was refused, since the edits below would then look for an invoice
    // without a number.
    ASSERT_FALSE(no.isEmpty());
    // The steps between reading and saving are functions and not SQL texts, because they go
    // through the edit and the delete themselves. The deletion comes last, as it leaves no invoice
    // for a further case.
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        K expected;
    } edits[] = {
        {"read as stored", [] {}, K::Saved},
        {"another clerk's edit",
         [&] {
             // The other clerk changes a field that has no part in the amounts. The later save is
             // refused all the same, so the whole invoice is compared and not just its figures.
             InvoiceHeader other = header();
             other.faktur = "N";
             ASSERT_EQ(invoicing::saveInvoiceEdit(d, no, other, "SPV", "BUDI", kNow).kind, K::Saved);
         },
         K::ChangedMeanwhile},
        {"the invoice deleted", [&] { invoicing::deleteInvoice(d, no); }, K::NotFound},
    };
    for (const auto& c : edits) {
        SCOPED_TRACE(c.what);
        invoicing::AsConfirmed confirmed;
        // Read anew in each pass, since the earlier cases changed the invoice; an old reading
        // would refuse even the case that is meant to save.
        confirmed.invoice = invoicing::invoiceAsRead(d, no);
        confirmed.lines = invoicing::invoiceLines(d, "00000001");
        c.meanwhile();
        const auto before = d.query("SELECT * FROM SalesInvoice ORDER BY NoFaktur").cells;
        // Counted after the other clerk's step, because that edit writes a log row of its own.
        const int logged = d.value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt();
        InvoiceHeader h = header();
        h.pajakBM = "Y";
        EXPECT_EQ(invoicing::saveInvoiceEdit(d, no, h, "SPV", "ANI", kNow, confirmed).kind, c.expected);
        if (c.expected != K::Saved) {
            EXPECT_EQ(d.query("SELECT * FROM SalesInvoice ORDER BY NoFaktur").cells, before);
            EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt(), logged);
        }
    }
}

// The edit's prices go into the D.O's lines in the edit's save, with the
// invoice's figures they make and the edit's stamp; a price for a line that is
// not the D.O's refuses the save whole.
TEST(InvoicePostings, AnEditStoresItsPricesWithTheInvoicesFigures) {
    TestDb t;
    auto& d = t.db();
    const auto nos = seed(d);
    price(d, nos, {"10", "20"}); // 10 x 10 + 5 x 20 = 200
    const QString no =
        invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI").noFaktur;
    ASSERT_FALSE(no.isEmpty());
    // A line of another D.O, used to try to slip a price for it into this invoice's edit.
    const auto elsewhere = addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 1}});
    auto priceOf = [&](qint64 line) {
        return d.value("SELECT Unitprice FROM SOrderDeliveryDetail WHERE No = ?", {line}).toString();
    };
    invoicing::AsConfirmed confirmed;
    confirmed.invoice = invoicing::invoiceAsRead(d, no);
    confirmed.lines = invoicing::invoiceLines(d, "00000001");
    const InvoiceHeader h = header();

    // One of the two prices is for the invoice's own line and would be accepted alone. Sending it
    // together with the foreign one shows that the refusal covers both.
    EXPECT_EQ(invoicing::saveInvoiceEdit(d, no, h, "DEWI", "ANI", kNow, confirmed,
                                         {{nos[0], money("4.6")}, {elsewhere[0], money("1")}})
                  .kind,
              SaveOutcome::Kind::LinesChangedMeanwhile);
    // The valid price was not written either, and the foreign line still holds its division code.
    EXPECT_EQ(priceOf(nos[0]), "10");
    EXPECT_EQ(priceOf(elsewhere[0]), "A1");
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt(), 0);

    // The earlier reading can be used again, because the refused save changed neither the invoice
    // nor its lines.
    const auto o =
        invoicing::saveInvoiceEdit(d, no, h, "DEWI", "ANI", kNow, confirmed, {{nos[0], money("4.6")}});
    ASSERT_EQ(o.kind, SaveOutcome::Kind::Saved);
    // 10 x 4.6 + 5 x 20 = 146. The new price is part of the figures of the same save, although the
    // confirmed lines still carry the old one.
    EXPECT_EQ(o.figures.total, money("146"));
    EXPECT_EQ(priceOf(nos[0]), "4.6");
    // A line for which the edit brings no price keeps the one it had.
    EXPECT_EQ(priceOf(nos[1]), "20");
    const auto line =
        d.query("SELECT EditReff, LastEditDate FROM SOrderDeliveryDetail WHERE No = ?", {nos[0]});
    // The changed line gets the edit's own stamp in place of the "SPV" from the first pricing.
    EXPECT_EQ(line.at(0, 0).toString(), "DEWI");
    EXPECT_EQ(line.at(0, 1).toDateTime(), kNow);
    EXPECT_EQ(db::Money::fromVariant(d.value("SELECT Total FROM SalesInvoice")), money("146"));
    const auto log = d.query("SELECT Total, ToTotal FROM SalesInvoiceEdit");
    ASSERT_EQ(log.size(), 1);
    // The log keeps the total from before the new price, 200, beside the 146 it led to.
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 0)), money("200"));
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 1)), money("146"));
}

// The register's delete removes the invoice only as its list read it: another
// clerk's edit meanwhile refuses it, one deleted meanwhile is gone.
TEST(InvoicePostings, ADeleteRemovesOnlyTheInvoiceAsListed) {
    TestDb t;
    auto& d = t.db();
    price(d, seed(d), {"10", "20"});
    using K = invoicing::DeleteOutcome::Kind;
    // The column left tells how many invoices remain: a refused delete leaves the edited one,
    // while in the other two cases none is there afterwards.
    const struct {
        const char* what;
        // Takes the invoice number as an argument because the invoice is made anew in each pass.
        std::function<void(const QString&)> meanwhile;
        K expected;
        int left;
    } cases[] = {
        {"as listed", [](const QString&) {}, K::Deleted, 0},
        {"edited meanwhile",
         [&](const QString& no) {
             InvoiceHeader h = header();
             h.pajakBM = "Y";
             ASSERT_EQ(invoicing::saveInvoiceEdit(d, no, h, "SPV", "BUDI", kNow).kind,
                       SaveOutcome::Kind::Saved);
         },
         K::ChangedMeanwhile, 1},
        {"deleted meanwhile", [&](const QString& no) { ASSERT_TRUE(invoicing::deleteInvoice(d, no)); },
         K::Gone, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.exec("DELETE FROM SalesInvoice");
        const QString no =
            invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI").noFaktur;
        // Row 0 is the invoice just saved, since the table was emptied before it. The reading
        // comes from the register's own list, as the delete compares with what the clerk saw
        // there.
        const db::RowAsRead listed = invoicing::registerRowAsRead(invoicing::invoiceRegister(d), 0);
        c.meanwhile(no);
        EXPECT_EQ(invoicing::deleteInvoice(d, no, listed).kind, c.expected);
        EXPECT_EQ(d.value("SELECT COUNT(*) FROM SalesInvoice").toInt(), c.left);
    }
}

TEST(InvoicePostings, ThePriceGoesIntoExactlyItsLine) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    // Two lines of one product: each keeps its own price.
    const auto nos = addDeliveryOrder(d, "00000002", "C0001", {{"BNG00001", 4}, {"BNG00001", 6}});
    // Prices the second line by its No. An update by D.O and product would hit both lines, and the
    // checks below on the first line would fail.
    ASSERT_TRUE(invoicing::setLinePrice(d, nos[1], money("12.5"), "SPV", kNow));
    const auto r =
        d.query("SELECT Unitprice, EditReff, LastEditDate FROM SOrderDeliveryDetail WHERE DeliverableID = "
                "'00000002' ORDER BY No");
    EXPECT_EQ(r.at(0, 0).toString(), "A1");
    EXPECT_TRUE(r.at(0, 1).isNull());
    EXPECT_EQ(r.at(1, 0).toString(), "12.5");
    EXPECT_EQ(r.at(1, 1).toString(), "SPV");
    EXPECT_EQ(r.at(1, 2).toDateTime(), kNow);
    // 6 x 12.5 = 75; the first line still holds the division code "A1" and adds nothing.
    EXPECT_EQ(invoicing::plainAmount(invoicing::figuresOf(invoicing::invoiceLines(d, "00000002"), "N").total),
              "75");
    EXPECT_FALSE(invoicing::setLinePrice(d, 999999, money("1"), "SPV", kNow)) << "a line that is gone";

    struct P {
        const char* typed;
        const char* price; // nullptr: refused
    };
    // A typed price needs plain digits with at most four decimals after a point: zero is allowed,
    // while a sign, a comma, a fifth decimal or letters are refused. This is stricter than reading
    // a stored price, where text after the number is passed over.
    const P prices[] = {{"12.5", "12.5"},
                        {" 0 ", "0"},
                        {"\t25\r\n", "25"},
                        {"\f15000", nullptr}, // read as no number where a price text is read
                        {"1000000", "1000000"},
                        {"0.1234", "0.1234"},
                        {"-1", nullptr},
                        {"", nullptr},
                        {"abc", nullptr},
                        {"1.23456", nullptr},
                        {"1,5", nullptr},
                        {"+3", nullptr},
                        {"99999999999999999999 kg", nullptr}}; // no number, whatever its length
    for (const auto& p : prices) {
        const auto m = invoicing::parseUnitPrice(QString::fromLatin1(p.typed));
        // An unexpected refusal is shown as the word "refused", so a failure message tells it
        // apart from a wrong amount.
        if (p.price)
            EXPECT_EQ(m ? invoicing::plainAmount(*m) : QString("refused"), p.price) << p.typed;
        else
            EXPECT_FALSE(m) << p.typed;
    }
    // Past the range a price is refused with the message that names it, as every amount typed.
    for (const char* typed : {"99999999999999999999", "922337203685477.5808"})
        for (const auto& read : {std::function<void()>([&] { invoicing::parseUnitPrice(typed); }),
                                 std::function<void()>([&] { invoicing::parseRate(typed); })})
            try {
                // Has to throw: returning no value, as for "abc", would lose the message that
                // names the amount. The smaller number is one ten-thousandth above the highest
                // amount, 922337203685477.5807.
                read();
                ADD_FAILURE() << typed << ": read";
            } catch (const std::overflow_error& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
                    QStringLiteral("The amount \"%1\" is out of range").arg(QLatin1String(typed))));
            }
}

// The kind depends on the tax number of the customer's group. An empty one leads to "sederhana"; a
// number, a NULL or a customer without a row leads to "standart".
TEST(InvoicePostings, AddChoosesTheTaxInvoiceKindFromTheCustomersGroup) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    addDeliveryOrder(d, "00000002", "C0002", {{"BNG00001", 1}});
    addDeliveryOrder(d, "00000003", "C0404", {{"BNG00001", 1}}); // no customer row
    // The default QVariant is stored as NULL, unlike the empty text that C0002's group has. The
    // two lead to different kinds.
    addCustomer(d, "C0003", "PT Tanpa", "G3", QVariant());
    addDeliveryOrder(d, "00000004", "C0003", {{"BNG00001", 1}});
    using K = invoicing::NewInvoiceCheck::Kind;
    struct Case {
        const char* doNo;
        K kind;
        const char* status;
        const char* cust;
    };
    const Case cases[] = {
        {"00000001", K::Ok, "standart", "C0001"}, {"00000002", K::Ok, "sederhana", "C0002"},
        {"00000003", K::Ok, "standart", "C0404"}, {"00000004", K::Ok, "standart", "C0003"},
        {"00000009", K::NoLines, "", ""},         {"", K::NoLines, "", ""},
    };
    // For the D.O whose customer has no row, the customer code is still returned, as it stands in
    // the D.O's lines. Without lines, both the status and the customer stay empty.
    for (const auto& c : cases) {
        const auto r = invoicing::checkNewInvoice(d, c.doNo);
        EXPECT_EQ(r.kind, c.kind) << c.doNo;
        EXPECT_EQ(r.fakStatus, c.status) << c.doNo;
        EXPECT_EQ(r.custId, c.cust) << c.doNo;
    }
    invoicing::saveNewInvoice(d, header(), InvoiceSeries::Standard, kNow.date(), "ANI");
    // The D.O that was Ok in the loop is now refused, so the check already stops the clerk before
    // the form is filled in.
    EXPECT_EQ(invoicing::checkNewInvoice(d, "00000001").kind, K::AlreadyInvoiced);
}

TEST(InvoiceRegister, ListsInvoicesWhoseCustomerIsGoneAndFindsUpwards) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    // The last eight characters serve as D.O number, which gives each invoice a different one; the
    // table refuses two invoices for the same D.O.
    for (const char* no : {"2600000001", "2600000002", "26S0000001"})
        d.exec("INSERT INTO SalesInvoice (NoFaktur, CustID, NoSuratJln, Valuta) VALUES (?, 'C0001', ?, '1')",
               {QString::fromLatin1(no), QString::fromLatin1(no).right(8)});
    d.exec("UPDATE SalesInvoice SET CustID = 'GONE' WHERE NoFaktur = '2600000002'");
    auto r = invoicing::invoiceRegister(d);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(0, 0).toString(), "26S0000001") << "simplified numbers sort above the standard ones";
    // The invoice stays in the list with its customer code although no customer matches it, and
    // the column taken from the customer is NULL. An inner join would lose the row.
    EXPECT_EQ(r.at(1, 2).toString(), "GONE");
    EXPECT_TRUE(r.at(1, 3).isNull());
    r = invoicing::invoiceRegister(d, QString("2600000002"));
    // With a number given, two of the three invoices are listed and the given one comes first,
    // where the full list began with 26S0000001.
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0, 0).toString(), "2600000002");
    EXPECT_TRUE(invoicing::deleteInvoice(d, "2600000002"));
    // The second delete finds nothing and says so with false, without an error.
    EXPECT_FALSE(invoicing::deleteInvoice(d, "2600000002"));
    // The quote in the search text must not end the value inside the statement; the search just
    // finds no invoice.
    EXPECT_EQ(invoicing::invoiceRegister(d, QString("O'Brien")).size(), 0);
}

TEST(InvoicePrints, SeriesThenCancellationThenCurrency) {
    TestDb t;
    auto& d = t.db();
    // The cancellation is looked up by the D.O number. The invoices themselves are not in the
    // database: planPrint gets the current one as a value.
    d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000009')");
    using R = PrintPlan::Refusal;
    struct Case {
        const char* what;
        InvoicePrint print;
        invoicing::CurrentInvoice cur;
        R refusal;
        const char* templ;
        const char* formula;
    };
    // Blanks around the invoice number are removed before the series is recognised and the formula
    // is built.
    const invoicing::CurrentInvoice sRp{" 26S0000001 ", "C0001", "00000001", "1"};
    // The blanks around the customer code are there for the receipt, whose formula keeps them as
    // they are.
    const invoicing::CurrentInvoice stdUsd{"2600000002", " C0001 ", "00000002", "2"};
    const invoicing::CurrentInvoice sUsd{"26S0000003", "C0001", "00000003", "2"};
    const invoicing::CurrentInvoice yen{"2600000004", "C0001", "00000004", "3"};
    const invoicing::CurrentInvoice cancelled{"2600000005", "C0001", "00000009", "1"};
    const invoicing::CurrentInvoice quote{"2600000006", "O'Brien", "00000006", "1"};
    // Where several rules could apply, the order matters: the series is checked first, then the
    // cancellation, then the currency. QuickTax skips the series refusal by choosing the form that
    // fits the number, but the other two still stop it. A receipt is printed even for a cancelled
    // D.O. A quote in the customer code is doubled, so O'Brien stays a single value in the
    // formula.
    const Case cases[] = {
        {"simplified, standard form", InvoicePrint::StandardTax, sRp, R::UseSimplified, "", ""},
        {"simplified rupiah", InvoicePrint::SimplifiedTax, sRp, R::None, "\\report\\InvPajak.rpt",
         "{SalesInvoice.NoFaktur}='26S0000001'"},
        {"standard, simplified form", InvoicePrint::SimplifiedTax, stdUsd, R::UseStandard, "", ""},
        {"standard usd", InvoicePrint::StandardTax, stdUsd, R::None, "\\report\\InvPajakUSD.rpt",
         "{SalesInvoice.NoFaktur}='2600000002'"},
        {"simplified usd", InvoicePrint::SimplifiedTax, sUsd, R::None, "\\report\\InvPajakUSDSdh.rpt",
         "{SalesInvoice.NoFaktur}='26S0000003'"},
        {"F9 takes the invoice's own series", InvoicePrint::QuickTax, sUsd, R::None,
         "\\report\\InvPajakUSDSdh.rpt", "{SalesInvoice.NoFaktur}='26S0000003'"},
        {"yen has no tax invoice", InvoicePrint::StandardTax, yen, R::NoTaxInvoice, "", ""},
        {"F9 in yen says so too", InvoicePrint::QuickTax, yen, R::NoTaxInvoice, "", ""},
        {"yen invoice prints", InvoicePrint::Invoice, yen, R::None, "\\report\\Invoice2.rpt",
         "{SalesInvoice.CustID}='C0001' AND {SalesInvoice.NoFaktur}='2600000004'"},
        {"cancelled invoice", InvoicePrint::Invoice, cancelled, R::CancelledInvoice, "", ""},
        {"cancelled tax invoice", InvoicePrint::StandardTax, cancelled, R::CancelledTax, "", ""},
        {"F9 checks the cancellation", InvoicePrint::QuickTax, cancelled, R::CancelledTax, "", ""},
        {"the receipt of a cancelled one", InvoicePrint::Receipt, cancelled, R::None,
         "\\report\\InvoiceTandaTerima2.rpt", "{SalesInvoice.CustID}='C0001'"},
        {"the receipt keeps the blanks", InvoicePrint::Receipt, stdUsd, R::None,
         "\\report\\InvoiceTandaTerima2.rpt", "{SalesInvoice.CustID}=' C0001 '"},
        {"a quote stays one value", InvoicePrint::Invoice, quote, R::None, "\\report\\Invoice2.rpt",
         "{SalesInvoice.CustID}='O''Brien' AND {SalesInvoice.NoFaktur}='2600000006'"},
        {"nothing current", InvoicePrint::Invoice, {}, R::NoInvoice, "", ""},
    };
    for (const auto& c : cases) {
        const auto p = invoicing::planPrint(d, c.print, c.cur);
        EXPECT_EQ(p.refusal, c.refusal) << c.what;
        // A refused plan has to leave template and formula empty, so these two lines hold for the
        // refused cases as well.
        EXPECT_EQ(p.request.templatePath, c.templ) << c.what;
        EXPECT_EQ(p.request.selectionFormula, c.formula) << c.what;
        if (p.refusal == R::None) {
            // The receipt opens as a preview, while the invoice and the tax forms go straight to
            // the printer.
            EXPECT_EQ(p.request.destination, c.print == InvoicePrint::Receipt ? report::Destination::Preview
                                                                              : report::Destination::Printer)
                << c.what;
        } else {
            // Each refusal met in these cases needs a text to show, so a new kind of refusal needs
            // its message too.
            EXPECT_FALSE(invoicing::refusalMessage(p.refusal).text.isEmpty()) << c.what;
        }
    }
}

} // namespace
