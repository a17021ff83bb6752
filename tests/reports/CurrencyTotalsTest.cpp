// The comparison of D.O and invoices totals the invoices' DPP per currency: a
// Rupiah invoice and a dollar invoice under one remark are never added up.
#include "ReportFixture.h"

#include <QFile>

namespace reportstest {
namespace {

class CurrencyTotalsTest : public ReportTest {};

TEST_F(CurrencyTotalsTest, TheComparisonTotalsTheDppOfEachCurrency) {
    // The shipped template is read from the source tree and written under the relative path that
    // the request below names.
    QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/report/Compare_SJ_INV.rpt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    writeFile(QStringLiteral("report/Compare_SJ_INV.rpt"), f.readAll());
    const QDateTime day(QDate(2013, 12, 2), QTime(9, 0));
    // Valuta '1' is the currency the totals print as Rp. and '2' the one they print as US$.
    db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, Valuta, Total) VALUES ('0000001', '00000011', '1', "
              "1000000), ('0000002', '00000012', '2', 50), ('0000003', '00000013', '1', 250000)");
    // Remark '1' holds one invoice of each currency, which is the case that could be added up
    // wrongly; remark '2' holds rupiah only.
    db().exec("INSERT INTO Compare_SjToInv (DelNum, InvNum, DPP, Remark, CompareDate) VALUES "
              "('00000011', '0000001', 1000000, '1', ?), ('00000012', '0000002', 50, '1', ?), "
              "('00000013', '0000003', 250000, '2', ?)",
              {day, day, day});
    const QString pdf = QStringLiteral("compare.pdf");
    ASSERT_TRUE(engine().runReport(pdfRequest(QStringLiteral("\\report\\Compare_SJ_INV.rpt"), {}, pdf)))
        << engine().lastError().toStdString();
    const QString text = linesOf(pdfText(pdfPath(pdf)));
    // Each total has to follow its own invoice row directly, so a total placed after both rows of
    // remark '1' fails as well.
    EXPECT_TRUE(text.contains(QLatin1String("0000001 1,000,000.00\nDPP Rp. 1,000,000.00\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("0000002 50.00\nDPP US$ 50.00\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("DPP Rp. 250,000.00\n"))) << text.toStdString();
    // 1,000,050 would be remark '1' summed across currencies, and 1,250,050 all three invoices.
    EXPECT_FALSE(text.contains(QLatin1String("1,000,050"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("1,250,050"))) << text.toStdString();
    // The count, unlike the amounts, does run over both currencies and both remarks.
    EXPECT_TRUE(text.contains(QLatin1String("Total D.O dibandingkan 3"))) << text.toStdString();
}

} // namespace
} // namespace reportstest
