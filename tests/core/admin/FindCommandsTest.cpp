/*
 * Looks up an invoice's delivery order and a delivery order's invoice, and pins the texts of the
 * answers. The plain finders take a number and return a found flag with a text, while the commands
 * ask for the number in an input box and show that text. Replies to the input box must be queued
 * with expectInput before the command runs.
 */
#include "admin/FindCommands.h"
#include "AppTest.h"
#include "DesktopLanguage.h"

using namespace testsupport;
using namespace core::admin;

namespace {

class Find : public AppTest {
protected:
    Find() {
        db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, UserName, LastEditDate, EditReff) "
                  "VALUES ('F0000001', 'S0000001', 'sales2', ?, 'price fix')",
                  {QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))});
        db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('F0000002', 'S0000002')");
        // This invoice names a delivery order that has no lines, for the answer that reports the
        // gap.
        db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln) VALUES ('F0000003', 'S0000009')");
        // Two lines with different PO numbers: the answers are expected to name PO-77 alone.
        for (const char* po : {"PO-77", "PO-88"})
            db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, KD_Cust, Corespondingpoid) "
                      "VALUES ('S0000001', 'C00001', ?)",
                      {QString::fromLatin1(po)});
        db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, KD_Cust, Corespondingpoid) "
                  "VALUES ('S0000002', 'C00001', 'PO-99')");
        // A delivery order with a line but no invoice, so looking for its invoice finds nothing.
        db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, KD_Cust, Corespondingpoid) "
                  "VALUES ('S0000003', 'C00001', 'PO-00')");
        db().exec("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan) VALUES ('8', 'C00001', 'PT Benang "
                  "Jaya')");
    }
};

TEST_F(Find, AnswersWithTheirExactTexts) {
    ui().expectInput(QStringLiteral("F0000001"));
    findDeliveryOrderCommand(ctx());
    // The input prompt is recorded as a box too, so the question is box 0 and the answer box 1.
    ASSERT_EQ(ui().boxes().size(), 2u);
    EXPECT_EQ(ui().boxes()[0].text, "Enter INVOICE number");
    EXPECT_EQ(ui().boxes()[0].title, "Mirta Form");
    EXPECT_EQ(lastBox().text, "Invoice Number = F0000001\r\nD.O number = S0000001\r\n\r\n PT Benang Jaya \r\n"
                              "PO Number =  PO-77 ");
    EXPECT_EQ(lastBox().title, "Mirta Information");
    EXPECT_EQ(lastBox().icon, platform::Icon::Information);

    EXPECT_EQ(findInvoice(db(), "S0000001").text, "D.O Number S0000001 \r\n\r\n PT Benang Jaya \r\nPO Number "
                                                  "=  PO-77 \r\n\r\nInvoice Number = F0000001\r\n"
                                                  "User Name       = sales2\r\nLast Update     = 05/Mar/2026 "
                                                  " 14:07:09\r\nUpdate Reff          = price fix");
    {
        // The month in the desktop's language.
        const DesktopLanguage indonesian(kIndonesian);
        // August is used because its short name differs, Agu for Aug; March reads Mar in both
        // languages and would prove nothing.
        db().exec("UPDATE SalesInvoice SET LastEditDate = ? WHERE NoFaktur = 'F0000001'",
                  {QDateTime(QDate(2026, 8, 5), QTime(14, 7, 9))});
        EXPECT_TRUE(
            findInvoice(db(), "S0000001").text.contains("Last Update     = 05/Agu/2026  14:07:09\r\n"))
            << findInvoice(db(), "S0000001").text.toStdString();
    }
    // As typed, not as stored; never edited: the labels stand alone.
    EXPECT_EQ(findInvoice(db(), "s0000002").text,
              "D.O Number s0000002 \r\n\r\n PT Benang Jaya \r\nPO Number =  PO-99 \r\n\r\nInvoice Number = "
              "F0000002\r\n"
              "User Name       = \r\nLast Update     = \r\nUpdate Reff          = ");
}

TEST_F(Find, NotFoundAndEmptyAnswers) {
    struct Case {
        // A pointer to either finder, so that one table covers both directions.
        FindAnswer (*find)(db::Database&, const QString&);
        const char* number;
        bool found;
        const char* text;
    } cases[] = {
        {&findDeliveryOrder, " F0000001", false, "Invoice Number not found"},
        {&findDeliveryOrder, "F' OR '1'='1", false, "Invoice Number not found"},
        {&findInvoice, "S0000003", false, "D.O Number not found"}, // the D.O exists, its invoice not yet
        {&findInvoice, "S0000001 ", false, "D.O Number not found"},
    };
    // Numbers are compared as typed: a blank before F0000001 or after S0000001 is enough to miss
    // the stored row.
    for (const auto& c : cases) {
        const auto a = c.find(db(), c.number);
        EXPECT_EQ(a.found, c.found) << c.number;
        EXPECT_EQ(a.text, c.text) << c.number;
    }
    // A D.O without lines: the answer says what is missing.
    const auto gap = findDeliveryOrder(db(), "F0000003");
    // The invoice itself exists, so the answer still counts as found.
    EXPECT_TRUE(gap.found);
    EXPECT_TRUE(gap.text.endsWith("No lines of D.O S0000009 were found.")) << gap.text.toStdString();

    ui().expectInput(QStringLiteral(""));
    findInvoiceCommand(ctx());
    // No value stands for Cancel. Each of the two calls leaves only its prompt, which makes the
    // two boxes counted below.
    ui().expectInput(std::nullopt);
    findInvoiceCommand(ctx());
    EXPECT_EQ(ui().boxes().size(), 2u) << "no answer box after an empty answer or Cancel";
    ui().expectInput(QStringLiteral("X"));
    findInvoiceCommand(ctx());
    EXPECT_EQ(lastBox().text, "D.O Number not found");
    EXPECT_EQ(lastBox().title, "Mirta Alert");
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
}

} // namespace
