// The stock-taking and failed-product templates rendered to PDF on a small
// fixture and read back: the rows their selections take, group sums, totals.
#include "ReportFixture.h"
#include "inventory/StockReports.h"

#include <QFile>

namespace {

using reportstest::ReportTest;

// Renders the stock report templates to PDF on a small set of products and rejects and searches
// the text of the result. The fixture copies the templates from the source tree into the test's
// own folder, then fills SProduct and SInventoryItemVariance with figures small enough to add up
// by hand. Tests build a selection formula where the report takes one, pass it to render and look
// for whole rows, so a wrong column or sum fails as well as a wrong selection. Ids that must not
// appear are checked too, since a report without its selection would still contain the expected
// rows.
class StockTemplates : public ReportTest {
protected:
    StockTemplates() {
        // The engine reads templates from the test's folder, so a template used by a test has to
        // be in this list.
        for (const char* t : {"StockOpname", "StockOpnameVUR", "RekapStockOpnameVUR", "StockOpname_smr",
                              "RekapStockOpnameVUR_smr", "StkOpnameSPCKBN", "StockOpnameSPColor",
                              "RkStkOpnSPCKBN", "ProductFailed", "RekapProductFailed"}) {
            const QString name = QStringLiteral("report/%1.rpt").arg(QLatin1String(t));
            QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/") + name);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << t;
            writeFile(name, f.readAll());
        }
        // Two standard colours of con 12, one of con 07, one special colour, and a raw material.
        product("P1200001", 1, "Fine 50/3", "12", "RED01", "FG0012", 100, 300, 10);
        product("P1200002", 1, "Fine 60/2", "12", "BLU02", "FG0012", 250, 20, 0);
        product("P0700001", 1, "Lofty", "07", "GRN03", "FG0007", 40, 0, 0);
        product("P1299601", 1, "Fine special", "12", "996", "FG0012", 7, 0, 0);
        product("RM00001", 2, "Raw", "12", "RED01", "", 999, 0, 0);
        db().exec("INSERT INTO SReason (ReasonID, Description) VALUES ('R1', 'Belang'), ('R2', 'Kotor')");
        reject(QDateTime(QDate(2014, 3, 1), QTime(0, 0)), "AR00001", "P1200001", "R1", 4);
        // Late on the last day of March: a period ending on the 31st has to include the whole day,
        // not just its midnight.
        reject(QDateTime(QDate(2014, 3, 31), QTime(22, 0)), "CR00001", "P1200002", "R2", 6);
        reject(QDateTime(QDate(2014, 3, 20), QTime(0, 0)), "CR00002", "P0700001", "R2", 5);
        // The first moment after the period. Its 50 would stand out in a total that let it in.
        reject(QDateTime(QDate(2014, 4, 1), QTime(0, 0)), "CR00003", "P0700001", "R2", 50);
    }
    void product(const char* id, int type, const char* name, const char* con, const char* color,
                 const char* vur, double qty, double smg, double adjust) {
        // StokAwal is worked out as qty - adjust, so that opening stock and adjustment add up to
        // the quantity: P1200001 gets 100 - 10 = 90.
        db().exec(
            "INSERT INTO SProduct (ProductID, Type, Name, ConID, Color, KodeVUR, Quantity, StokSmg, Adjust, "
            "StokAwal) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, type, name, con, color, vur, qty, smg, adjust, qty - adjust});
    }
    // The parameter id is the reject's own number and goes into ForProductID. The product it was
    // made from goes into ProductID.
    void reject(const QDateTime& when, const char* id, const char* product, const char* reason, double qty) {
        db().exec("INSERT INTO SInventoryItemVariance (PhysicalInventoryDate, ReasonID, ProductID, Quantity, "
                  "ForProductID, FromWE) VALUES (?, ?, ?, ?, ?, 'W00001')",
                  {when, reason, product, qty, id});
    }
    QString render(const QString& templ, const QString& formula) {
        const QString pdf = templ + QStringLiteral(".pdf");
        EXPECT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("\\report\\") + templ + QStringLiteral(".rpt"), formula, pdf)))
            << templ.toStdString() << ": " << engine().lastError().toStdString();
        // Runs of blanks and line breaks become single blanks, which lets the tests match a report
        // row as one plain string.
        return pdfText(pdfPath(pdf)).simplified();
    }
};

