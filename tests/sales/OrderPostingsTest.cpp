/*
 * Runs the order postings against a seeded test database and checks what each leaves in the
 * tables: headers, lines, the QuantityInOrder totals per product and the log tables. A typical
 * test saves or inserts a header, adds lines to it, posts a change, removal or cancel, then reads
 * the rows back with plain SQL. Lines need a header first, and deliveries are imitated by setting
 * Ndeliver directly. Later tests take a snapshot of a row as a window read it, let another clerk
 * post, and check that a posting based on the old snapshot is refused without writing. Two tests
 * run postings at the same moment on a shared database.
 */
#include "sales/OrderPostings.h"
#include "AtOnce.h"
#include "Concurrent.h"
#include "Consistent.h"
#include "SalesFixture.h"
#include "TestDb.h"

#include <QSet>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace salestest;
using sales::PostingRefused;
using testsupport::TestDb;

namespace {

// The name is given in lower case and the tests expect SALES1 in the UserEntry columns, so the
// postings store it in capitals. The fixed time makes entry, cancel and delete dates comparable
// exactly.
const sales::PostingUser kUser{QStringLiteral("sales1"), kNow};

// Gives a new order as a window first proposes it. With proposal set, the number may be replaced
// by the next free one at the save; tests that save a shown or typed number clear the flag. The
// date is midnight of the picked day, and a new save puts its own time on it. pbb stays empty,
// which is stored as null.
sales::HeaderInput header(const QString& id, const QString& po) {
    sales::HeaderInput in;
    in.orderId = id;
    in.proposal = true;
    in.po = po;
    in.orderDate = QDateTime(QDate(2026, 3, 3), QTime(0, 0));
    in.kdCust = kCust;
    in.divisi = QStringLiteral("ATTN");
    return in;
}

// The delivery date has no time here; the posting stores it at noon. Order number and PO are
// passed even for a change, where the stored line's own values win over them.
sales::LineInput line(const QString& orderId, const QString& po, const QString& product, double qty) {
    sales::LineInput in;
    in.orderId = orderId;
    in.productId = product;
    in.quantity = qty;
    in.estDeliveryDate = QDate(2026, 3, 5);
    in.po = po;
    return in;
}

// Turns a refusal into its reason, so that a test can compare it. Other exceptions pass through
// and fail the test. When nothing is thrown, the failure is recorded first and LineNotFound is
// merely a value to return; no test here expects that reason, so the caller's comparison fails as
// well.
PostingRefused::Reason refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const PostingRefused& r) {
        return r.reason();
    }
    ADD_FAILURE() << "not refused";
    return PostingRefused::Reason::LineNotFound;
}

// Each test gets its own instance, and so its own seeded tables; nothing carries over from one
// test to the next.
class OrderPostings : public ::testing::Test {
protected:
    OrderPostings() { seed(d); }
    // A saved header, as DETAIL leaves it.
    void headerRow(const QString& id) { d.exec("INSERT INTO SOrder (OrderID) VALUES (?)", {id}); }
    TestDb t;
    // Must be declared after t, because members are initialised in order of declaration and this
    // reference is taken from t. Both are ready when the constructor body seeds the tables.
    db::Database& d = t.db();
};

TEST_F(OrderPostings, HeaderSaveNewThenAgain) {
    // The PO already belongs to another user, so the test can tell a save that takes it over from
    // one that does not.
    d.exec("INSERT INTO UserTrans (CorespondingPoid, UserName) VALUES ('PO-1', 'OTHER')");
    auto in = header("SO/260115-001", "PO-1");
    const auto first = sales::saveOrderHeader(d, in, kUser);
    EXPECT_TRUE(first.isNew);
    EXPECT_EQ(first.orderId, "SO/260115-001");
    EXPECT_EQ(first.orgId, 0) << "the first link row is 0";
    auto row = d.query("SELECT OrderDate, EntryDate, OrgID, pbb, UserEntry, DivisiCode FROM SOrder");
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.at(0, 0).toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(14, 35)))
        << "picked day, time of save";
    EXPECT_EQ(row.at(0, 1).toDateTime(), kNow);
    EXPECT_TRUE(row.at(0, 3).isNull()) << "an empty request number stays unset";
    EXPECT_EQ(row.at(0, 4).toString(), "SALES1");
    EXPECT_EQ(d.value("SELECT UserName FROM UserTrans").toString(), "OTHER")
        << "a new order hands nothing over";

    // Saving the shown order again: the stored date stays, the entry date loses its time,
    // a new link row is pointed at and the PO passes to the saving user.
    in.proposal = false;
    // The window hands back the stored date with its 14:35, not a bare day. The checks below
    // expect it unchanged, although the next save happens a day later.
    in.orderDate = row.at(0, 0).toDateTime();
    in.pbb = QStringLiteral("RQ-7");
    in.retur = true;
    // Two further saves follow the first. They bring the link rows to 0, 1 and 2, and the last
    // one, by kUser at kNow, decides the entry date and the owner of the PO checked below. Both
    // carry retur, yet the PO gets one SOrderRetur row.
    const auto second = sales::saveOrderHeader(d, in, {QStringLiteral("admin"), kNow.addDays(1)});
    sales::saveOrderHeader(d, in, kUser);
    EXPECT_FALSE(second.isNew);
    EXPECT_EQ(second.orgId, 1);
    row = d.query("SELECT OrderDate, EntryDate, OrgID, pbb, UserEntry FROM SOrder");
    EXPECT_EQ(row.at(0, 0).toDateTime(), QDateTime(QDate(2026, 3, 3), QTime(14, 35)));
    EXPECT_EQ(row.at(0, 1).toDateTime(), QDateTime(kNow.date(), QTime(0, 0)));
    EXPECT_EQ(row.at(0, 2).toLongLong(), 2) << "the header names the latest of three link rows";
    EXPECT_EQ(row.at(0, 3).toString(), "RQ-7");
    EXPECT_EQ(row.at(0, 4).toString(), "SALES1") << "the entering user stays";
    EXPECT_EQ(count(d, "SOrganization"), 3);
    EXPECT_EQ(count(d, "SOrderRetur"), 1) << "a PO is marked once";
    EXPECT_EQ(d.value("SELECT UserName FROM UserTrans").toString(), "SALES1");
}

