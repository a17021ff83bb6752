/*
 * Checks that posting a D.O moves stock, order lines, header and detail rows together or not at
 * all, first from one user and then from several at once. A posting test seeds one PO with three
 * lines, for P1, P2 and P3, changes what its case needs, posts an input built from the returned
 * line keys and reads the tables back. Expected figures stand in the same product order. The
 * concurrent tests check that the totals hold whichever side wins, and the last test covers the
 * list and recording of returned signed copies.
 */
#include "../sales/Concurrent.h"
#include "AtOnce.h"
#include "Consistent.h"
#include "DeliveryFixture.h"
#include "TestDb.h"
#include "delivery/DeliveryOrders.h"
#include "delivery/DeliveryPostings.h"
#include "delivery/DeliveryReturns.h"

#include <gtest/gtest.h>

using namespace deliverytest;
using delivery::DeliveryRefused;
using delivery::StockSite;
using testsupport::TestDb;

namespace {

// Fixes all but the site and the lines. deliveryDate is noon of the day and ends up in the header,
// while now is the moment of posting and ends up in the lines' TglCetak.
delivery::DeliveryInput input(StockSite site, const std::vector<delivery::DeliveryLineInput>& lines) {
    delivery::DeliveryInput in;
    in.site = site;
    in.po = kPo;
    in.kdCust = kCust;
    in.deliveryDate = QDateTime(kNow.date(), QTime(12, 0));
    in.now = kNow;
    in.lines = lines;
    in.runKey = QStringLiteral("run-1");
    return in;
}

struct LineState {
    double ndeliver;
    int status;
};
// A line without a delivery may hold NULL in these columns; COALESCE lets the tests compare it
// with plain 0.
LineState lineState(db::Database& d, qint64 id) {
    const auto r = d.query(
        "SELECT COALESCE(Ndeliver, 0), COALESCE(Status, 0) FROM SOrderItem WHERE OrderItemSeqID = ?", {id});
    return {r.at(0, 0).toDouble(), r.at(0, 1).toInt()};
}

TEST(DeliveryPosting, MovesStockAndClosesLinesAsDelivered) {
    struct Case {
        const char* what;
        StockSite site;
        double p1DeliveredBefore;
        // The index is a place in the seeded order, since the line keys are not known until seed
        // has run.
        std::vector<std::pair<int, double>> lines; // line index, quantity
        LineState after[3];
        double quantity[3], keluar[3], secondSite[3], secondKeluar[3], inOrder[3];
    };
    // The seed orders 100, 40 and 60 pieces, with 500, 30 and 200 in stock and 100 of each at the
    // second site. In the closing case 60 + 40 = 100 closes the line, stock goes from 500 to 460,
    // and the 40 still booked in QuantityInOrder go to 0. Lack of stock does not refuse a posting:
    // 40 out of 30 leaves -10. The second site moves StokSmg and StokSmg_Keluar instead, 100 - 40
    // = 60 for P2, but releases QuantityInOrder just the same.
    const Case cases[] = {
        {"closing: 100 ordered, 60 delivered, 40 more",
         StockSite::Main,
         60,
         {{0, 40}},
         {{100, 1}, {0, 0}, {0, 0}},
         {460, 30, 200},
         {40, 0, 0},
         {100, 100, 100},
         {0, 0, 0},
         {0, 40, 60}},
        {"partial: 30 of the 40 open",
         StockSite::Main,
         60,
         {{0, 30}},
         {{90, 0}, {0, 0}, {0, 0}},
         {470, 30, 200},
         {30, 0, 0},
         {100, 100, 100},
         {0, 0, 0},
         {10, 40, 60}},
        {"negative stock: 40 of a product with 30",
         StockSite::Main,
         0,
         {{1, 40}},
         {{0, 0}, {40, 1}, {0, 0}},
         {500, -10, 200},
         {0, 40, 0},
         {100, 100, 100},
         {0, 0, 0},
         {100, 0, 60}},
        {"hidden line untouched: two of three lines",
         StockSite::Main,
         0,
         {{0, 100}, {2, 20}},
         {{100, 1}, {0, 0}, {20, 0}},
         {400, 30, 180},
         {100, 0, 20},
         {100, 100, 100},
         {0, 0, 0},
         {0, 40, 40}},
        {"second site: its own stock columns only",
         StockSite::Second,
         0,
         {{0, 100}, {1, 40}},
         {{100, 1}, {40, 1}, {0, 0}},
         {500, 30, 200},
         {0, 0, 0},
         {0, 60, 100},
         {100, 40, 0},
         {0, 0, 60}},
    };
    const QString products[] = {"P1", "P2", "P3"};
    for (const auto& c : cases) {
        TestDb t;
        auto& d = t.db();
        const auto ids = seed(d);
        // The earlier delivery is set up by hand: the booking falls by the same 60 so that it
        // still equals the open 40. Quantity is left alone, which is why 500 and not 440 is the
        // starting stock.
        if (c.p1DeliveredBefore > 0) {
            d.exec("UPDATE SOrderItem SET Ndeliver = ? WHERE OrderItemSeqID = ?",
                   {c.p1DeliveredBefore, ids[0]});
            d.exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder - ? WHERE ProductID = 'P1'",
                   {c.p1DeliveredBefore});
        }
        std::vector<delivery::DeliveryLineInput> lines;
        for (const auto& [i, q] : c.lines)
            lines.push_back({ids[size_t(i)], q});
        const auto saved = delivery::postDeliveryOrder(d, input(c.site, lines));
        EXPECT_EQ(saved.number, "00000001") << c.what;
        EXPECT_EQ(saved.lines, int(c.lines.size())) << c.what;
        for (int i = 0; i < 3; ++i) {
            const auto s = lineState(d, ids[size_t(i)]);
            EXPECT_EQ(s.ndeliver, c.after[i].ndeliver) << c.what << " line " << i;
            EXPECT_EQ(s.status, c.after[i].status) << c.what << " line " << i;
            EXPECT_EQ(product(d, "Quantity", products[i]), c.quantity[i]) << c.what << " " << i;
            EXPECT_EQ(product(d, "Keluar", products[i]), c.keluar[i]) << c.what << " " << i;
            EXPECT_EQ(product(d, "StokSmg", products[i]), c.secondSite[i]) << c.what << " " << i;
            EXPECT_EQ(product(d, "StokSmg_Keluar", products[i]), c.secondKeluar[i]) << c.what << " " << i;
            EXPECT_EQ(product(d, "QuantityInOrder", products[i]), c.inOrder[i]) << c.what << " " << i;
        }
        const auto h = d.query("SELECT CorespondingPoid, DeliveryDate, StokSmr FROM SOrderDeliverable");
        ASSERT_EQ(h.size(), 1) << c.what;
        EXPECT_EQ(h.at(0, 0).toString(), kPo);
        EXPECT_EQ(h.at(0, 1).toDateTime(), QDateTime(kNow.date(), QTime(12, 0)));
        // A main-site header may leave StokSmr empty or hold 0; both count as not the second site.
        EXPECT_EQ(h.at(0, 2).isNull() ? 0 : h.at(0, 2).toInt(), c.site == StockSite::Second ? 1 : 0)
            << c.what;
        const auto l =
            d.query("SELECT DeliverableID, CorespondingPoid, KD_Cust, ProductID, Quantity, TglCetak, "
                    "Unitprice, BoxK, BoxB FROM SOrderDeliveryDetail ORDER BY No");
        ASSERT_EQ(l.size(), int(c.lines.size())) << c.what;
        EXPECT_EQ(l.at(0, 2).toString(), kCust);
        EXPECT_EQ(l.at(0, 3).toString(), products[c.lines[0].first]);
        EXPECT_EQ(l.at(0, 4).toDouble(), c.lines[0].second);
        EXPECT_EQ(l.at(0, 5).toDateTime(), kNow);
        EXPECT_EQ(l.at(0, 6).toString(), "A1") << "the order's division code";
        EXPECT_EQ(l.at(0, 7).toInt() + l.at(0, 8).toInt(), 0);
        // A main-site posting writes one row per line to SJ_Temp, a second-site posting none.
        EXPECT_EQ(count(d, "SJ_Temp"), c.site == StockSite::Main ? int(c.lines.size()) : 0) << c.what;
    }
}

