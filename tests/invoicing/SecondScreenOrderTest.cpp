// Orders of the second order screen: the "SB/" day series, the header saved
// with its number drawn again at the save, lines with the shared feature key,
// and removals that refuse what a D.O has delivered.
#include "AtOnce.h"
#include "Consistent.h"
#include "OrdersFixture.h"
#include "TestDb.h"
#include "invoicing/SDeliveryOrders.h"
#include "invoicing/SecondScreenOrders.h"
#include "sales/SalesNumbers.h"

#include <gtest/gtest.h>

using namespace invoicing;
using namespace invoicingtest;
using R = SbOrderRefused::Reason;

namespace {

// The same day as kNow, so numbers proposed for it and numbers drawn by a save both start with
// SB/260305.
const QDate kDay(2026, 3, 5);

// Sets up a customer and two products but no order, because each test stores its own, either
// through the second screen or through addOrder for a domestic one. Each test runs on a new
// database.
class SecondScreenOrders : public ::testing::Test {
protected:
    SecondScreenOrders() {
        addCustomer(db(), kCust, "PT Benang Jaya", "Bandung");
        addProduct(db(), "P1", 500, "RED01");
        addProduct(db(), "P2", 0, "BLU07");
    }
    db::Database& db() { return tdb.db(); }
    sales::PostingUser user() { return {"kasir", kNow}; }

    // With proposal set, the number is a suggestion that the save may replace by the next free
    // one. Without it, the number names the stored order to rewrite. The order date is 1 March and
    // so differs from the entry day, 5 March, which lets a test tell the two apart.
    SbHeaderInput header(const QString& no, bool proposal = true) {
        return {no, proposal, "PO-SB1", QDate(2026, 3, 1), kCust, "D1", ""};
    }
    // The feature key is left unset, so addSbLine draws one itself unless the test puts a key in.
    SbLineInput line(const QString& orderId, const QString& product, double qty) {
        SbLineInput l;
        l.orderId = orderId;
        l.productId = product;
        l.quantity = qty;
        l.estDeliveryDate = kDay.addDays(7);
        l.po = "PO-SB1";
        return l;
    }
    // Catches SbOrderRefused and nothing else, so a database error or another kind of refusal
    // fails the test instead of counting as the expected one.
    template <class F> void expectRefused(R want, F&& f) {
        try {
            f();
            ADD_FAILURE() << "not refused";
        } catch (const SbOrderRefused& r) {
            EXPECT_EQ(r.reason(), want);
        }
    }

