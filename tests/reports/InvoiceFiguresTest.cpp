// The printed invoice and tax invoices add up on every engine: the printed total
// plus the printed VAT is the printed total due, in each currency, for totals of
// whole cents (every one ending in 5 cents over a range, the ones SQLite's REAL
// difference used to print a cent short) and of four decimals; the rupiah
// equivalents are the exact decimal products rounded once (no rounding to four
// places first), at rates with decimals, just under and at a half. Many invoices
// go through one render of each template, one page each, read back with
// pdftotext; the monthly USD lists print each invoice's figures as its tax
// invoice does, and each row adds up.
#include "ReportFixture.h"
#include "db/Money.h"

#include <QFile>
#include <QRegularExpression>
#include <map>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);

using db::Money;
__extension__ using i128 = __int128;

// A figure at `places` decimals as the templates print it: half away from zero.
Money printedAt(Money m, int places) {
    int64_t step = 1;
    for (int i = places; i < 4; ++i)
        step *= 10;
    const int64_t a = m.raw() < 0 ? -m.raw() : m.raw();
    int64_t q = a / step;
    if ((a % step) * 2 >= step) ++q;
    return Money::fromRaw((m.raw() < 0 ? -q : q) * step);
}

// An exact value in units of 10^-decimals, rounded once half away from zero to
// whole units, as the templates print a figure of no decimals.
int64_t wholeOf(i128 units, int decimals) {
    i128 step = 1;
    for (int i = 0; i < decimals; ++i)
        step *= 10;
    const i128 a = units < 0 ? -units : units;
    i128 q = a / step;
    if ((a % step) * 2 >= step) ++q;
    return int64_t(units < 0 ? -q : q);
}

// "9,505.60" as an amount; nullopt when the text holds none.
std::optional<Money> figure(const QRegularExpressionMatch& m) {
    if (!m.hasMatch()) return std::nullopt;
    return Money::parse(m.captured(1).remove(QLatin1Char(',')));
}

struct Invoice {
    QString number, valuta;
    Money total, due, kurs;
};