TEST(DeliveryPosting, RefusalsWriteNothing) {
    struct Case {
        const char* what;
        std::function<void(db::Database&, delivery::DeliveryInput&, const std::vector<qint64>&)> change;
        DeliveryRefused::Reason reason;
    };
    // A change may spoil the input or alter the database after the input was built, as another
    // clerk would. Blank spaces count as no customer. Quantities of 0 or 2.5 are bad in
    // themselves, while 61 of 60 open counts as a changed line. The doubled line asks for 10 + 10
    // of 100, which would fit, so it is refused for being there twice.
    const Case cases[] = {
        {"no customer code", [](auto&, auto& in, auto&) { in.kdCust = "  "; },
         DeliveryRefused::Reason::NoCustomer},
        {"no lines", [](auto&, auto& in, auto&) { in.lines.clear(); }, DeliveryRefused::Reason::NoLines},
        {"quantity 0", [](auto&, auto& in, auto&) { in.lines[1].quantity = 0; },
         DeliveryRefused::Reason::BadQuantity},
        {"a fraction", [](auto&, auto& in, auto&) { in.lines[1].quantity = 2.5; },
         DeliveryRefused::Reason::BadQuantity},
        {"above the open quantity", [](auto&, auto& in, auto&) { in.lines[1].quantity = 61; },
         DeliveryRefused::Reason::LineChanged},
        {"closed meanwhile by another D.O",
         [](auto& d, auto&, auto& ids) {
             d.exec("UPDATE SOrderItem SET Status = 1 WHERE OrderItemSeqID = ?", {ids[2]});
         },
         DeliveryRefused::Reason::LineChanged},
        {"partly delivered meanwhile",
         [](auto& d, auto&, auto& ids) {
             d.exec("UPDATE SOrderItem SET Ndeliver = 30 WHERE OrderItemSeqID = ?", {ids[2]});
         },
         DeliveryRefused::Reason::LineChanged},
        {"a line of another PO",
         [](auto& d, auto& in, auto&) {
             in.lines.push_back({addOrder(d, "SO/260223-002", "PO-OTHER", kCust, {{"P1", 5}})[0], 5});
         },
         DeliveryRefused::Reason::LineChanged},
        {"the same line twice", [](auto&, auto& in, auto&) { in.lines.push_back(in.lines[0]); },
         DeliveryRefused::Reason::LineChanged},
        {"the series used up",
         [](auto& d, auto&, auto&) {
             d.exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES ('99999999')");
         },
         DeliveryRefused::Reason::NumbersUsedUp},
    };
    for (const auto& c : cases) {
        TestDb t;
        auto& d = t.db();
        const auto ids = seed(d);
        // The second line asks for all 60 open pieces of P3, so even a part delivered in the
        // meantime makes it too much.
        auto in = input(StockSite::Main, {{ids[0], 10}, {ids[2], 60}});
        c.change(d, in, ids);
        // Counted after the change, because the case with the used-up series puts in a header of
        // its own.
        const int headers = count(d, "SOrderDeliverable");
        try {
            delivery::postDeliveryOrder(d, in);
            ADD_FAILURE() << c.what << ": posted";
        } catch (const DeliveryRefused& r) {
            EXPECT_EQ(int(r.reason()), int(c.reason)) << c.what;
            // The refusal names the line by its product.
            if (c.reason == DeliveryRefused::Reason::BadQuantity) {
                EXPECT_EQ(r.detail(), "P3") << c.what;
            }
        }
        EXPECT_EQ(count(d, "SOrderDeliverable"), headers) << c.what;
        EXPECT_EQ(count(d, "SOrderDeliveryDetail"), 0) << c.what;
        EXPECT_EQ(count(d, "SJ_Temp"), 0) << c.what;
        EXPECT_EQ(product(d, "Quantity", "P1"), 500) << c.what;
        EXPECT_EQ(lineState(d, ids[0]).ndeliver, 0) << c.what;
    }
}