TEST_F(OrderPostings, HeaderNumberIsTakenAtTheSave) {
    // Another user saved the proposed number first: this order takes the next one.
    sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser);
    // With 001 deleted and 004 inserted, the proposed 001 is free again, but the save counts on
    // from the highest number and gives 005. Gaps are not filled.
    d.exec("DELETE FROM SOrder"); // leaves a gap below the next save
    d.exec("INSERT INTO SOrder (OrderID) VALUES ('SO/260115-004')");
    const auto saved = sales::saveOrderHeader(d, header("SO/260115-001", "PO-2"), kUser);
    EXPECT_TRUE(saved.isNew);
    EXPECT_EQ(saved.orderId, "SO/260115-005");
    // A number the user typed is kept as typed.
    auto typed = header("SPECIAL-ORDER-1", "PO-3");
    typed.proposal = false;
    EXPECT_EQ(sales::saveOrderHeader(d, typed, kUser).orderId, "SPECIAL-ORDER-1");
    // An unknown customer saves nothing at all.
    auto bad = header("SO/260115-001", "PO-4");
    bad.kdCust = QStringLiteral("NOPE1");
    EXPECT_EQ(refusal([&] { sales::saveOrderHeader(d, bad, kUser); }),
              PostingRefused::Reason::UnknownCustomer);
    // The three orders are 004, 005 and the typed number. The three link rows come from the saves
    // of PO-1, PO-2 and PO-3; deleting the PO-1 header left its link row behind. The refused save
    // added to neither table.
    EXPECT_EQ(count(d, "SOrder"), 3);
    EXPECT_EQ(count(d, "SOrganization"), 3);
}

TEST(OrderNumbers, TwoUsersAtOnceGetDifferentNumbers) {
    testsupport::SharedDb shared;
    seed(shared.db());
    // The posting lambda runs on several threads at once, so the set and the counter it shares are
    // changed under this lock. The save itself stays outside it; otherwise the test would put the
    // saves in a queue and prove nothing about the numbering.
    std::mutex m;
    QSet<QString> numbers;
    int saves = 0;
    std::vector<std::string> errors;
    const int failed = shared.run(
        4, 5,
        [&](db::Database& d) {
            // Every window proposed the same number.
            const auto s = sales::saveOrderHeader(d, header("SO/260115-001", "PO"), kUser);
            std::lock_guard<std::mutex> g(m);
            numbers.insert(s.orderId);
            ++saves;
        },
        &errors);
    EXPECT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    // A set drops duplicates, so equal sizes mean that no number was given twice. Together with 20
    // rows, from 4 times 5 saves, and a highest number of 020, this shows an unbroken run. The
    // text maximum works because the counter is padded with zeros.
    EXPECT_EQ(numbers.size(), saves);
    EXPECT_EQ(count(shared.db(), "SOrder"), 20);
    EXPECT_EQ(shared.db().value("SELECT MAX(OrderID) FROM SOrder").toString(), "SO/260115-020") << "no gaps";
    EXPECT_EQ(shared.db().value("SELECT COUNT(DISTINCT OrgID) FROM SOrganization").toInt(), 20);
}

