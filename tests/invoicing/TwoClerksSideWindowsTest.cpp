// Two clerks on one database with the invoicing side windows, each on a
// connection of its own, step by step: an "S" D.O refused because another
// clerk saved first leaves its window showing the next free number and the
// lines as they stand; the start-date repair moves only the starts it listed.
// The consistency check holds after every step.
#include "AppTest.h"
#include "Consistent.h"
#include "OrdersFixture.h"

#include <QAbstractItemView>
#include <QDateTimeEdit>
#include <QLineEdit>

using namespace invoicingtest;
using platform::Answer;
using testsupport::TestApp;

namespace {

class TwoClerksSideWindows : public testsupport::TwoClerksTest {
protected:
    TwoClerksSideWindows() {
        clerkA().clock().setNow(kNow);
        clerkB().clock().setNow(kNow);
        ids = seed(db());
        testsupport::stockAsOpening(db());
        expectConsistent();
    }

    void expectConsistent() { testsupport::expectConsistent(db()); }
    static int rows(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1")->model()->rowCount(); }
    static QString cell(QObject* w, int row, int col) {
        return control<QAbstractItemView>(w, "DataGrid1")->model()->index(row, col).data().toString();
    }

    std::vector<qint64> ids;
};

// A and B list PO-77 in the "S" D.O window; A saves 30 of P1 and the rest of
// the PO first. B's save is refused: under the proposal it showed (taken by A)
// the box then holds the next free number; under a number B typed, B's number
// stays. Either way B's list shows the 70 of P1 still open, and B's next save
// posts them.
TEST_F(TwoClerksSideWindows, ARefusedSDeliveryOrderLeavesItsWindowTrue) {
    const struct {
        const char* what;
        const char* typed; // B's number over the proposal; nullptr: the proposal
        const char* told;
        const char* shown; // B's number after the refusal
    } cases[] = {
        {"the proposal", nullptr, "Deliver.No S0000001 ID already Exist", "S0000002"},
        {"a number typed", "S0000009",
         "Another D.O took from these lines meanwhile: nothing was saved. The window now shows the PO's open "
         "lines "
         "as they are stored.",
         "S0000009"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM SOrderDeliveryDetail");
        db().exec("DELETE FROM SOrderDeliverable");
        db().exec("UPDATE SOrderItem SET Ndeliver = 0, Status = 0");
        db().exec("UPDATE SProduct SET QuantityInOrder = CASE ProductID WHEN 'P1' THEN 100 WHEN 'P2' THEN 40 "
                  "WHEN 'P3' THEN 60 ELSE 0 END");
        expectConsistent();
        const auto openWithPo = [](TestApp& clerk) {
            auto* w = open(clerk, "FrmSorderDeliveryInv");
            clerk.windows().onShow("FrmBrowsePO", [](platform::Form& p) {
                auto* grid = control<QAbstractItemView>(&p, "DataGrid1");
                for (int r = 0; r < grid->model()->rowCount(); ++r)
                    if (grid->model()->index(r, 0).data().toString() == kPo) pickRow(&p, "DataGrid1", r);
                click(&p, "CmdOk");
            });
            click(w, "Command2");
            return w;
        };
        auto* a = openWithPo(clerkA());
        auto* b = openWithPo(clerkB());
        ASSERT_EQ(rows(b), 3);
        EXPECT_EQ(text(b, "TxtNomor"), "S0000001");
        if (c.typed) type(b, "TxtNomor", QLatin1String(c.typed));
        pickRow(a, "DataGrid1", 0);
        clerkA().ui().expectInput(QStringLiteral("30"));
        pressKey(a, "DataGrid1", Qt::Key_F5);
        click(a, "CmdSave");
        ASSERT_TRUE(a->isUnloaded());
        expectConsistent();

        click(b, "CmdSave");
        EXPECT_EQ(lastBox(clerkB()).text, QLatin1String(c.told));
        EXPECT_FALSE(b->isUnloaded());
        EXPECT_EQ(text(b, "TxtNomor"), QLatin1String(c.shown));
        ASSERT_EQ(rows(b), 1);
        EXPECT_EQ(cell(b, 0, 7), "P1");
        EXPECT_EQ(cell(b, 0, 4), "70") << "what is still open";
        EXPECT_EQ(count(db(), "SOrderDeliverable"), 1);
        expectConsistent();

        click(b, "CmdSave");
        ASSERT_TRUE(b->isUnloaded());
        EXPECT_EQ(num(db(), "SELECT SUM(Quantity) FROM SOrderDeliveryDetail WHERE DeliverableID = ?",
                      {QLatin1String(c.shown)}),
                  70);
        expectConsistent();
    }
}

// A and B list the work efforts planned on one day in the start-date repair.
// B moves them first; A's Proses over the starts A listed moves nothing, tells
// A, and lists the day again.
TEST_F(TwoClerksSideWindows, TheStartDateRepairMovesOnlyTheStartsItListed) {
    const QDate day = kNow.date().addDays(-9);
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate, SchedCompDate, Finish) VALUES "
              "('W00001', ?, ?, 0)",
              {QDateTime(day, QTime(7, 0)), QDateTime(day.addDays(3), QTime(7, 0))});
    for (const char* stage : {"W00001-1", "W00001-2", "W00001-3", "W00001-4"})
        db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, Startdate, CompleteDate, Finish) "
                  "VALUES (?, 'W00001', ?, ?, 0)",
                  {QString::fromLatin1(stage), day, day.addDays(3)});
    expectConsistent();
    const auto listDay = [day](TestApp& clerk) {
        auto* w = open(clerk, "CompareDataBase");
        control<QDateTimeEdit>(w, "DTPicker1")->setDate(day);
        control<QDateTimeEdit>(w, "DTPicker2")->setDate(day);
        return w;
    };
    auto* a = listDay(clerkA());
    auto* b = listDay(clerkB());
    ASSERT_EQ(rows(a), 1);
    clerkB().clock().setNow(kNow.addDays(1));
    click(b, "CmdProses");
    EXPECT_EQ(lastBox(clerkB()).text, "Finish");
    expectConsistent();

    click(a, "CmdProses");
    EXPECT_EQ(lastBox(clerkA()).text,
              "Another user changed a listed work effort meanwhile: nothing was saved. The "
              "window now shows it as it is stored.");
    EXPECT_EQ(rows(a), 0) << "listed again: nothing is planned on the day any more";
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDateTime(),
              QDateTime(kNow.date().addDays(1), QTime(7, 0)))
        << "B's move stands";
    expectConsistent();
}

} // namespace