// The second line's product is gone: the stock book fails after the header,
// the first line and its stock move are written. All of it goes.
TEST(DeliveryPosting, AFailureHalfWayLeavesNothing) {
    TestDb t;
    auto& d = t.db();
    const auto ids = seed(d);
    // The order line for P3 stays while its product goes. P1 is posted first, so its writes are
    // already made when P3 fails.
    d.exec("DELETE FROM SProduct WHERE ProductID = 'P3'");
    EXPECT_THROW(delivery::postDeliveryOrder(d, input(StockSite::Main, {{ids[0], 10}, {ids[2], 5}})),
                 db::Error);
    EXPECT_EQ(count(d, "SOrderDeliverable"), 0);
    EXPECT_EQ(count(d, "SOrderDeliveryDetail"), 0);
    EXPECT_EQ(count(d, "SJ_Temp"), 0);
    EXPECT_EQ(product(d, "Quantity", "P1"), 500);
    EXPECT_EQ(product(d, "Keluar", "P1"), 0);
    EXPECT_EQ(product(d, "QuantityInOrder", "P1"), 100);
    EXPECT_EQ(lineState(d, ids[0]).ndeliver, 0);
    EXPECT_EQ(delivery::proposedNumber(d), "00000001") << "the number is given back";
}

TEST(DeliveryPosting, TheListIsTheOpenLinesWithStockAtTheSite) {
    TestDb t;
    auto& d = t.db();
    const auto ids = seed(d);
    // P2 now has stock at the second site alone, and P3, with -1 there, at the main site alone.
    // Stock of zero or less keeps a line off that site's list, so the main site shows P1 and P3
    // and the second site P1 and P2.
    d.exec("UPDATE SProduct SET Quantity = 0, StokSmg = 5 WHERE ProductID = 'P2'");
    d.exec("UPDATE SProduct SET StokSmg = -1 WHERE ProductID = 'P3'");
    d.exec("UPDATE SOrderItem SET Ndeliver = 60 WHERE OrderItemSeqID = ?", {ids[0]});
    const auto main = delivery::openLines(d, kPo, StockSite::Main);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(main[0].productId, "P1");
    EXPECT_EQ(main[0].open(), 40);
    EXPECT_EQ(main[1].productId, "P3");
    EXPECT_EQ(delivery::openLines(d, kPo, StockSite::Main, {ids[0]}).size(), 1u) << "a hidden line";
    const auto second = delivery::openLines(d, kPo, StockSite::Second);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].productId, "P2");
    EXPECT_EQ(second[1].stock, 5);

    delivery::Customer c;
    ASSERT_TRUE(delivery::poCustomer(d, kPo, c));
    EXPECT_EQ(c.kdCust, kCust);
    EXPECT_EQ(c.city, "Bandung");
    EXPECT_FALSE(delivery::poCustomer(d, "NO-SUCH-PO", c));

    EXPECT_FALSE(delivery::isLocked(delivery::deliveryLock(d)));
    // The lock is read from the products' Note: this text closes the window, and an empty note
    // does not.
    d.exec("UPDATE SProduct SET Note = 'Not Reset'");
    EXPECT_TRUE(delivery::isLocked(delivery::deliveryLock(d)));
    d.exec("UPDATE SProduct SET Note = NULL");
    EXPECT_FALSE(delivery::isLocked(delivery::deliveryLock(d))) << "no note leaves the window open";
}