TEST_F(OrderPostings, LinesMoveQuantityInOrder) {
    headerRow("SO/260115-001");
    d.exec("UPDATE AutoNum SET OrderItemSeqID = 41");
    const auto a = sales::addOrderLine(d, line("SO/260115-001", "PO-1", kProdA, 100));
    EXPECT_EQ(a.lineNumber, 42);
    EXPECT_EQ(d.value("SELECT OrderItemSeqID FROM AutoNum").toLongLong(), 42);
    EXPECT_EQ(d.value("SELECT EstDeliveryDate FROM SOrderItem").toDateTime(),
              QDateTime(QDate(2026, 3, 5), QTime(12, 0)));

    // The steps build on each other, since each one changes the same line from where the previous
    // step left it. The expected totals are therefore those of that single line.
    struct Step {
        const char* what;
        QString product;
        double qty;
        double a, b; // QuantityInOrder of A and B afterwards
    };
    const Step steps[] = {
        {"raise the quantity", kProdA, 150, 150, 0},
        {"unchanged", kProdA, 150, 150, 0},
        {"another product", kProdB, 120, 0, 120},
        {"back, smaller", kProdA, 7, 7, 0},
    };
    int edits = 0;
    for (const auto& s : steps) {
        // A change takes the old quantity off the old product and books the new one on the new
        // product. From 150 of A to 120 of B, A falls to 0 and B rises to 120; the step back to 7
        // of A empties B again.
        sales::changeOrderLine(d, a.orderItemSeqId, line("SO/260115-001", "PO-1", s.product, s.qty), kCust,
                               kUser);
        EXPECT_DOUBLE_EQ(inOrder(d, kProdA), s.a) << s.what;
        EXPECT_DOUBLE_EQ(inOrder(d, kProdB), s.b) << s.what;
        EXPECT_EQ(count(d, "SOrderItemEdit"), ++edits) << "every change is logged, also an unchanged one";
    }
    EXPECT_EQ(d.value("SELECT ProductFeatureId FROM SOrderItem").toLongLong(), 42)
        << "the line keeps its number";
    // The log keeps the old values in ProductID and Quantity and the new ones in toproductid and
    // toquantity. One of the four steps went to B, so the filter finds one row: from 150 of A to
    // 120 of B.
    const auto log =
        d.query("SELECT ProductID, Quantity, toproductid, toquantity, UserEntry FROM SOrderItemEdit "
                "WHERE toproductid = ? ",
                {kProdB});
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0, 0).toString(), kProdA);
    EXPECT_DOUBLE_EQ(log.at(0, 1).toDouble(), 150);
    EXPECT_DOUBLE_EQ(log.at(0, 3).toDouble(), 120);

    // A second line of the same product for the PO is refused; a change to it is not.
    EXPECT_EQ(refusal([&] { sales::addOrderLine(d, line("SO/260115-001", "PO-1", kProdA, 1)); }),
              PostingRefused::Reason::DuplicateProduct);
    EXPECT_EQ(refusal([&] { sales::addOrderLine(d, line("SO/260115-001", "PO-1", "BNG0000", 1)); }),
              PostingRefused::Reason::UnknownProduct);
    const auto b = sales::addOrderLine(d, line("SO/260115-001", "PO-1", kProdB, 30));
    // The first line still holds 7 of A, so moving this one to A makes two lines of A on the PO, 7
    // + 30 = 37. The duplicate check guards adding, not changing.
    sales::changeOrderLine(d, b.orderItemSeqId, line("SO/260115-001", "PO-1", kProdA, 30), kCust, kUser);
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 37);

    // Removal takes the open quantity off and logs the line.
    EXPECT_TRUE(sales::removeOrderLine(d, a.orderItemSeqId, kCust, kUser));
    EXPECT_FALSE(sales::removeOrderLine(d, a.orderItemSeqId, kCust, kUser)) << "gone already";
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 30);
    const auto del =
        d.query("SELECT OrderID, ProductID, Quantity, KD_Cust, UserEntry, DeleteDate FROM SOrderItemDelete");
    ASSERT_EQ(del.size(), 1);
    EXPECT_DOUBLE_EQ(del.at(0, 2).toDouble(), 7);
    EXPECT_EQ(del.at(0, 4).toString(), "SALES1");
    EXPECT_EQ(del.at(0, 5).toDateTime(), kNow);
}

