// Two clerks on one database, each with the D.O windows on a connection of its
// own, step by step: a D.O refused because another took its lines leaves its
// window showing the next number and the lines as they stand; box counts and
// returns are saved only over what their window read. The consistency check
// holds after every step.
#include "AppTest.h"
#include "Consistent.h"
#include "DeliveryFixture.h"
#include "delivery/DeliveryPostings.h"

#include <QAbstractItemView>

using namespace deliverytest;
using platform::Answer;
using testsupport::TestApp;

namespace {

class TwoClerksDelivery : public testsupport::TwoClerksTest {
protected:
    TwoClerksDelivery() {
        clerkA().clock().setNow(kNow);
        clerkB().clock().setNow(kNow);
        ids = seed(db());
        testsupport::stockAsOpening(db());
        expectConsistent();
    }

    void expectConsistent() { testsupport::expectConsistent(db()); }

    // The clerk's D.O window with the PO picked.
    static platform::Form* openWithPo(TestApp& clerk, const QString& window, const QString& po) {
        auto* w = open(clerk, window);
        clerk.windows().onShow("FrmBrowsePO", [po](platform::Form& p) {
            auto* grid = control<QAbstractItemView>(&p, "DataGrid1");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == po) pickRow(&p, "DataGrid1", r);
            click(&p, "CmdOk");
        });
        click(w, "Command2");
        return w;
    }
    static QString cell(QObject* w, int row, int col) {
        return control<QAbstractItemView>(w, "DataGrid1")->model()->index(row, col).data().toString();
    }
    static int rows(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1")->model()->rowCount(); }
    // A D.O of the PO's first line, through the delivery rules.
    void deliverFirstLine(double quantity) {
        delivery::DeliveryInput in;
        in.po = kPo;
        in.kdCust = kCust;
        in.deliveryDate = in.now = kNow;
        in.lines = {{ids[0], quantity}};
        delivery::postDeliveryOrder(db(), in);
    }

    std::vector<qint64> ids;
};

// A and B load one PO in the D.O window of either site. A delivers 80 of P1 and
// the whole of P2 and P3; B's D.O of the whole PO is refused, and B's window
// then shows the next free number and the 20 of P1 still open, with the stock
// as it now stands. B's next print posts that.
TEST_F(TwoClerksDelivery, ARefusedDeliveryOrderLeavesItsWindowTrue) {
    addOrder(db(), "SO/260223-003", "PO-78", kCust, {{"P1", 100}, {"P2", 40}, {"P3", 60}});
    const struct {
        const char* window;
        const char* po;
        const char* stock; // the site's stock column
        const char* printQuestion;
    } sites[] = {{"FrmSOrderDelivery", "PO-77", "Quantity", "Do you want to print ? "},
                 {"FrmSOrderDelivery_smr", "PO-78", "StokSmg", "Apakah akan dicetak ? "}};
    for (const auto& s : sites) {
        SCOPED_TRACE(s.window);
        const QString before =
            db().value("SELECT COALESCE(MAX(DeliverableID), '0') FROM SOrderDeliverable").toString();
        const QString first = QString::number(before.toLongLong() + 1).rightJustified(8, '0');
        const QString second = QString::number(before.toLongLong() + 2).rightJustified(8, '0');
        const double p1Stock = product(db(), s.stock, "P1");

        auto* a = openWithPo(clerkA(), s.window, s.po);
        auto* b = openWithPo(clerkB(), s.window, s.po);
        ASSERT_EQ(rows(a), 3);
        ASSERT_EQ(rows(b), 3);
        EXPECT_EQ(text(b, "TxtNomor"), first);
        pickRow(a, "DataGrid1", 0);
        clerkA().ui().expectInput(QStringLiteral("80"));
        pressKey(a, "DataGrid1", Qt::Key_F5);
        clerkA().ui().expectMessage(Answer::No);
        click(a, "CmdPrint");
        EXPECT_EQ(lastBox(clerkA()).text, s.printQuestion);
        EXPECT_EQ(db().value("SELECT MAX(DeliverableID) FROM SOrderDeliverable").toString(), first);
        expectConsistent();

        click(b, "CmdPrint");
        EXPECT_EQ(lastBox(clerkB()).text,
                  "Another D.O took from these lines meanwhile: nothing was saved. The "
                  "window now shows the PO's open lines as they are stored.");
        EXPECT_EQ(text(b, "TxtNomor"), second) << "the number A used is no longer shown";
        ASSERT_EQ(rows(b), 1);
        EXPECT_EQ(cell(b, 0, 7), "P1");
        EXPECT_EQ(cell(b, 0, 4), "20") << "what is still open";
        EXPECT_EQ(cell(b, 0, 6), "80") << "delivered";
        EXPECT_EQ(cell(b, 0, 8).toDouble(), p1Stock - 80) << "the stock as it stands";
        expectConsistent();

        clerkB().ui().expectMessage(Answer::No);
        click(b, "CmdPrint");
        EXPECT_EQ(
            db().value("SELECT SUM(Quantity) FROM SOrderDeliveryDetail WHERE DeliverableID = ?", {second})
                .toDouble(),
            20);
        EXPECT_EQ(product(db(), s.stock, "P1"), p1Stock - 100);
        expectConsistent();
        a->forceUnload();
        b->forceUnload();
    }
}

// A and B open the box counts of one D.O line. A's counts go in first; B's OK
// over the counts B read is refused and B's window shows A's; B's next OK stores B's.
TEST_F(TwoClerksDelivery, BoxCountsSaveOnlyOverTheCountsTheirWindowShowed) {
    deliverFirstLine(10);
    const qint64 line = db().value("SELECT MIN(No) FROM SOrderDeliveryDetail").toLongLong();
    const auto boxes = [line](TestApp& clerk) {
        platform::Form* w = clerk.windows().form("FrmSOrdDelBox");
        w->setProperty("NoDel", QString::number(line));
        w->ensureLoaded();
        w->activate();
        return w;
    };
    auto* a = boxes(clerkA());
    auto* b = boxes(clerkB());
    type(a, "Txt_BoxK", "3");
    type(a, "Txt_BoxB", "1");
    click(a, "CmdPrint");
    EXPECT_TRUE(a->isUnloaded());

    type(b, "Txt_BoxK", "5");
    type(b, "Txt_BoxB", "2");
    click(b, "CmdPrint");
    EXPECT_EQ(lastBox(clerkB()).text,
              "Another user changed this D.O line meanwhile: nothing was saved. The window "
              "now shows it as it is stored.");
    EXPECT_FALSE(b->isUnloaded());
    EXPECT_EQ(text(b, "Txt_BoxK"), "3");
    EXPECT_EQ(text(b, "Txt_BoxB"), "1");
    EXPECT_EQ(db().value("SELECT BoxK FROM SOrderDeliveryDetail WHERE No = ?", {line}).toInt(), 3);
    expectConsistent();

    type(b, "Txt_BoxK", "5");
    type(b, "Txt_BoxB", "2");
    click(b, "CmdPrint");
    EXPECT_TRUE(b->isUnloaded());
    EXPECT_EQ(db().value("SELECT BoxK FROM SOrderDeliveryDetail WHERE No = ?", {line}).toInt(), 5);
    expectConsistent();
}

// A and B both list D.O 00000001 as still out. A records its return; B's Enter
// on it is told that another user did so meanwhile, and nothing is recorded twice.
TEST_F(TwoClerksDelivery, AReturnIsRecordedOnceAndTheSecondClerkIsTold) {
    deliverFirstLine(10);
    auto* a = open(clerkA(), "FrmSOrderDeliveryBack");
    auto* b = open(clerkB(), "FrmSOrderDeliveryBack");
    ASSERT_EQ(rows(a), 1);
    ASSERT_EQ(rows(b), 1);
    pickRow(a, "DataGrid1", 0);
    clerkA().ui().expectMessage(Answer::Yes);
    pressKey(a, "DataGrid1", Qt::Key_Return);
    EXPECT_EQ(rows(a), 0);

    clerkB().clock().setNow(kNow.addDays(1));
    pickRow(b, "DataGrid1", 0);
    clerkB().ui().expectMessage(Answer::Yes);
    pressKey(b, "DataGrid1", Qt::Key_Return);
    EXPECT_EQ(lastBox(clerkB()).text, "Another user changed this D.O meanwhile: nothing was saved. The "
                                      "window now shows it as it is stored.");
    EXPECT_EQ(rows(b), 0);
    EXPECT_EQ(count(db(), "SOrderDeliveryBack"), 1);
    EXPECT_EQ(db().value("SELECT ShipDate FROM SOrderDeliveryBack").toDate(), kNow.date()) << "A's day";
    expectConsistent();
}

} // namespace