TEST_F(StockTemplates, StockTakingOfOneConIdListsItsStandardColours) {
    const QString text = render("StockOpname", "{SProduct.ConID}='12'");
    EXPECT_TRUE(text.contains("P1200001 Fine 50/3")) << text.toStdString();
    EXPECT_TRUE(text.contains("P1200002 Fine 60/2"));
    EXPECT_FALSE(text.contains("P0700001"));
    EXPECT_FALSE(text.contains("P1299601")); // the special colour has its own list
    EXPECT_FALSE(text.contains("RM00001"));
    // The figure after the con is the number of products listed. Their quantities make 100 + 250 =
    // 350, checked below.
    EXPECT_TRUE(text.contains("Total ConID 12 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("Grand Total 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("350")) << text.toStdString();

    const QString special = render("StockOpnameSPColor", {});
    EXPECT_TRUE(special.contains("P1299601"));
    EXPECT_FALSE(special.contains("P1200001"));
}

TEST_F(StockTemplates, RecapsSumByBondedZoneCode) {
    const QString text = render("RekapStockOpnameVUR", {});
    EXPECT_TRUE(text.contains("FG0007 1 40 0 0 0 40")) << text.toStdString();
    // Two products: opening stock 90 + 250 = 340, adjustment 10, final stock 350. The special
    // colour P1299601 has the same code and would make it three.
    EXPECT_TRUE(text.contains("FG0012 2 340 0 0 10 350")) << text.toStdString();
    // FG0007 adds one product with 40: 340 + 40 = 380 and 350 + 40 = 390.
    EXPECT_TRUE(text.contains("Grand Total 3 380 0 0 10 390")) << text.toStdString();
    const QString smg = render("RekapStockOpnameVUR_smr", {});
    // This recap sums StokSmg instead of Quantity: 300 + 20 = 320.
    EXPECT_TRUE(smg.contains("FG0012 2 320")) << smg.toStdString();
}

TEST_F(StockTemplates, FailedProductsOfAPeriodAndDivision) {
    const QString formula = inventory::failedProductFormula(QDate(2014, 3, 1), QDate(2014, 3, 31), "CR");
    const QString list = render("ProductFailed", formula);
    EXPECT_TRUE(list.contains("31/03/2014 CR00001 P1200002")) << list.toStdString();
    EXPECT_TRUE(list.contains("20/03/2014 CR00002 P0700001"));
    EXPECT_FALSE(list.contains("AR00001"));
    EXPECT_FALSE(list.contains("CR00003")); // April
    // 6 + 5 = 11 from the two CR rejects of March.
    EXPECT_TRUE(list.contains("Total 2 rows 0 CHIS 11 Cones")) << list.toStdString();

    // Dyeing counts its rejects in cheeses, the other divisions in cones: each unit is
    // totalled in its own column, never added to the other.
    const QString recap = render("RekapProductFailed",
                                 inventory::failedProductFormula(QDate(2014, 3, 1), QDate(2014, 3, 31), {}));
    // One reject of 4 in the cheese column and 0 in the cone column.
    EXPECT_TRUE(recap.contains("DYEING Belang 1 4 0 Total DYEING 1 4 0")) << recap.toStdString();
    EXPECT_TRUE(recap.contains("INSPECTION Kotor 2 0 11 Total INSPECTION 2 0 11")) << recap.toStdString();
    // Three rejects, with 4 cheeses and 11 cones kept apart. A single sum would read 15.
    EXPECT_TRUE(recap.contains("Grand Total 3 4 11")) << recap.toStdString();
    // An empty division takes all of them, so AR00001 joins the two CR rejects.
    const QString all =
        render("ProductFailed", inventory::failedProductFormula(QDate(2014, 3, 1), QDate(2014, 3, 31), {}));
    EXPECT_TRUE(all.contains("01/03/2014 AR00001 P1200001")) << all.toStdString();
    EXPECT_TRUE(all.contains("Total 3 rows 4 CHIS 11 Cones")) << all.toStdString();
}

TEST_F(StockTemplates, EveryStockTakingTemplateRendersItsSelection) {
    // A colour number stored in capitals, typed in small letters: it is the same number.
    product("P60S0001", 1, "Sixty", "60S", "RED01", "FG0060", 5, 0, 0);
    // Colour 996 makes this the special-colour partner of P60S0001, so both kinds of print have a
    // product to find under the same con.
    product("P60S9601", 1, "Sixty special", "60S", "996", "FG0060", 5, 0, 0);
    for (const auto& p : inventory::stockTakingPrints()) {
        // Keeps what follows the last backslash and cuts off the four characters of ".rpt",
        // because render adds the folder and the ending itself.
        QString templ = QString::fromLatin1(p.templ).section(QLatin1Char('\\'), -1);
        templ.chop(4);
        const QString text = render(templ, inventory::stockTakingFormula(p, QStringLiteral("12")));
        // Shows that a page was really produced. Without it, the check for an absent id would pass
        // on an empty text.
        EXPECT_TRUE(text.contains("Page 1 of 1")) << templ.toStdString();
        EXPECT_FALSE(text.contains("RM00001")) << templ.toStdString();
        // A print without a formula takes no typed number, so the small-letter check does not
        // apply to it.
        if (!p.formula) continue;
        const QString typed = render(templ, inventory::stockTakingFormula(p, QStringLiteral("60s")));
        // "60s" has to find the con stored as "60S". The print's specialColour flag decides which
        // of the two products it lists.
        EXPECT_TRUE(typed.contains(QLatin1String(p.specialColour ? "P60S9601" : "P60S0001")))
            << p.button << ": " << typed.toStdString();
        EXPECT_FALSE(typed.contains(QLatin1String("P1200001"))) << p.button;
    }
}

// Whatever is typed into the colour-number box is one colour number: a quote in
// it selects that number, and text that looks like a formula selects nothing.
TEST_F(StockTemplates, TheTypedColourNumberIsAlwaysOneValue) {
    product("P9900001", 1, "Quoted", "O'Brien-12", "RED01", "FG0099", 5, 0, 0);
    const inventory::StockTakingPrint* byConId = nullptr;
    // Found by its button name, so the test does not depend on the order of the prints.
    for (const auto& p : inventory::stockTakingPrints())
        if (QLatin1String(p.button) == QLatin1String("CmdStockConID")) byConId = &p;
    ASSERT_NE(byConId, nullptr);
    const QString quoted = render("StockOpname", inventory::stockTakingFormula(*byConId, "O'Brien-12"));
    EXPECT_TRUE(quoted.contains("P9900001 Quoted")) << quoted.toStdString();
    EXPECT_FALSE(quoted.contains("P1200001"));
    // Pasted into the formula unquoted, the first text would become a condition that is true for
    // the products here. The second would open 20000 nested brackets for the formula parser.
    for (const QString& typed : {QStringLiteral("x' or {SProduct.ConID} <> 'y"),
                                 QStringLiteral("x' Or ") + QString(20000, QLatin1Char('('))}) {
        const QString text = render("StockOpname", inventory::stockTakingFormula(*byConId, typed));
        // The report still has to render, with no product in it. A failed run would also lack the
        // ids and must not pass for an empty selection.
        EXPECT_TRUE(text.contains("Page 1 of 1")) << text.left(200).toStdString();
        for (const char* product : {"P1200001", "P1200002", "P0700001", "P9900001"})
            EXPECT_FALSE(text.contains(QLatin1String(product))) << product;
    }
}

} // namespace