TEST_F(OrderPostings, DeliveredLinesAreProtected) {
    headerRow("SO/260115-001");
    const auto l = sales::addOrderLine(d, line("SO/260115-001", "PO-1", kProdA, 100));
    using State = sales::DeliveryCheck::State;
    EXPECT_EQ(sales::deliveredLineCheck(d, l.orderItemSeqId).state, State::Free);

    // Marks 40 as delivered without any delivery line behind it. The check then reports a state of
    // its own instead of Free, since a delivered quantity exists but no D.O. can be named.
    d.exec("UPDATE SOrderItem SET Ndeliver = 40");
    EXPECT_EQ(sales::deliveredLineCheck(d, l.orderItemSeqId).state, State::NoDeliveryOrder);

    struct Case {
        const char* doId;
        double qty;
        bool full;
    };
    // Each case adds a D.O: the latest by number (text order) decides.
    const Case cases[] = {
        {"00000100", 30, false}, // 30 of the 40 delivered
        {"00000101", 40, true},  // the latest delivered all 40 (the line ordered 100)
        {"00000099", 10, true},  // a lower number is not the latest
        {"S0000001", 10, false}, // the invoicing series sorts above
    };
    for (const auto& c : cases) {
        addDeliveryLine(d, c.doId, "PO-1", kProdA, c.qty);
        const auto check = sales::deliveredLineCheck(d, l.orderItemSeqId);
        EXPECT_EQ(check.state, State::Protected) << c.doId;
        EXPECT_EQ(check.fullOrder, c.full) << c.doId;
        EXPECT_EQ(check.deliverableId, c.doId == QLatin1String("00000099") ? "00000101" : c.doId);
    }
    // The postings refuse a delivered line even when the window did not look.
    EXPECT_EQ(refusal([&] { sales::removeOrderLine(d, l.orderItemSeqId, kCust, kUser); }),
              PostingRefused::Reason::LineDelivered);
    EXPECT_EQ(refusal([&] {
                  sales::changeOrderLine(d, l.orderItemSeqId, line("SO/260115-001", "PO-1", kProdA, 5), kCust,
                                         kUser);
              }),
              PostingRefused::Reason::LineDelivered);
    // Both refusals must come before any booking: the full 100 stays in order and neither log has
    // a row.
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 100);
    EXPECT_EQ(count(d, "SOrderItemEdit") + count(d, "SOrderItemDelete"), 0);
}

TEST_F(OrderPostings, CancelTakesOnlyWhatIsStillOpen) {
    sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser);
    const QString id = "SO/260115-001";
    sales::addOrderLine(d, line(id, "PO-1", kProdA, 100));
    sales::addOrderLine(d, line(id, "PO-1", kProdB, 50));
    sales::addOrderLine(d, line(id, "PO-1", kProdC, 30));
    // Deliveries took 40 of A and all of B off QuantityInOrder already.
    d.exec("UPDATE SOrderItem SET Ndeliver = 40 WHERE ProductID = ?", {kProdA});
    d.exec("UPDATE SOrderItem SET Ndeliver = 50, Status = 1 WHERE ProductID = ?", {kProdB});
    // Ndeliver was set by plain SQL, which leaves the product totals alone, so the delivered part
    // is taken off here by hand. The totals are then 60 for A, 0 for B and, with the other order
    // below, 35 for C.
    d.exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder - 40 WHERE ProductID = ?", {kProdA});
    d.exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder - 50 WHERE ProductID = ?", {kProdB});
    // Another order keeps its own.
    headerRow("SO/260115-002");
    sales::addOrderLine(d, line("SO/260115-002", "PO-2", kProdC, 5));

    sales::CancelInput in{id, QDateTime(QDate(2026, 3, 3), QTime(14, 35)), "PO-1", kCust};
    // The order exists but has no line under PO-9. The refusal comes before anything is logged, so
    // the valid cancel further down still finds the whole order.
    EXPECT_EQ(refusal([&] {
                  sales::cancelOrder(d, {id, {}, "PO-9", kCust}, kUser);
              }),
              PostingRefused::Reason::NoLinesForPo);
    EXPECT_EQ(count(d, "SOrderCancel"), 0);

    sales::cancelOrder(d, in, kUser);
    // The cancel releases quantity less deliveries per line: 100 - 40 = 60 of A, 50 - 50 = 0 of B
    // and 30 of C. Releasing full quantities would push A to -40 and B to -50. The 5 left on C
    // belong to the other order.
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 0);
    EXPECT_DOUBLE_EQ(inOrder(d, kProdB), 0);
    EXPECT_DOUBLE_EQ(inOrder(d, kProdC), 5);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SOrderItem WHERE OrderID = ?", {id}).toInt(), 0);
    EXPECT_EQ(d.value("SELECT OrderID FROM SOrder").toString(), "SO/260115-002") << "the other order stays";
    EXPECT_EQ(count(d, "SOrderItemDelete"), 0) << "the cancel is logged once, not per line";
    const auto log =
        d.query("SELECT OrderID, OrderDate, PO, UserEntry, CancelDate, KD_Cust FROM SOrderCancel");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0, 3).toString(), "SALES1");
    EXPECT_EQ(log.at(0, 4).toDateTime(), kNow);
}