// Four users post D.O of 2 for the same line (ordered 60) as fast as they can:
// 30 D.O go through, the rest are refused; no number twice, no piece twice.
TEST(DeliveryPosting, TwoUsersPostingForOnePoAtOnceNeverDeliverTwice) {
    testsupport::SharedDb s;
    const auto ids = seed(s.db());
    std::vector<std::string> errors;
    std::atomic<int> refused{0};
    // Four users with ten tries each ask for 40 x 2 = 80 pieces of the 60 open, so 30 postings fit
    // and 10 are refused. A refusal is an expected outcome and is caught; other exceptions leave
    // the function.
    const int failed = s.run(
        4, 10,
        [&](db::Database& d) {
            auto in = input(StockSite::Main, {{ids[2], 2}});
            in.runKey.clear();
            try {
                delivery::postDeliveryOrder(d, in);
            } catch (const DeliveryRefused& r) {
                EXPECT_EQ(int(r.reason()), int(DeliveryRefused::Reason::LineChanged));
                ++refused;
            }
        },
        &errors);
    EXPECT_EQ(failed, 0) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(refused, 10);
    auto& d = s.db();
    EXPECT_EQ(count(d, "SOrderDeliverable"), 30);
    EXPECT_EQ(d.value("SELECT COUNT(DISTINCT DeliverableID) FROM SOrderDeliveryDetail").toInt(), 30);
    // Thirty headers with 00000030 as the highest mean that a refused posting used up no number.
    // The numbers have a fixed width, so MAX on text finds the highest.
    EXPECT_EQ(d.value("SELECT MAX(DeliverableID) FROM SOrderDeliverable").toString(), "00000030") << "no gap";
    EXPECT_EQ(lineState(d, ids[2]).ndeliver, 60);
    EXPECT_EQ(lineState(d, ids[2]).status, 1);
    EXPECT_EQ(product(d, "Quantity", "P3"), 140);
    EXPECT_EQ(product(d, "Keluar", "P3"), 60);
    EXPECT_EQ(product(d, "QuantityInOrder", "P3"), 0);
}

