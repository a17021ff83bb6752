// "Order can't deliver on next day": each open order line with the work in
// progress for it. A PO with two products and work on one of them: the work
// stands on that product's line only, and the recap adds it once.
#include "ReportFixture.h"
#include "StageFixture.h"
#include "planning/PlanningPostings.h"
#include "reports/Snapshots.h"

#include <QFile>

namespace reportstest {
namespace {

// Seeds two purchase orders with work on one product, renders the order check templates to PDF and
// looks for exact text lines. The constructor does all the seeding and ends by taking the open
// order lines; the tests then just render and compare. Their figures come from the quantities
// given there, so a change in the seed must be carried into the expected lines. This date is the
// order date and, 20 days on, gives the printed delivery date 22/12/2013.
const QDateTime kOrdered(QDate(2013, 12, 2), QTime(9, 0));

class OrderCheckWorkTest : public ReportTest {
protected:
    OrderCheckWorkTest() {
        shipTemplates({"Cek_Order_WE.rpt", "Cek_Order_WE_forAdmin.rpt", "RekapCek_Order_WE.rpt"});
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::addProduct(db(), QStringLiteral("P2"));
        stagetest::seedMachine(db());
        db().exec("INSERT INTO SPartyDetail (PersonID, KD_Cust, Perusahaan, PartyID, Status) "
                  "VALUES (1, 'C01', 'PT Satu', '8', 1)");
        db().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (1, 1)");
        db().exec("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) VALUES ('SO/131202-001', 'AB-1', ?, 1), "
                  "('SO/131202-002', 'AB-2', ?, 1)",
                  {kOrdered, kOrdered});
        line("SO/131202-001", "AB-1", "P1", 1000);
        line("SO/131202-001", "AB-1", "P2", 500);
        line("SO/131202-002", "AB-2", "P1", 200);
        plan("AB-1", "P1", 300);
        // Work of the PO that is done is no longer in work.
        const QString done = plan("AB-1", "P1", 40);
        db().exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = ?", {done});
        // Comes last, once the order lines are stored. The three are P1 and P2 of AB-1 and P1 of
        // AB-2.
        EXPECT_EQ(reports::takeOpenOrderLines(db(), QStringLiteral("run-1")), 3);
    }
    void line(const char* order, const char* po, const char* product, double qty) {
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid, EstDeliveryDate, "
                  "Status) VALUES (?, ?, ?, ?, ?, 0)",
                  {QString::fromLatin1(order), QString::fromLatin1(product), qty, QString::fromLatin1(po),
                   kOrdered.addDays(20)});
    }
    QString plan(const char* po, const char* product, double cones) {
        planning::WorkEffortInput in;
        in.workEffortId = QStringLiteral("W00001");
        // Marks the id above as a proposal; callers take the id that createWorkEffort returns.
        in.proposal = true;
        in.poId = QString::fromLatin1(po);
        in.productId = QString::fromLatin1(product);
        in.machine = stagetest::kMachine;
        in.cones = cones;
        in.cheeses = cones / 4;
        in.schedStart = QDate(2013, 12, 3);
        in.schedComp = QDate(2013, 12, 10);
        return planning::createWorkEffort(db(), in, {QStringLiteral("pc1"), kOrdered}).workEffortId;
    }
    // The output name is the template name plus ".pdf", so the templates rendered in one test do
    // not overwrite each other. The empty formula adds no filter.
    QString render(const char* templ) {
        const QString pdf = QString::fromLatin1(templ) + QStringLiteral(".pdf");
        EXPECT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("\\report\\") + QLatin1String(templ), {}, pdf)))
            << templ << ": " << engine().lastError().toStdString();
        return linesOf(pdfText(pdfPath(pdf)));
    }
};

TEST_F(OrderCheckWorkTest, ALineShowsTheWorkOfItsOwnProduct) {
    for (const char* templ : {"Cek_Order_WE.rpt", "Cek_Order_WE_forAdmin.rpt"}) {
        SCOPED_TRACE(templ);
        const QString text = render(templ);
        // The last figure is the work in progress: 300, not 340, because the 40 cones are
        // finished. The line break in the expected text makes sure the figure ends there.
        EXPECT_TRUE(text.contains(QLatin1String("SO/131202-001 AB-1 P1 C1 RED 22/12/2013 1,000 1,000 300\n")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("SO/131202-001 AB-1 P2 C1 RED 22/12/2013 500 500 0\n")))
            << text.toStdString();
        // Another PO of the same product has no work of its own.
        EXPECT_TRUE(text.contains(QLatin1String("SO/131202-002 AB-2 P1 C1 RED 22/12/2013 200 200 0\n")))
            << text.toStdString();
    }
}

// The quantities add up to 1,000 + 500 + 200 = 1,700. The work stays at 300; counting it on both
// lines of AB-1 would give 600.
TEST_F(OrderCheckWorkTest, TheRecapAddsTheWorkOnce) {
    const QString text = render("RekapCek_Order_WE.rpt");
    EXPECT_TRUE(text.contains(QLatin1String("PT Satu 1,700 1,700 300\n"))) << text.toStdString();
}

} // namespace
} // namespace reportstest