// Clerk A cancels the order its window shows while clerk B removes a line its
// grid lists, at the same moment, in either order: the line's booking leaves
// QuantityInOrder once, whoever is first.
TEST(OrderPostingsAtOnce, ACancelBesideALineRemovalReleasesTheLineOnce) {
    for (const bool cancelFirst : {true, false}) {
        SCOPED_TRACE(cancelFirst ? "the cancel first" : "the removal first");
        auto t = TestDb::shareable();
        db::Database& d = t->db();
        seed(d);
        testsupport::stockAsOpening(d);
        const QString id = sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser).orderId;
        const qint64 removed = sales::addOrderLine(d, line(id, "PO-1", kProdA, 10)).orderItemSeqId;
        sales::addOrderLine(d, line(id, "PO-1", kProdB, 5));
        // Both snapshots are taken before either posting starts, as two open windows would hold
        // them. Read later, they would already show the other clerk's work and nothing would be
        // refused.
        const db::RowAsRead shown = sales::headerAsShown(d, sales::domesticTables(), id);
        db::RowAsRead listed;
        ASSERT_EQ(sales::lineAsListed(d, "SOrderItem", removed, kProdA, 10.0, listed),
                  db::RowAsRead::Now::AsRead);

        QString removalTold = "removed";
        // Has no catch, because it must succeed in both orders: removing a line does not alter the
        // header values that the cancel compares.
        const auto cancel = [&](db::Database& x) {
            sales::cancelOrder(x, {id, QDateTime(QDate(2026, 3, 3), QTime(0, 0)), "PO-1", kCust}, kUser,
                               shown);
        };
        // Keeps what the clerk would be told. If the cancel came first, the line is gone and the
        // exception reports it as removed; otherwise the text stays as it was set above.
        const auto removal = [&](db::Database& x) {
            try {
                sales::removeOrderLine(x, removed, kCust, kUser, listed);
            } catch (const db::RowChangedMeanwhile& e) {
                removalTold = db::changedMeanwhileMessage("this line", e.removed());
            }
        };
        if (cancelFirst)
            testsupport::postAtOnce(*t, cancel, removal);
        else
            testsupport::postAtOnce(*t, removal, cancel);

        EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 0);
        EXPECT_DOUBLE_EQ(inOrder(d, kProdB), 0);
        EXPECT_EQ(count(d, "SOrderItem"), 0);
        EXPECT_EQ(count(d, "SOrderCancel"), 1);
        // A cancel deletes lines without logging them one by one, so a delete row exists only when
        // the removal came first. In that case the cancel finds just the 5 of B left to release.
        EXPECT_EQ(count(d, "SOrderItemDelete"), cancelFirst ? 0 : 1);
        EXPECT_EQ(removalTold, cancelFirst ? db::changedMeanwhileMessage("this line", true) : "removed");
        testsupport::expectConsistent(d);
    }
}

// CANCEL in the line editor marks the line protected only as the editor showed it.
TEST_F(OrderPostings, CancelInTheEditorProtectsOnlyTheLineItShowed) {
    const QString id = sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser).orderId;
    const qint64 l = sales::addOrderLine(d, line(id, "PO-1", kProdA, 10)).orderItemSeqId;
    const auto protect = [&] {
        return d.value("SELECT Protect FROM SOrderItem WHERE OrderItemSeqID = ?", {l});
    };
    // Starts from a known 0, so that the 1 further down can only come from the protect call.
    d.exec("UPDATE SOrderItem SET Protect = 0");
    db::RowAsRead shown = sales::lineAsShown(d, "SOrderItem", l);
    // Touches a column that protecting does not write. The call is still refused, because the line
    // is compared with the snapshot as a whole, not just in its Protect value.
    d.exec("UPDATE SOrderItem SET Comment = 'another clerk''s'");
    EXPECT_FALSE(sales::protectOrderLine(d, l, shown));
    EXPECT_EQ(protect().toInt(), 0) << "changed meanwhile: left as the other clerk saved it";
    // Reading the row again takes in the other clerk's comment, and the same call then succeeds.
    shown = shown.reread(d);
    EXPECT_TRUE(sales::protectOrderLine(d, l, shown));
    EXPECT_EQ(protect().toInt(), 1);
    d.exec("DELETE FROM SOrderItem");
    EXPECT_FALSE(sales::protectOrderLine(d, l, shown));
    EXPECT_EQ(count(d, "SOrderItem"), 0) << "a removed line is not made again";
}

TEST_F(OrderPostings, EmptyHeaderIsDroppedOnlyWithoutLines) {
    sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser);
    sales::saveOrderHeader(d, header("SO/260115-002", "PO-2"), kUser);
    sales::addOrderLine(d, line("SO/260115-002", "PO-2", kProdA, 1));
    // The result tells whether the header was dropped. The second order has one line, so its
    // header stays and the call returns false without throwing.
    EXPECT_TRUE(sales::deleteEmptyHeader(d, "SO/260115-001"));
    EXPECT_FALSE(sales::deleteEmptyHeader(d, "SO/260115-002"));
    EXPECT_EQ(d.value("SELECT OrderID FROM SOrder").toString(), "SO/260115-002");
}

