// The goods-receipt document and the receipts report rendered to PDF and read back.
#include "ReceiptSeed.h"
#include "ReportFixture.h"
#include "purchasing/GoodsReceipts.h"

#include <QFile>

namespace {

class ReceiptTemplates : public reportstest::ReportTest {
protected:
    ReceiptTemplates() {
        for (const char* t : {"FormPurchaseOrderMasuk", "PurchaseBarangMasuk"}) {
            const QString name = QStringLiteral("report/%1.rpt").arg(QLatin1String(t));
            QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/") + name);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << t;
            writeFile(name, f.readAll());
        }
        purchasingtest::seedPurchasing(db());
        receive("40", {}, QDate(2026, 1, 15), "O'Brien");
        receive("25", "0126-00001", QDate(2026, 1, 15), "O'Brien", "0000002");
        receive("60", {}, QDate(2026, 1, 16), "Sari");
    }
    void receive(const char* qty, const QString& kept, const QDate& day, const char* who,
                 const char* item = "0000001") {
        purchasing::GoodsLine l;
        l.keptReceipt = kept;
        l.day = day;
        l.now = QDateTime(day, QTime(10, 0));
        l.orderId = purchasingtest::kOrder;
        l.productId = item;
        l.quantity = qty;
        l.noSJ = QStringLiteral("SJ-9");
        l.receiver = who;
        ASSERT_EQ(purchasing::receiveGoods(db(), l).result, purchasing::GoodsSave::Saved);
    }
    QString render(const QString& templ, const QString& formula) {
        const QString pdf = templ + QStringLiteral(".pdf");
        EXPECT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("\\report\\") + templ + QStringLiteral(".rpt"), formula, pdf)))
            << templ.toStdString() << ": " << engine().lastError().toStdString();
        return pdfText(pdfPath(pdf)).simplified();
    }
};

// 40 Kg of soda ash and 25 Pcs of cone paper: each unit has its own total, and
// kilograms and pieces are never added up.
TEST_F(ReceiptTemplates, TheReceiptDocumentShowsOneReceiptWithATotalForEachUnit) {
    const QString text =
        render("FormPurchaseOrderMasuk", "{PurchaseMasuk.Nomor}=" + report::FormulaText("0126-00001"));
    for (const char* part :
         {"BUKTI PENERIMAAN BARANG", "0126-00001", "PT Benang Jaya", "Soda Ash", "Cone Paper",
          "Total Qty 40 Kg", "Total Qty 25 Pcs", "O'Brien", "Diterima oleh,", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("0126-00002"));
    EXPECT_FALSE(text.contains("Total Qty 65"));
}

TEST_F(ReceiptTemplates, TheReceiptsReportListsEachDayWithoutAddingUpItsUnits) {
    const QString text =
        render("PurchaseBarangMasuk", "{PurchaseMasuk.Tanggal} In Date(2026,01,15) To Date(2026,01,16)");
    for (const char* part :
         {"REPORT BARANG MASUK", "Tanggal : 15/01/2026", "Tanggal : 16/01/2026", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    // A day's receipts hold several units: no quantity of all of them is printed.
    for (const char* part : {"Total harian", "Grand Total"})
        EXPECT_FALSE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
}

} // namespace
