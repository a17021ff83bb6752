// Two clerks on one database with the export shipping windows, each on a
// connection of its own, step by step: a due date moved by another clerk is
// not written over from a list built before it, and a receipt taken by
// another clerk leaves the ready window showing what is still free.
#include "AppTest.h"
#include "Consistent.h"
#include "ExportFixture.h"
#include "export/ExportShipping.h"

#include <QAbstractItemView>

using namespace exporttest;
using platform::Answer;
using testsupport::TestApp;

namespace {

class TwoClerksExport : public testsupport::TwoClerksTest {
protected:
    TwoClerksExport() {
        clerkA().clock().setNow(kNow);
        clerkB().clock().setNow(kNow);
        addCustomer(db(), kCust, "Kawamura Thread Co.");
        addProduct(db(), "EXPT0001", 100, 100, 24, 50);
        testsupport::stockAsOpening(db());
        line = addOrder(db(), "KW-1", {{"EXPT0001", 60, kNow.date()}})[0];
        expectConsistent();
    }

    void expectConsistent() { testsupport::expectConsistent(db()); }
    static int rows(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1")->model()->rowCount(); }
    static QString cell(QObject* w, int row, int col) {
        return control<QAbstractItemView>(w, "DataGrid1")->model()->index(row, col).data().toString();
    }
    QDateTime due() {
        return db()
            .value("SELECT EstDeliveryDate FROM SOrderItemEXP WHERE OrderItemSeqID = ?", {line})
            .toDateTime();
    }

    qint64 line = 0;
};

// A and B build the shipping list. B moves the line's due date with F3; A's F3
// on the list A built before is refused, A's list shows B's date, and the line
// keeps it. Seen, A's F3 moves it.
TEST_F(TwoClerksExport, ADueDateIsMovedOnlyFromTheDateTheListShows) {
    const auto list = [](TestApp& clerk) {
        clerk.windows().showModeless(QStringLiteral("FrmShippExp"));
        auto* s = clerk.windows().existing("FrmShippExp");
        click(s, "Command2");
        return s;
    };
    auto* a = list(clerkA());
    auto* b = list(clerkB());
    ASSERT_EQ(rows(a), 1);
    ASSERT_EQ(rows(b), 1);
    pickRow(b, "DataGrid1", 0);
    clerkB().ui().expectInput(QStringLiteral("06/03/2026"));
    pressKey(b, "DataGrid1", Qt::Key_F3);
    EXPECT_EQ(due(), QDateTime(QDate(2026, 3, 6), QTime(12, 0)));

    pickRow(a, "DataGrid1", 0);
    clerkA().ui().expectInput(QStringLiteral("20/03/2026"));
    pressKey(a, "DataGrid1", Qt::Key_F3);
    EXPECT_EQ(lastBox(clerkA()).text,
              "Another user changed this export line meanwhile: nothing was saved. The "
              "window now shows it as it is stored.");
    EXPECT_EQ(due(), QDateTime(QDate(2026, 3, 6), QTime(12, 0))) << "B's date stands";
    ASSERT_EQ(rows(a), 1);
    EXPECT_EQ(cell(a, 0, exporting::kShipDue), cell(b, 0, exporting::kShipDue)) << "A's list shows B's date";
    expectConsistent();

    pickRow(a, "DataGrid1", 0);
    clerkA().ui().expectInput(QStringLiteral("20/03/2026"));
    pressKey(a, "DataGrid1", Qt::Key_F3);
    EXPECT_EQ(due(), QDateTime(QDate(2026, 3, 20), QTime(12, 0)));
    expectConsistent();
}

// A and B open the ready window of one export line and choose the same
// receipt. A's OK takes it; B's OK is refused, and B's window shows the line
// and the receipts as they now stand, with nothing chosen.
TEST_F(TwoClerksExport, AReceiptTakenMeanwhileLeavesTheReadyWindowTrue) {
    addReceipt(db(), "EXPT0001", 48, "LBL-A");
    addReceipt(db(), "EXPT0001", 24, "LBL-B", QStringLiteral("D00002"));
    expectConsistent();
    const auto ready = [this](TestApp& clerk) {
        platform::Form* w = clerk.windows().form("FrmShippEXPReady");
        w->presetVariable("StrOrderSeqIDTmp", QString::number(line));
        w->ensureLoaded();
        w->activate();
        pickRow(w, "DataGrid1", 0);
        emit control<QAbstractItemView>(w, "DataGrid1")
            ->doubleClicked(control<QAbstractItemView>(w, "DataGrid1")->currentIndex());
        return w;
    };
    auto* a = ready(clerkA());
    auto* b = ready(clerkB());
    EXPECT_EQ(text(b, "Txt_Ready"), "48");
    EXPECT_EQ(text(b, "Txt_Lot"), "LBL-A");
    click(a, "Cmd_OK");
    EXPECT_TRUE(a->isUnloaded());
    expectConsistent();

    click(b, "Cmd_OK");
    EXPECT_EQ(lastBox(clerkB()).text, "This receipt has been taken by another export line meanwhile.");
    EXPECT_FALSE(b->isUnloaded());
    EXPECT_EQ(text(b, "Txt_Sisa"), "12") << "what the line still lacks";
    ASSERT_EQ(rows(b), 1);
    EXPECT_EQ(cell(b, 0, 2), "LBL-B") << "the receipt still free";
    for (const char* box : {"Txt_Ready", "Txt_Kg", "Txt_Lot"})
        EXPECT_EQ(text(b, box), "") << box << ": nothing of the old choice stays";
    EXPECT_EQ(count(db(), "SOrderItemEXPReady"), 1);
    expectConsistent();
    b->forceUnload();
}

} // namespace