TEST_F(OrderPostings, LinesGoOnlyToASavedHeader) {
    const QString id = "SO/260115-001";
    // No header at all (F2 before DETAIL), and a header that OK dropped again: a later
    // order saved under the number must not find lines waiting for it.
    EXPECT_EQ(refusal([&] { sales::addOrderLine(d, line(id, "PO-1", kProdA, 10)); }),
              PostingRefused::Reason::NoOrderHeader);
    sales::saveOrderHeader(d, header(id, "PO-1"), kUser);
    ASSERT_TRUE(sales::deleteEmptyHeader(d, id));
    EXPECT_EQ(refusal([&] { sales::addOrderLine(d, line(id, "PO-1", kProdA, 10)); }),
              PostingRefused::Reason::NoOrderHeader);
    EXPECT_EQ(count(d, "SOrderItem"), 0);
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 0);
    // The header is checked before the counter moves, so a refused line uses up no number.
    EXPECT_EQ(d.value("SELECT OrderItemSeqID FROM AutoNum").toLongLong(), 0) << "no line number drawn";

    // The dropped header left its number free, so the proposal is taken as it stands. The single
    // line counted below shows that nothing from the refused attempts was waiting under it.
    const auto saved = sales::saveOrderHeader(d, header(id, "PO-2"), kUser);
    EXPECT_EQ(saved.orderId, id);
    const auto l = sales::addOrderLine(d, line(id, "PO-2", kProdA, 10));
    EXPECT_EQ(count(d, "SOrderItem"), 1);
    // A change never moves the line, not even to a number that has no header.
    sales::changeOrderLine(d, l.orderItemSeqId, line("SO/260115-777", "PO-2", kProdA, 10), kCust, kUser);
    EXPECT_EQ(d.value("SELECT OrderID FROM SOrderItem").toString(), id);
    // A line whose own header has gone is not changed.
    d.exec("DELETE FROM SOrder WHERE OrderID = ?", {id});
    EXPECT_EQ(refusal([&] {
                  sales::changeOrderLine(d, l.orderItemSeqId, line(id, "PO-2", kProdA, 20), kCust, kUser);
              }),
              PostingRefused::Reason::NoOrderHeader);
    EXPECT_DOUBLE_EQ(d.value("SELECT Quantity FROM SOrderItem").toDouble(), 10);
    EXPECT_EQ(count(d, "SOrderItemEdit"), 1);
}

// A picked PO lists the lines of every order carrying it, under the first
// order's number and PO box: a line of the second order changed there stays on
// its own order and PO, and its log names them.
TEST_F(OrderPostings, AChangedLineStaysOnItsOwnOrderAndPo) {
    testsupport::stockAsOpening(d);
    headerRow("SO/260115-001");
    headerRow("SO/260115-002");
    sales::addOrderLine(d, line("SO/260115-001", "PO-1", kProdA, 10));
    const auto other = sales::addOrderLine(d, line("SO/260115-002", "PO-1", kProdB, 20));
    const auto own = sales::addOrderLine(d, line("SO/260115-002", "PO-9", kProdC, 5));

    // The first change names the wrong order for its line and the second the wrong PO. In both,
    // only the quantity may take effect; the rows and the log must keep order 002 and PO-9.
    sales::changeOrderLine(d, other.orderItemSeqId, line("SO/260115-001", "PO-1", kProdB, 25), kCust, kUser);
    sales::changeOrderLine(d, own.orderItemSeqId, line("SO/260115-002", "PO-1", kProdC, 6), kCust, kUser);
    const auto rows = d.query(
        "SELECT OrderID, CorespondingPoid, Quantity FROM SOrderItem WHERE OrderItemSeqID IN (?, ?) "
        "ORDER BY OrderItemSeqID",
        {other.orderItemSeqId, own.orderItemSeqId});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0, 0).toString(), "SO/260115-002");
    EXPECT_DOUBLE_EQ(rows.at(0, 2).toDouble(), 25);
    EXPECT_EQ(rows.at(1, 1).toString(), "PO-9") << "the line's PO, not the box's";
    EXPECT_DOUBLE_EQ(rows.at(1, 2).toDouble(), 6);
    // Sorting by the new product puts the line of B first and that of C second, so the second row
    // is the one that must name PO-9.
    const auto log = d.query("SELECT OrderID, CorespondingPoid FROM SOrderItemEdit ORDER BY toproductid");
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log.at(0, 0).toString(), "SO/260115-002");
    EXPECT_EQ(log.at(1, 1).toString(), "PO-9");
    testsupport::expectConsistent(d);
}

