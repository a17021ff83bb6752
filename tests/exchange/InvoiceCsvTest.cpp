// The invoice file's lines: groups by accounting code, the VAT lines, amounts
// and references as the accounting package reads them, and fields that would
// otherwise split.
#include "exchange/InvoiceCsv.h"

#include <gtest/gtest.h>

using namespace exchange;

namespace {

// Builds one invoice whose fixed fields, such as the delivery order DO000001 and PO-77, appear
// unchanged in the expected lines. The customer code keeps its blanks, and the total is a QVariant
// so that a test can give a number or the digits as text.
CsvInvoice invoice(const char* no, const char* cust, const QDate& day, QVariant total, const char* vat) {
    CsvInvoice i;
    i.noFaktur = QString::fromLatin1(no);
    i.custIdSol = QString::fromLatin1(cust);
    i.tglFaktur = QDateTime(day, QTime(10, 0));
    i.tglJthTmp = QDateTime(day.addDays(30), QTime(0, 0));
    i.total = std::move(total);
    i.pajakBM = QString::fromLatin1(vat);
    i.noSuratJln = QStringLiteral("DO000001");
    i.po = QStringLiteral("PO-77");
    return i;
}

} // namespace

TEST(InvoiceCsv, AmountsAndReferences) {
    // The product 1234.5 * 0.1 is not exact in binary, yet must come out as 123.45 without stray
    // digits. Trailing zeros go, so 100.0500 becomes 100.05, and a null gives an empty text where
    // a zero gives 0.
    for (const auto& [v, text] : std::vector<std::pair<QVariant, const char*>>{
             {1200.0, "1200"},
             {1234.5, "1234.5"},
             {123.456, "123.456"},
             {0.0, "0"},
             {QVariant(), ""},
             {1234.5 * 0.1, "123.45"},
             {-12.5, "-12.5"},
             {123456789012.345, "123456789012.345"},
             // An amount the server gave as its digits.
             {QStringLiteral("12345678901234.5678"), "12345678901234.5678"},
             {QStringLiteral("100.0500"), "100.05"}})
        EXPECT_EQ(plainNumber(v), QString::fromLatin1(text)) << text;
    // Only the ten-character reference is shortened: its fourth character goes, so 0123456789
    // becomes 012456789. Nine and eleven characters pass unchanged.
    EXPECT_EQ(invoiceReference("0123456789"), "012456789");
    EXPECT_EQ(invoiceReference("012345678"), "012345678");
    EXPECT_EQ(invoiceReference("01234567890"), "01234567890");
}

TEST(InvoiceCsv, OneHeaderPerCustomerCodeCarryingItsFirstMonth) {
    // The first two codes differ only in their blanks and must share one level0 header. That
    // header takes 201312 from FK1, although FK2 is dated January 2014.
    const std::vector<CsvInvoice> rows = {invoice("FK1", " SOL01", QDate(2013, 12, 30), 100.0, "N"),
                                          invoice("FK2", "SOL01 ", QDate(2014, 1, 2), 50.0, ""),
                                          invoice("FK3", "SOL02", QDate(2014, 1, 3), 10.0, " y ")};
    const QStringList lines = QString::fromLatin1(invoiceCsv(rows)).split(QStringLiteral("\r\n"));
    // The level1 lines keep the code's blanks as stored. Only FK3 gets a T pair, since " y "
    // counts as yes despite its blanks and small letter: 10 gives a VAT amount of 1. The empty
    // last entry shows that the file ends with a line break.
    const QStringList expected = {"level0, ,201312,H",
                                  "level1,IN, SOL01, ,12/30/2013,100,PO-77, ,01/29/2014, , ,FK1D",
                                  "level4, , ,100,DO000001,NOPPN",
                                  "level1,IN,SOL01 , ,01/02/2014,50,PO-77, ,02/01/2014, , ,FK2D",
                                  "level4, , ,50,DO000001,NOPPN",
                                  "level0, ,201401,H",
                                  "level1,IN,SOL02, ,01/03/2014,10,PO-77, ,02/02/2014, , ,FK3D",
                                  "level4, , ,10,DO000001,NOPPN",
                                  "level1,IN,SOL02, ,01/03/2014,1,PO-77, ,02/02/2014, , ,FK3T",
                                  "level4,354000,000000,1,DO000001,NOPPN",
                                  ""};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(invoiceCsv({}).isEmpty());
}

TEST(InvoiceCsv, AFieldWithACommaOrQuoteStaysOneField) {
    CsvInvoice i = invoice("FK1", "SOL01", QDate(2014, 1, 2), 1.0, "N");
    i.po = QStringLiteral("PO \"7\", lot 2");
    // The line break must survive inside the quotes, so a reader that splits on line breaks alone
    // would cut this record in two.
    i.noSuratJln = QStringLiteral("DO\r\n1");
    const QByteArray b = invoiceCsv({i});
    EXPECT_TRUE(b.contains(",\"PO \"\"7\"\", lot 2\",")) << b.toStdString();
    EXPECT_TRUE(b.contains(",\"DO\r\n1\",")) << b.toStdString();
}

// A stored total out of the amounts' range stops the file with the invoice and
// the amount named; none is written as a number or read as 0.
TEST(InvoiceCsv, ATotalOutOfRangeIsRefusedNamingItsInvoice) {
    // The last total is one ten-thousandth above the largest amount accepted below. It is given as
    // text because a double cannot hold its nineteen digits.
    for (const QVariant& total :
         {QVariant(1.5e20), QVariant(-1.5e20), QVariant(QStringLiteral("922337203685477.5808"))}) {
        SCOPED_TRACE(total.toString().toStdString());
        // A valid invoice comes first, so the message has to name the one that failed and not
        // simply the first of the list.
        const std::vector<CsvInvoice> rows = {invoice("FK1", "SOL01", QDate(2014, 1, 2), 10.0, "y"),
                                              invoice("FK2", "SOL01", QDate(2014, 1, 3), total, "y")};
        try {
            (void)invoiceCsv(rows);
            ADD_FAILURE() << "written";
        } catch (const TransferError& e) {
            EXPECT_TRUE(e.message().startsWith("Invoice FK2 cannot be transferred."))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains("out of range")) << e.message().toStdString();
        }
    }
    // The ends of the range are amounts.
    const QByteArray top =
        invoiceCsv({invoice("FK3", "SOL01", QDate(2014, 1, 2), QStringLiteral("922337203685477.5807"), "N")});
    EXPECT_TRUE(top.contains(",922337203685477.5807,")) << top.toStdString();
}