class InvoiceFiguresTest : public reportstest::ReportTest {
protected:
    void SetUp() override {
        for (const char* name : {"Invoice2.rpt", "InvPajak.rpt", "InvPajakUSD.rpt", "InvPajakUSDSdh.rpt",
                                 "InvBulananUSD_byCustomer.rpt", "InvBulananUSD_byDateCustomer.rpt"}) {
            QFile f(kSource + QStringLiteral("/report/") + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
            writeFile(QStringLiteral("report/") + QLatin1String(name), f.readAll());
        }
        std::vector<Money> totals;
        // Every total ending in 5 cents from 0.05 to 19.95 and from 8,640.05 to 8,649.95 (about
        // one in nine printed its VAT a cent short on SQLite), and a few larger ones.
        for (int cents = 5; cents < 2000; cents += 10)
            totals.push_back(Money::fromRaw(int64_t(cents) * 100));
        for (int cents = 864005; cents < 865000; cents += 10)
            totals.push_back(Money::fromRaw(int64_t(cents) * 100));
        for (const char* t : {"8641.45", "123456.75", "9999999.95", "0.55", "4.45", "6.15", "7.65"})
            totals.push_back(*Money::parse(QLatin1String(t)));
        // Totals of four decimals (a unit price of four decimals times cones).
        for (const char* t : {"12.3449", "10.0049", "0.0005", "0.0015", "1.0050", "99.9951", "1234.5675"})
            totals.push_back(*Money::parse(QLatin1String(t)));
        for (int64_t k = 1; k <= 60; ++k)
            totals.push_back(Money::fromRaw((k * 7919 * 104729) % 100000000 + 1));
        // Totals whose rupiah figures lie just under a half (and at one), which a
        // rounding to four places first printed a rupiah too high: 1000.9996 at
        // 15,001 is a VAT of 1,501,599.49996; 106.8685 at 15,432.7 a DPP of
        // 1,649,269.49995; 101.0499 at 15,250.5 one of 1,541,061.49995.
        const std::vector<std::pair<const char*, const char*>> rated = {
            {"1000.9996", "15001"},  {"106.8685", "15432.7"}, {"101.0499", "15250.5"},
            {"1234.565", "15432.7"}, {"12.34", "15000.5"},    {"999.9999", "14999.9999"},
            {"0.0001", "5000"},      {"0.0003", "5000"}};
        std::map<size_t, Money> rates;
        for (const auto& [t, k] : rated) {
            // Odd places: the USD invoices.
            if (totals.size() % 2 == 0) totals.push_back(Money::fromRaw(100));
            rates[totals.size()] = *Money::parse(QLatin1String(k));
            totals.push_back(*Money::parse(QLatin1String(t)));
        }
        const Money kurs = *Money::parse(QStringLiteral("14350.5"));
        db::Transaction tx(db());
        for (size_t k = 0; k < totals.size(); ++k) {
            Invoice i;
            i.number = QStringLiteral("F%1").arg(k + 1, 5, 10, QLatin1Char('0'));
            i.valuta = k % 2 ? QStringLiteral("2") : QStringLiteral("1");
            i.total = totals[k];
            // As the invoice form works it out and stores it: every decimal, VAT 10 %
            // (one in eleven without VAT).
            const bool vat = k % 11 != 3;
            i.due = vat ? i.total + i.total.times(0.1) : i.total;
            i.kurs = rates.count(k) ? rates[k] : kurs;
            db().exec(
                QStringLiteral("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, CustID, TglFaktur, Valuta, "
                               "Kurs, Total, TotalDue, PajakBM) VALUES (?, ?, 'C0001', ?, ?, ?, ?, ?, ?)"),
                {i.number, QStringLiteral("DO") + i.number, QDateTime(QDate(2013, 12, 2), QTime(9, 0)),
                 i.valuta, i.kurs.toVariant(), i.total.toVariant(), i.due.toVariant(),
                 vat ? QStringLiteral("Y") : QStringLiteral("N")});
            invoices_[i.number] = i;
        }
        tx.commit();
    }

    // Renders one template over every invoice and checks each invoice's page.
    // The USD tax invoices are rendered over the USD invoices, the others over all.
    void checkTemplate(const QString& name, bool usd) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = pdfPath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine().runReport(pdfRequest(
            QStringLiteral("report/") + name, usd ? QStringLiteral("{SalesInvoice.Valuta} = '2'") : QString(),
            name + QStringLiteral(".pdf"))))
            << engine().lastError().toStdString();
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        size_t expected = 0;
        for (const auto& [no, i] : invoices_)
            expected += !usd || i.valuta == QLatin1String("2");
        ASSERT_EQ(size_t(pages.size()), expected);
        static const QRegularExpression number(QStringLiteral("Invoice No\\.\\s+:\\s+(F\\d{5})"));
        static const QRegularExpression total(
            QStringLiteral("Total (?:Rp\\.|US\\$)\\s+(-?[\\d,]+\\.\\d\\d)\\b"));
        static const QRegularExpression vat(
            QStringLiteral("PPN (?:10%|-) (?:Rp\\.|US\\$)\\s+(-?[\\d,]+\\.\\d\\d)\\b"));
        static const QRegularExpression due(
            QStringLiteral("Total Due (?:Rp\\.|US\\$)\\s+(-?[\\d,]+\\.\\d\\d)\\b"));
        static const QRegularExpression dpp(QStringLiteral("DPP \\(Rp\\)\\s+(-?[\\d,]+)\\b"));
        static const QRegularExpression ppn(QStringLiteral("PPN \\(Rp\\)\\s+(-?[\\d,]+)\\b"));
        int wrong = 0;
        for (const QString& page : pages) {
            const QString no = number.match(page).captured(1);
            ASSERT_TRUE(invoices_.count(no)) << page.toStdString();
            const Invoice& i = invoices_[no];
            const auto t = figure(total.match(page)), v = figure(vat.match(page)),
                       d = figure(due.match(page));
            ASSERT_TRUE(t && v && d) << page.toStdString();
            // Total and total due are the stored figures at cents; the VAT is what lies between.
            const bool adds = *t + *v == *d && *t == printedAt(i.total, 2) && *d == printedAt(i.due, 2);
            bool rupiah = true;
            if (usd) {
                const auto r = figure(dpp.match(page)), p = figure(ppn.match(page));
                ASSERT_TRUE(r && p) << page.toStdString();
                // Total * Kurs and its tenth, exact, rounded once.
                const i128 exact = i128(i.total.raw()) * i.kurs.raw(); // units of 10^-8
                rupiah = r->raw() == wholeOf(exact, 8) * Money::kScale &&
                         p->raw() == wholeOf(exact, 9) * Money::kScale;
            }
            if ((!adds || !rupiah) && ++wrong <= 10)
                ADD_FAILURE() << no.toStdString() << " total " << i.total.toString().toStdString() << " due "
                              << i.due.toString().toStdString() << ":\n"
                              << page.simplified().toStdString();
        }
        EXPECT_EQ(wrong, 0);
    }

    // A monthly USD list: one row per USD invoice, its total and total due at
    // cents as its tax invoice prints them and the VAT between them.
    void checkMonthlyList(const QString& name) {
        SCOPED_TRACE(name.toStdString());
        const QString pdf = pdfPath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("report/") + name, {}, name + QStringLiteral(".pdf"))))
            << engine().lastError().toStdString();
        static const QRegularExpression row(QStringLiteral(
            R"(^\s*(F\d{5})\b.*\s(-?[\d,]+\.\d\d)\s+(-?[\d,]+\.\d\d)\s+(-?[\d,]+\.\d\d)\s*$)"));
        size_t usd = 0, rows = 0;
        for (const auto& [no, i] : invoices_)
            usd += i.valuta == QLatin1String("2");
        int wrong = 0;
        for (const QString& line : pdfText(pdf).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = row.match(line);
            if (!m.hasMatch()) continue;
            ++rows;
            const Invoice& i = invoices_[m.captured(1)];
            const auto t = Money::parse(m.captured(2).remove(QLatin1Char(','))),
                       v = Money::parse(m.captured(3).remove(QLatin1Char(','))),
                       d = Money::parse(m.captured(4).remove(QLatin1Char(',')));
            ASSERT_TRUE(t && v && d) << line.toStdString();
            if ((*t != printedAt(i.total, 2) || *d != printedAt(i.due, 2) || *t + *v != *d) && ++wrong <= 10)
                ADD_FAILURE() << "total " << i.total.toString().toStdString() << " due "
                              << i.due.toString().toStdString() << ": " << line.simplified().toStdString();
        }
        EXPECT_EQ(rows, usd);
        EXPECT_EQ(wrong, 0);
    }

    std::map<QString, Invoice> invoices_;
};

TEST_F(InvoiceFiguresTest, PrintedTotalAndVatMakeThePrintedTotalDue) {
    checkTemplate(QStringLiteral("Invoice2.rpt"), false);
    checkTemplate(QStringLiteral("InvPajak.rpt"), false);
    checkTemplate(QStringLiteral("InvPajakUSD.rpt"), true);
    checkTemplate(QStringLiteral("InvPajakUSDSdh.rpt"), true);
    checkMonthlyList(QStringLiteral("InvBulananUSD_byCustomer.rpt"));
    checkMonthlyList(QStringLiteral("InvBulananUSD_byDateCustomer.rpt"));
}

} // namespace