TEST_F(OrderPostings, QuantityIsAWholeNumberAboveZero) {
    const QString id = "SO/260115-001";
    headerRow(id);
    const auto l = sales::addOrderLine(d, line(id, "PO-1", kProdA, 10));
    // Cones are whole: a line of 12.5 could never be delivered in full.
    for (double bad :
         {0.0, -5.0, -0.001, 12.5, 0.5, 10.000001, std::nan(""), std::numeric_limits<double>::infinity()}) {
        // Uses B, which has no line on this PO, so the duplicate check cannot be what refuses it.
        EXPECT_EQ(refusal([&] { sales::addOrderLine(d, line(id, "PO-1", kProdB, bad)); }),
                  PostingRefused::Reason::BadQuantity)
            << bad;
        EXPECT_EQ(refusal([&] {
                      sales::changeOrderLine(d, l.orderItemSeqId, line(id, "PO-1", kProdA, bad), kCust,
                                             kUser);
                  }),
                  PostingRefused::Reason::BadQuantity)
            << bad;
    }
    EXPECT_DOUBLE_EQ(inOrder(d, kProdA), 10);
    EXPECT_DOUBLE_EQ(inOrder(d, kProdB), 0);
    EXPECT_EQ(count(d, "SOrderItem"), 1);
    EXPECT_EQ(count(d, "SOrderItemEdit"), 0);
    EXPECT_DOUBLE_EQ(d.value("SELECT Quantity FROM SOrderItem").toDouble(), 10);
}

} // namespace