    testsupport::TestDb tdb;
};

TEST_F(SecondScreenOrders, DaySeriesCountsOnlyItsOwnNumbers) {
    EXPECT_EQ(proposedSbOrderNumber(db(), kDay), "SB/260305-001");
    // A domestic number of the same day and a number of this series from the day before: neither
    // may raise the proposal.
    db().exec("INSERT INTO SOrder (OrderID) VALUES ('SO/260305-007'), ('SB/260304-050')");
    EXPECT_EQ(proposedSbOrderNumber(db(), kDay), "SB/260305-001");
    // Each stored number stays for the following steps. They cross the carries from 009 to 010 and
    // from 099 to 100, and end at 999, the last number of a day.
    for (const auto& [stored, next] :
         std::vector<std::pair<QString, QString>>{{"SB/260305-008", "SB/260305-009"},
                                                  {"SB/260305-009", "SB/260305-010"},
                                                  {"SB/260305-099", "SB/260305-100"},
                                                  {"SB/260305-998", "SB/260305-999"}}) {
        db().exec("INSERT INTO SOrder (OrderID) VALUES (?)", {stored});
        EXPECT_EQ(proposedSbOrderNumber(db(), kDay), next);
    }
    db().exec("INSERT INTO SOrder (OrderID) VALUES ('SB/260305-999')");
    EXPECT_EQ(proposedSbOrderNumber(db(), kDay), "");
    // The proposal is empty once 999 is stored, and the save itself refuses too: it would have to
    // draw another number for the taken one, and there is none.
    expectRefused(R::NumbersUsedUp, [&] { saveSbOrderHeader(db(), header("SB/260305-999"), user()); });
}

TEST_F(SecondScreenOrders, ATakenProposalIsDrawnAgainAtTheSave) {
    const auto first = saveSbOrderHeader(db(), header("SB/260305-001"), user());
    EXPECT_EQ(first.orderId, "SB/260305-001");
    EXPECT_TRUE(first.isNew);
    // A second user was shown the same number.
    const auto second = saveSbOrderHeader(db(), header("SB/260305-001"), user());
    EXPECT_EQ(second.orderId, "SB/260305-002");
    EXPECT_EQ(count(db(), "SOrder"), 2);

    const auto h = db().query("SELECT OrderDate, EntryDate, UserEntry, pbb, DivisiCode FROM SOrder "
                              "WHERE OrderID = 'SB/260305-001'");
    EXPECT_EQ(h.at(0, 0).toDateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // The user's time is 9:30, but just the day is kept in EntryDate.
    EXPECT_EQ(h.at(0, 1).toDateTime(), QDateTime(kDay, QTime(0, 0)));
    EXPECT_EQ(h.at(0, 2).toString(), "KASIR");
    EXPECT_TRUE(h.at(0, 3).isNull()) << "an empty Req No stays unwritten on a new order";

    // Saving it again rewrites it and keeps the number and UserEntry.
    SbHeaderInput again = header("SB/260305-001", false);
    again.divisi = "D2";
    const auto re = saveSbOrderHeader(db(), again, {"other", kNow});
    EXPECT_EQ(re.orderId, "SB/260305-001");
    EXPECT_FALSE(re.isNew);
    EXPECT_EQ(db().value("SELECT UserEntry FROM SOrder WHERE OrderID = 'SB/260305-001'").toString(), "KASIR");
    EXPECT_EQ(db().value("SELECT DivisiCode FROM SOrder WHERE OrderID = 'SB/260305-001'").toString(), "D2");
    // Two new orders and one rewrite make three link rows: a rewrite adds a row and does not reuse
    // the first.
    EXPECT_EQ(count(db(), "SOrganization"), 3) << "a link row per save";

    // The customer is checked before anything is kept, so the refused order leaves the count at 2.
    SbHeaderInput stranger = header("SB/260305-003");
    stranger.kdCust = "NOPE";
    expectRefused(R::UnknownCustomer, [&] { saveSbOrderHeader(db(), stranger, user()); });
    EXPECT_EQ(count(db(), "SOrder"), 2);
}

TEST_F(SecondScreenOrders, PoInUseLooksOnlyAtOtherOrders) {
    const QString no = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    addSbLine(db(), line(no, "P1", 10));
    // The order being edited does not count as a user of its own PO; the same question asked for
    // another number finds it.
    EXPECT_FALSE(poUsedByOtherOrder(db(), "PO-SB1", no));
    EXPECT_TRUE(poUsedByOtherOrder(db(), "PO-SB1", "SB/260305-002"));
    EXPECT_FALSE(poUsedByOtherOrder(db(), "PO-NEW", "SB/260305-002"));
}

TEST_F(SecondScreenOrders, FeatureKeysComeFromTheSharedCounterOnce) {
    const QString no = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    const QString before = stockPicture(db());
    // A domestic line takes a key first.
    db().exec(
        "INSERT INTO SOrderItem (OrderID, ProductID, ProductFeatureId, Quantity) VALUES ('X', 'P1', 41, 1)");

    // Drawing and using the key are two separate steps: the key is taken first, and the line saved
    // afterwards must carry it and not draw another.
    const qint64 drawn = drawFeatureKey(db()); // FEATURE
    EXPECT_EQ(drawn, 42);
    const auto a = addSbLine(db(), [&] {
        auto l = line(no, "P1", 10);
        l.featureKey = drawn;
        return l;
    }());
    EXPECT_EQ(a.featureKey, 42) << "the key drawn at FEATURE is the line's";
    // This line brings no key, so addSbLine draws the one after the highest stored, 42 + 1 = 43.
    const auto b = addSbLine(db(), line(no, "P2", 5));
    EXPECT_EQ(b.featureKey, 43);
    db::Database& d = db();
    // The domestic counter is asked inside a transaction, as it would be when a line is posted.
    const qint64 domestic = d.transact([&] { return sales::nextOrderLineNumber(d); });
    EXPECT_EQ(domestic, 44) << "the domestic editor goes on after the second screen's keys";
    EXPECT_EQ(stockPicture(db()), before) << "second-screen lines book no stock";

    // Columns the input does not mention still get defined values: an empty PartId rather than
    // NULL, a NULL price, and status 0 for an open line.
    const auto row = db().query("SELECT Type, PartId, UnitPrice, Status, Ndeliver FROM SOrderItem "
                                "WHERE OrderItemSeqID = ?",
                                {a.orderItemSeqId});
    EXPECT_EQ(row.at(0, 0).toInt(), 1);
    EXPECT_EQ(row.at(0, 1).toString(), "");
    EXPECT_TRUE(row.at(0, 2).isNull());
    EXPECT_EQ(row.at(0, 3).toInt(), 0);
}

TEST_F(SecondScreenOrders, LineQuantitiesAndMissingParts) {
    const QString no = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    // The quantity must be a whole number of at least 1; NaN is refused as well.
    for (double bad : {0.0, -1.0, 12.5, std::nan("")})
        expectRefused(R::BadQuantity, [&] { addSbLine(db(), line(no, "P1", bad)); });
    expectRefused(R::UnknownProduct, [&] { addSbLine(db(), line(no, "NOPE", 1)); });
    expectRefused(R::NoOrderHeader, [&] { addSbLine(db(), line("SB/260305-009", "P1", 1)); });

    const auto a = addSbLine(db(), line(no, "P1", 10));
    // A D.O delivers 6 of it.
    postSDeliveryOrder(db(), {"S0000001", "PO-SB1", kCust, kNow, kNow, {{a.orderItemSeqId, 6}}});
    // With 6 already delivered, 5 would leave the line below its deliveries and is refused, while
    // 6 is the lowest quantity accepted.
    expectRefused(R::BadQuantity, [&] { changeSbLine(db(), a.orderItemSeqId, line(no, "P1", 5)); });
    changeSbLine(db(), a.orderItemSeqId, line(no, "P1", 6));
    EXPECT_EQ(num(db(), "SELECT Quantity FROM SOrderItem WHERE OrderItemSeqID = ?", {a.orderItemSeqId}), 6);
    EXPECT_EQ(
        num(db(), "SELECT ProductFeatureId FROM SOrderItem WHERE OrderItemSeqID = ?", {a.orderItemSeqId}),
        double(a.featureKey))
        << "an edited line keeps its key";
    // The input is valid, so the unknown line key alone causes the refusal.
    expectRefused(R::LineNotFound, [&] { changeSbLine(db(), 999999, line(no, "P1", 6)); });
    // 7.5 lies above the 6 delivered, so it is refused for its fraction.
    expectRefused(R::BadQuantity, [&] { changeSbLine(db(), a.orderItemSeqId, line(no, "P1", 7.5)); });
}

// The screen also edits domestic ("SO/") orders, whose lines booked their open
// quantity: every step here keeps QuantityInOrder equal to what is open on them.
TEST_F(SecondScreenOrders, DomesticLinesKeepTheirBookingThroughEveryStep) {
    const auto inOrder = [&](const char* p) {
        return num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = ?", {QString(p)});
    };
    const QString so = "SO/260305-001";
    // These lines are made by the domestic rules, which book them at once: 10 of P1 and 5 of P2.
    const auto ids = addOrder(db(), so, "PO-SB1", kCust, {{"P1", 10}, {"P2", 5}});
    ASSERT_EQ(inOrder("P1"), 10);

    changeSbLine(db(), ids[0], line(so, "P1", 15));
    EXPECT_EQ(inOrder("P1"), 15) << "EDIT";
    // Changing the product moves the booking: P2 gives back its 5 and P1 rises from 15 to 20.
    changeSbLine(db(), ids[1], line(so, "P1", 5));
    EXPECT_EQ(inOrder("P1"), 20) << "EDIT to another product";
    EXPECT_EQ(inOrder("P2"), 0);
    const auto added = addSbLine(db(), line(so, "P2", 4));
    EXPECT_EQ(inOrder("P2"), 4) << "a line added to a domestic order books";
    EXPECT_TRUE(removeSbLine(db(), added.orderItemSeqId));
    EXPECT_EQ(inOrder("P2"), 0) << "DELETE";
    // Both remaining lines stand on P1, with 15 and 5, so the cancel has to release 20 in one go.
    cancelSbOrder(db(), so);
    EXPECT_EQ(inOrder("P1"), 0) << "Cancel Order";

    // An "S" D.O takes from a domestic line: what it took is no longer booked.
    const QString so2 = "SO/260305-002";
    const auto l = addOrder(db(), so2, "PO-SB2", kCust, {{"P1", 10}})[0];
    // Takes 6 of the 10, so 4 stay booked.
    postSDeliveryOrder(db(), {"S0000001", "PO-SB2", kCust, kNow, kNow, {{l, 6}}});
    EXPECT_EQ(inOrder("P1"), 4);
    auto twelve = line(so2, "P1", 12);
    twelve.po = "PO-SB2";
    // The booking follows the open rest and not the ordered quantity. Raising the order from 10 to
    // 12 adds 2 to the 4 still booked, and the 6 already delivered must not be booked again.
    changeSbLine(db(), l, twelve);
    EXPECT_EQ(inOrder("P1"), 6) << "EDIT of a partly delivered line: open 12 - 6";
    postSDeliveryOrder(db(), {"S0000002", "PO-SB2", kCust, kNow, kNow, {{l, 6}}});
    EXPECT_EQ(inOrder("P1"), 0) << "the D.O that closes the line";

    // Lines of the screen's own series book nothing, whatever happens to them.
    const QString sb = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    const auto b = addSbLine(db(), line(sb, "P1", 9));
    changeSbLine(db(), b.orderItemSeqId, line(sb, "P1", 11));
    postSDeliveryOrder(db(), {"S0000003", "PO-SB1", kCust, kNow, kNow, {{b.orderItemSeqId, 11}}});
    EXPECT_EQ(inOrder("P1"), 0);
}

// A PO's look-up lists the lines of every order that carries it under the
// number the screen shows; EDIT of another order's line changes the line where
// it stands, its booking included.
TEST_F(SecondScreenOrders, AChangedLineStaysOnItsOwnOrderAndPo) {
    testsupport::stockAsOpening(db());
    const QString so = "SO/260305-001";
    const auto l = addOrder(db(), so, "PO-SB1", kCust, {{"P1", 10}})[0];
    const QString sb = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    // The input names the SB order and a foreign PO, while the line itself belongs to the SO
    // order. Just the quantity may come through; the stored order number and PO must win,
    // otherwise the line would leave its order and its booking would no longer match.
    auto shown = line(sb, "P1", 12);
    shown.po = "PO-OTHER";
    changeSbLine(db(), l, shown);
    const db::Result r =
        db().query("SELECT OrderID, CorespondingPoid, Quantity FROM SOrderItem WHERE OrderItemSeqID = ?", {l});
    EXPECT_EQ(r.at(0, 0).toString(), so);
    EXPECT_EQ(r.at(0, 1).toString(), "PO-SB1");
    EXPECT_EQ(r.at(0, 2).toDouble(), 12);
    EXPECT_EQ(num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'"), 12)
        << "the domestic line still books its open quantity";
    testsupport::expectConsistent(db());

    // The header of the line's own order is removed while the SB order named in the input still
    // exists. The refusal shows that the check follows the stored line and not the input.
    db().exec("DELETE FROM SOrder WHERE OrderID = ?", {so});
    expectRefused(R::NoOrderHeader, [&] { changeSbLine(db(), l, shown); });
}

TEST_F(SecondScreenOrders, RemovingAndCancellingRefuseDeliveredLines) {
    const QString no = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
    const auto a = addSbLine(db(), line(no, "P1", 10));
    const auto b = addSbLine(db(), line(no, "P2", 5));
    const QString before = stockPicture(db());

    EXPECT_TRUE(removeSbLine(db(), b.orderItemSeqId));
    // Removing a line that no longer exists is answered with false and does not throw, unlike
    // changing one, which is refused with LineNotFound.
    EXPECT_FALSE(removeSbLine(db(), b.orderItemSeqId)) << "gone already";

    // One delivered piece out of 10 is enough to block both the removal of the line and the
    // cancelling of the order.
    postSDeliveryOrder(db(), {"S0000001", "PO-SB1", kCust, kNow, kNow, {{a.orderItemSeqId, 1}}});
    expectRefused(R::LineDelivered, [&] { removeSbLine(db(), a.orderItemSeqId); });
    expectRefused(R::OrderDelivered, [&] { cancelSbOrder(db(), no); });
    EXPECT_EQ(count(db(), "SOrderItem"), 1);
    EXPECT_EQ(count(db(), "SOrder"), 1);

    // An order without deliveries goes whole, found by its number even when its lines carry another PO.
    const QString other = saveSbOrderHeader(db(), header("SB/260305-002"), user()).orderId;
    auto l = line(other, "P1", 3);
    l.po = "PO-CHANGED";
    addSbLine(db(), l);
    cancelSbOrder(db(), other);
    EXPECT_FALSE(db().value("SELECT 1 FROM SOrder WHERE OrderID = ?", {other}).isValid());
    EXPECT_FALSE(db().value("SELECT 1 FROM SOrderItem WHERE OrderID = ?", {other}).isValid());
    // A second cancel finds neither header nor lines and says so, so a repeated click is not
    // reported as a success.
    expectRefused(R::NothingToCancel, [&] { cancelSbOrder(db(), other); });
    EXPECT_EQ(stockPicture(db()), before);
}

// Another clerk saved between the screen's read and its posting: the posting
// is refused and writes nothing; a proposal is a new order whatever was read.
TEST_F(SecondScreenOrders, PostingsRefuseWhatAnotherClerkSavedAfterTheScreenReadIt) {
    // Takes the header as a screen would have read it. A posting given such a reading compares it
    // with the stored row before it writes.
    const auto headerOf = [&](const QString& no) {
        return sales::headerAsShown(db(), sales::domesticTables(), no);
    };
    const auto lineOf = [&](qint64 key) { return sales::lineAsShown(db(), "SOrderItem", key); };
    // One race between clerks A and B. The test reads the rows for A, runs meanwhile as B, then
    // runs posting as A with the old readings.
    struct Case {
        const char* what;
        std::function<void(const QString& no, qint64 key)> meanwhile;
        std::function<void(const QString& no, qint64 key, const db::RowAsRead& h, const db::RowAsRead& l)>
            posting;
        int refused; // 0 saved, 1 changed, 2 removed
    };
    const auto newDivision = [&](const QString& no, qint64) {
        db().exec("UPDATE SOrder SET DivisiCode = 'B-DIV' WHERE OrderID = ?", {no});
    };
    // B passes a reading taken at this moment, so B's own cancel goes through; just A's reading is
    // out of date.
    const auto cancelled = [&](const QString& no, qint64) { cancelSbOrder(db(), no, headerOf(no)); };
    // Lowers the line from 10 to 8, again with a fresh reading, so that A's copy still says 10.
    const auto lowered = [&](const QString& no, qint64 key) {
        changeSbLine(db(), key, line(no, "P1", 8), lineOf(key));
    };
    const auto saveHeader = [&](const QString& no, qint64, const db::RowAsRead& h, const db::RowAsRead&) {
        saveSbOrderHeader(db(), header(no, false), user(), h);
    };
    // The third case is the one that must be saved: A's header is a proposal, so the reading of
    // the cancelled order does not matter and a new order is stored. The same cancel refuses A
    // when the number is sent as a stored one.
    const Case cases[] = {
        {"B changes the division, A saves the header", newDivision, saveHeader, 1},
        {"B cancels, A saves the header", cancelled, saveHeader, 2},
        {"B cancels, A saves a new order under the proposal it read", cancelled,
         [&](const QString& no, qint64, const db::RowAsRead& h, const db::RowAsRead&) {
             saveSbOrderHeader(db(), header(no), user(), h);
         },
         0},
        {"B cancels, A adds a line", cancelled,
         [&](const QString& no, qint64, const db::RowAsRead& h, const db::RowAsRead&) {
             addSbLine(db(), line(no, "P2", 5), h);
         },
         2},
        {"B lowers the line, A changes it", lowered,
         [&](const QString& no, qint64 key, const db::RowAsRead&, const db::RowAsRead& l) {
             changeSbLine(db(), key, line(no, "P2", 10), l);
         },
         1},
        {"B lowers the line, A removes it", lowered,
         [&](const QString&, qint64 key, const db::RowAsRead&, const db::RowAsRead& l) {
             removeSbLine(db(), key, l);
         },
         1},
        {"B changes the division, A cancels", newDivision,
         [&](const QString& no, qint64, const db::RowAsRead& h, const db::RowAsRead&) {
             cancelSbOrder(db(), no, h);
         },
         1},
    };
    // Joins the stored orders, lines, stock columns and the number of link rows into one text, so
    // a single comparison shows whether a refused posting left a trace in any of them.
    const auto stored = [&] {
        QStringList rows;
        for (const char* sql : {"SELECT OrderID, PO, OrderDate, OrgID, DivisiCode FROM SOrder ORDER BY 1",
                                "SELECT OrderID, ProductID, Quantity FROM SOrderItem ORDER BY 1, 2"}) {
            const db::Result r = db().query(sql);
            for (int i = 0; i < r.size(); ++i)
                for (int c = 0; c < r.columnCount(); ++c)
                    rows << r.at(i, c).toString();
        }
        return rows.join(' ') + ' ' + stockPicture(db()) + QString::number(count(db(), "SOrganization"));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so the number SB/260305-001 is free again. The link
        // rows are not cleared, which does no harm because they are compared within one case and
        // not against a fixed count.
        db().exec("DELETE FROM SOrderItem");
        db().exec("DELETE FROM SOrder");
        db().exec("UPDATE SProduct SET QuantityInOrder = 0");
        const QString no = saveSbOrderHeader(db(), header("SB/260305-001"), user()).orderId;
        const qint64 key = addSbLine(db(), line(no, "P1", 10)).orderItemSeqId;
        // A's readings have to be taken before B acts; taken later they would already hold B's
        // changes and nothing would be refused.
        const auto h = headerOf(no);
        const auto l = lineOf(key);
        c.meanwhile(no, key);
        // Taken after B's change, so the comparison measures A's posting alone.
        const QString before = stored();
        int refused = 0;
        try {
            c.posting(no, key, h, l);
        } catch (const db::RowChangedMeanwhile& e) {
            refused = e.removed() ? 2 : 1;
        }
        EXPECT_EQ(refused, c.refused);
        // The case that is saved does change the tables, so the comparison applies to refusals.
        if (refused) {
            EXPECT_EQ(stored(), before);
        }
    }
}

// The screen's Cancel Order beside an "S" D.O of 6 cones of one of its lines,
// at the same moment, in either order: the one that comes second sees the
// first (the order delivered, or gone), so the booking leaves QuantityInOrder
// once and no D.O line stands without its order line.
TEST(SecondScreenOrdersAtOnce, CancelOrderBesideAnSDeliveryOrder) {
    for (const bool cancelFirst : {true, false}) {
        SCOPED_TRACE(cancelFirst ? "the cancel first" : "the D.O first");
        // The two postings run at the same moment, so they need a database that more than one
        // connection can use.
        auto t = testsupport::TestDb::shareable();
        auto& d = t->db();
        const auto ids = seed(d);
        testsupport::stockAsOpening(d);
        const QString order = QStringLiteral("SO/260223-001");
        // Read once before both postings. In the round where the D.O comes first, the cancel must
        // still report the order as delivered, so this reading of the header has to remain valid
        // after the D.O is posted.
        const db::RowAsRead shown = sales::headerAsShown(d, sales::domesticTables(), order);
        std::optional<R> cancelRefused;
        std::optional<SDeliveryRefused::Reason> deliveryRefused;
        // The database is a parameter because postAtOnce hands each posting the one it is to use.
        // A refusal is kept in a variable and checked after both have ended; an empty one means
        // that the posting went through.
        const auto cancel = [&](db::Database& x) {
            try {
                cancelSbOrder(x, order, shown);
            } catch (const SbOrderRefused& r) {
                cancelRefused = r.reason();
            }
        };
        const auto deliveryOrder = [&](db::Database& x) {
            try {
                postSDeliveryOrder(x, {"S0000001", kPo, kCust, kNow, kNow, {{ids[0], 6}}});
            } catch (const SDeliveryRefused& r) {
                deliveryRefused = r.reason();
            }
        };
        // The posting passed first is the one that is to win.
        if (cancelFirst)
            testsupport::postAtOnce(*t, cancel, deliveryOrder);
        else
            testsupport::postAtOnce(*t, deliveryOrder, cancel);
        if (cancelFirst) {
            EXPECT_FALSE(cancelRefused);
            EXPECT_EQ(deliveryRefused, SDeliveryRefused::Reason::LineChanged)
                << "the D.O finds no line to take";
            EXPECT_EQ(count(d, "SOrderItem"), 0);
            EXPECT_EQ(count(d, "SOrderDeliveryDetail"), 0);
            // The whole booking of 100 is gone exactly once; releasing the 6 of the refused D.O as
            // well would take it below 0.
            EXPECT_EQ(num(d, "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'"), 0);
        } else {
            EXPECT_EQ(cancelRefused, R::OrderDelivered);
            EXPECT_FALSE(deliveryRefused);
            EXPECT_EQ(count(d, "SOrderItem"), 3);
            // Just the 6 delivered were released, 100 - 6 = 94, and the refused cancel took
            // nothing off.
            EXPECT_EQ(num(d, "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'"), 94);
        }
        testsupport::expectConsistent(d);
    }
}

} // namespace