// A clerk cancels the order its window shows while another posts a D.O of one
// of its lines, at the same moment, in either order: the line's booking leaves
// QuantityInOrder once, and a D.O after the cancel finds no line to take.
TEST(DeliveryPosting, ACancelBesideADeliveryOrderReleasesTheLineOnce) {
    for (const bool cancelFirst : {true, false}) {
        SCOPED_TRACE(cancelFirst ? "the cancel first" : "the D.O first");
        auto t = TestDb::shareable();
        db::Database& d = t->db();
        const auto ids = seed(d);
        testsupport::stockAsOpening(d);
        const QString order = QStringLiteral("SO/260223-001");
        // Read before either side starts, as a window would have it. When the D.O goes first, the
        // cancel still has to go through with this older reading, since its exceptions are not
        // caught below.
        const db::RowAsRead shown = sales::headerAsShown(d, sales::domesticTables(), order);

        bool delivered = true;
        // Each side works on the database handed to it as x and not on d, which is kept for
        // setting up and checking.
        const auto cancel = [&](db::Database& x) {
            sales::cancelOrder(x, {order, kNow.addDays(-10), kPo, kCust}, {QStringLiteral("admin"), kNow},
                               shown);
        };
        const auto deliveryOrder = [&](db::Database& x) {
            try {
                delivery::postDeliveryOrder(x, input(StockSite::Main, {{ids[0], 40}}));
            } catch (const DeliveryRefused& r) {
                EXPECT_EQ(int(r.reason()), int(DeliveryRefused::Reason::LineChanged));
                delivered = false;
            }
        };
        if (cancelFirst)
            testsupport::postAtOnce(*t, cancel, deliveryOrder);
        else
            testsupport::postAtOnce(*t, deliveryOrder, cancel);

        EXPECT_EQ(delivered, !cancelFirst);
        // For P1 the cancel alone releases 100. After the D.O has released 40, the cancel may
        // release just the remaining 60; releasing the full 100 again would leave -40.
        for (const char* p : {"P1", "P2", "P3"})
            EXPECT_EQ(product(d, "QuantityInOrder", QLatin1String(p)), 0) << p;
        EXPECT_EQ(product(d, "Quantity", "P1"), cancelFirst ? 500 : 460);
        EXPECT_EQ(count(d, "SOrderDeliverable"), cancelFirst ? 0 : 1);
        EXPECT_EQ(count(d, "SOrderItem"), 0);
        // The cancel takes a delivered line with the rest, as it always does: its
        // D.O lines then stand without it. Every other figure holds.
        auto found = datagen::checkConsistency(d);
        // This one rule is set aside, and just for the D.O-first round. With the cancel first
        // there is no D.O line, so the rule has to hold there too.
        std::erase_if(found, [&](const datagen::Inconsistency& f) {
            return !cancelFirst && f.rule.startsWith("No D.O line without the order line");
        });
        EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
    }
}