namespace {

// What another clerk did between clerk A's window reading an order and A's
// posting; A's posting compares what its window read and, refused, writes nothing.
TEST_F(OrderPostings, APostingRefusesWhatAnotherClerkSavedAfterTheWindowReadIt) {
    const sales::PostingUser clerkB{QStringLiteral("sales2"), kNow};
    struct Order {
        QString id, po;
        qint64 line = 0;
    };
    // Reads the row at the moment of the call. Clerk B's steps call it just before posting and so
    // pass their own comparison; clerk A's snapshot is taken once, before B acts.
    const auto headerOf = [&](const Order& o) {
        return sales::headerAsShown(d, sales::domesticTables(), o.id);
    };
    const auto lineOf = [&](const Order& o) { return sales::lineAsShown(d, "SOrderItem", o.line); };
    // The header as a window saves it again, with its boxes as read and one changed.
    const auto again = [&](const Order& o, const db::RowAsRead& read, const QString& divisi,
                           const QString& pbb) {
        auto in = header(o.id, o.po);
        in.proposal = false;
        in.orderDate = read.value("OrderDate").toDateTime();
        in.divisi = divisi;
        in.pbb = pbb;
        return in;
    };
    const auto lowerTo80 = [&](const Order& o) {
        sales::changeOrderLine(d, o.line, line(o.id, o.po, kProdA, 80), kCust, clerkB, lineOf(o));
    };
    const auto cancel = [&](const Order& o) {
        sales::cancelOrder(d, {o.id, {}, o.po, kCust}, clerkB, headerOf(o));
    };
    const auto newDivision = [&](const Order& o) {
        sales::saveOrderHeader(d, again(o, headerOf(o), "B-DIV", {}), clerkB, headerOf(o));
    };
    // One meeting of two clerks: meanwhile is B's work, done after A has read, and posting is A's,
    // which gets the snapshots A holds by then. Most postings need one of the two and leave the
    // other unnamed.
    struct Case {
        const char* what;
        std::function<void(const Order&)> meanwhile;
        std::function<void(const Order&, const db::RowAsRead& header, const db::RowAsRead& line)> posting;
        int refused; // 0 saved, 1 changed, 2 removed
    };
    const Case cases[] = {
        {"B changes the division, A saves the header", newDivision,
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::saveOrderHeader(d, again(o, h, "ATTN", "RQ-A"), kUser, h);
         },
         1},
        {"B saves the header unchanged, A saves the header",
         [&](const Order& o) {
             sales::saveOrderHeader(d, again(o, headerOf(o), "ATTN", {}), clerkB, headerOf(o));
         },
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::saveOrderHeader(d, again(o, h, "ATTN", "RQ-A"), kUser, h);
         },
         0},
        {"B cancels, A saves the header", cancel,
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::saveOrderHeader(d, again(o, h, "ATTN", "RQ-A"), kUser, h);
         },
         2},
        {"B cancels, A adds a line", cancel,
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::addOrderLine(d, line(o.id, o.po, kProdB, 5), h);
         },
         2},
        {"B cancels and a new order takes the number, A adds a line",
         [&](const Order& o) {
             cancel(o);
             ASSERT_EQ(sales::saveOrderHeader(d, header(o.id, "PO-NEW"), clerkB).orderId, o.id);
         },
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::addOrderLine(d, line(o.id, o.po, kProdB, 5), h);
         },
         1},
        {"B changes the division, A adds a line", newDivision,
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::addOrderLine(d, line(o.id, o.po, kProdB, 5), h);
         },
         1},
        {"B lowers the line, A changes its product", lowerTo80,
         [&](const Order& o, const db::RowAsRead&, const db::RowAsRead& l) {
             sales::changeOrderLine(d, o.line, line(o.id, o.po, kProdC, 100), kCust, kUser, l);
         },
         1},
        {"B removes the line, A changes it",
         [&](const Order& o) { sales::removeOrderLine(d, o.line, kCust, clerkB, lineOf(o)); },
         [&](const Order& o, const db::RowAsRead&, const db::RowAsRead& l) {
             sales::changeOrderLine(d, o.line, line(o.id, o.po, kProdC, 100), kCust, kUser, l);
         },
         2},
        {"B lowers the line, A removes it", lowerTo80,
         [&](const Order& o, const db::RowAsRead&, const db::RowAsRead& l) {
             sales::removeOrderLine(d, o.line, kCust, kUser, l);
         },
         1},
        {"B changes the division, A cancels", newDivision,
         [&](const Order& o, const db::RowAsRead& h, const db::RowAsRead&) {
             sales::cancelOrder(d, {o.id, {}, o.po, kCust}, kUser, h);
         },
         1},
    };
    // Reads the order and line values that the postings could overwrite. It is called before and
    // after A's attempt, with a fixed sort order so that rows can be compared by position.
    const auto stored = [&] {
        return std::array<db::Result, 2>{
            d.query("SELECT OrderID, PO, OrderDate, OrgID, DivisiCode, pbb FROM SOrder ORDER BY OrderID"),
            d.query("SELECT OrderID, ProductID, EstDeliveryDate, CorespondingPoid, Quantity FROM SOrderItem "
                    "ORDER BY OrderItemSeqID")};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so orders, lines and totals are cleared to let each begin
        // with 100 of A under the same number. The log tables are not cleared; they are compared
        // by count before and after instead.
        d.exec("DELETE FROM SOrderItem");
        d.exec("DELETE FROM SOrder");
        d.exec("UPDATE SProduct SET QuantityInOrder = 0");
        Order o;
        o.po = QStringLiteral("PO-1");
        o.id = sales::saveOrderHeader(d, header("SO/260115-001", o.po), kUser).orderId;
        o.line = sales::addOrderLine(d, line(o.id, o.po, kProdA, 100)).orderItemSeqId;
        // The order of the next steps is the point of the test: A reads, B posts, then the state
        // is recorded. Recording before B's work would count B's changes as A's.
        const auto h = headerOf(o);
        const auto l = lineOf(o);
        c.meanwhile(o);
        const auto before = stored();
        const int logs = count(d, "SOrderItemEdit") + count(d, "SOrderItemDelete") +
                         count(d, "SOrderCancel") + count(d, "SOrganization");
        const double a = inOrder(d, kProdA), b = inOrder(d, kProdB), cc = inOrder(d, kProdC);
        // Stays 0 when nothing is thrown, matching the code for saved. Only the changed-row
        // exception is caught; a PostingRefused would fail the test, so a refusal for another
        // reason cannot pass for this one.
        int refused = 0;
        try {
            c.posting(o, h, l);
        } catch (const db::RowChangedMeanwhile& e) {
            refused = e.removed() ? 2 : 1;
        }
        EXPECT_EQ(refused, c.refused);
        // An accepted posting is meant to change the tables, so the comparison below applies to
        // refusals alone.
        if (refused == 0) continue;
        const auto after = stored();
        for (int t = 0; t < 2; ++t) {
            // Stops here if the row counts differ, because the loop below reads both results at
            // the same positions.
            ASSERT_EQ(after[t].size(), before[t].size());
            for (int r = 0; r < after[t].size(); ++r)
                for (int col = 0; col < after[t].columnCount(); ++col)
                    EXPECT_TRUE(db::sameStoredValue(after[t].at(r, col), before[t].at(r, col)))
                        << r << " " << col;
        }
        // The logs and link rows are added up together: a refused posting adds to none of the
        // four, so the sum must stand still.
        EXPECT_EQ(count(d, "SOrderItemEdit") + count(d, "SOrderItemDelete") + count(d, "SOrderCancel") +
                      count(d, "SOrganization"),
                  logs);
        EXPECT_DOUBLE_EQ(inOrder(d, kProdA), a);
        EXPECT_DOUBLE_EQ(inOrder(d, kProdB), b);
        EXPECT_DOUBLE_EQ(inOrder(d, kProdC), cc);
    }
}

// OK on an order without lines leaves a header another clerk saved meanwhile,
// and drops its own.
TEST_F(OrderPostings, AnEmptyHeaderAnotherClerkChangedStays) {
    const QString id = sales::saveOrderHeader(d, header("SO/260115-001", "PO-1"), kUser).orderId;
    const auto read = sales::headerAsShown(d, sales::domesticTables(), id);
    d.exec("UPDATE SOrder SET DivisiCode = 'B-DIV'");
    // The order has no lines, so the changed division alone keeps the header. With a snapshot read
    // again, the same call drops it.
    EXPECT_FALSE(sales::deleteEmptyHeader(d, id, read));
    EXPECT_EQ(count(d, "SOrder"), 1);
    EXPECT_TRUE(sales::deleteEmptyHeader(d, id, read.reread(d)));
    EXPECT_EQ(count(d, "SOrder"), 0);
}

} // namespace