TEST(DeliveryReturns, ListsAndRecordsReturnsOfSignedCopies) {
    TestDb t;
    auto& d = t.db();
    addCustomer(d, kCust, "PT Benang Jaya", "Bandung");
    const auto add = [&](const char* no, const char* po, const QDateTime& when) {
        d.exec(
            "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) VALUES (?, ?, ?)",
            {no, po, when});
        d.exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
               "Quantity, "
               "TglCetak) VALUES (?, ?, ?, 'P1', 5, ?)",
               {no, po, kCust, when});
    };
    const QDateTime mar5(QDate(2026, 3, 5), QTime(12, 0));
    // The times are at noon, so a To day that ended at its first moment would miss the lines of
    // that day. 10000000 belongs to the same series as 00000001 although it has no leading zero.
    add("00000001", "PO-1", mar5.addDays(-1));
    add("00000002", "PO-2", mar5);
    add("S0000001", "PO-3", mar5);
    add("10000000", "PO-100%", mar5.addDays(1));
    add("00000004", "PO-4", mar5);
    d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000004')");
    const auto numbers = [&](const delivery::ReturnSearch& s) {
        QStringList out;
        const auto r = delivery::returnList(d, s);
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString();
        return out;
    };
    using K = delivery::ReturnSearch::Kind;
    EXPECT_EQ(numbers({}), (QStringList{"00000001", "00000002", "10000000"}))
        << "not the S series, not a cancelled one, but every number of the series";
    // A search by number is wider than the list without one: it also finds the S series and the
    // cancelled 00000004. It takes part of a number, so 10000000 matches too, and it runs downward
    // where the plain list runs upward.
    EXPECT_EQ(numbers({K::Number, "0000", {}, {}, {}}),
              (QStringList{"S0000001", "10000000", "00000004", "00000002", "00000001"}));
    EXPECT_EQ(numbers({K::Po, {}, "100%", {}, {}}), QStringList{"10000000"}) << "% is a plain character";
    // As a wildcard _ would match the middle 0 of 100 and find PO-100%; as plain text it matches
    // nothing.
    EXPECT_EQ(numbers({K::Po, {}, "1_0", {}, {}}), QStringList{});
    EXPECT_EQ(numbers({K::Dates, {}, {}, mar5.date(), mar5.date()}),
              (QStringList{"S0000001", "00000004", "00000002"}))
        << "the whole To day";
    // With a date range the number and PO texts narrow it further. Four D.O fall on these two
    // days, and 00000002 is the one whose number contains a 2.
    EXPECT_EQ(numbers({K::Dates, "2", "PO", mar5.date().addDays(-1), mar5.date()}), QStringList{"00000002"});

    // The second call gives another day and is still refused, leaving one row. A returned D.O then
    // drops out of the plain list and the search by number.
    EXPECT_TRUE(delivery::recordReturn(d, "00000002", mar5.date()));
    EXPECT_FALSE(delivery::recordReturn(d, "00000002", mar5.date().addDays(1))) << "returned once";
    EXPECT_EQ(count(d, "SOrderDeliveryBack"), 1);
    EXPECT_EQ(numbers({}), (QStringList{"00000001", "10000000"}));
    EXPECT_EQ(numbers({K::Number, "00000002", {}, {}, {}}), QStringList{});
}

} // namespace
