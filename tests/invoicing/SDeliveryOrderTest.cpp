// The invoicing D.O series: numbers, the listed lines, the quantity a user may
// give, and the posting that writes exactly the listed lines and moves no stock.
#include "OrdersFixture.h"
#include "TestDb.h"
#include "invoicing/SDeliveryOrders.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace invoicing;
using namespace invoicingtest;

namespace {

// Googletest builds a new object for each test, so each one starts from its own freshly seeded
// database and no test sees another's deliveries.
class SDeliveryOrders : public ::testing::Test {
protected:
    SDeliveryOrders() { ids = seed(db()); }
    db::Database& db() { return tdb.db(); }

    // The D.O date is midnight while the second time is 9:30, so a test can tell which of the two
    // was stored: TglCetak must come back as 9:30.
    SDeliveryInput input(const QString& no, std::vector<SDeliveryLine> lines) {
        return {no, kPo, kCust, QDateTime(kNow.date(), QTime(0, 0)), kNow, std::move(lines)};
    }
    double ndeliver(qint64 id) {
        return num(db(), "SELECT Ndeliver FROM SOrderItem WHERE OrderItemSeqID = ?", {id});
    }
    int status(qint64 id) {
        return int(num(db(), "SELECT Status FROM SOrderItem WHERE OrderItemSeqID = ?", {id}));
    }

    testsupport::TestDb tdb;
    // Line keys in seeding order: ids[0] is 100 of P1, ids[1] is 40 of P2 and ids[2] is 60 of P3.
    std::vector<qint64> ids;
};

TEST_F(SDeliveryOrders, NumbersCountOnlyTheirOwnSeries) {
    EXPECT_EQ(proposedSDeliveryNumber(db()), "S0000001");
    // 99999999 is the highest eight-digit number, so counting it by mistake would show at once
    // instead of leaving the proposal at S0000001.
    db().exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES ('00000042'), ('99999999')");
    EXPECT_EQ(proposedSDeliveryNumber(db()), "S0000001") << "the warehouse series does not count";
    // The rows stay in the table from one step to the next, so the highest stored number decides.
    // The steps cross a carry: S0099999 must lead to S0100000 with the width kept at seven digits.
    for (const auto& [stored, next] : std::vector<std::pair<QString, QString>>{
             {"S0000008", "S0000009"}, {"S0000009", "S0000010"}, {"S0099999", "S0100000"}}) {
        db().exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES (?)", {stored});
        EXPECT_EQ(proposedSDeliveryNumber(db()), next);
    }
    db().exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES ('S9999999')");
    EXPECT_EQ(proposedSDeliveryNumber(db()), "") << "past the last number there is none";

    // A valid number is a capital S and exactly seven digits; these are empty, one digit short,
    // one too long, without the S, in lower case, or hold a letter or a quote.
    for (const char* bad : {"", "S000001", "S00000001", "00000001", "s0000001", "S000000A", "S'000001"})
        EXPECT_FALSE(isSDeliveryNumber(bad)) << bad;
    EXPECT_TRUE(isSDeliveryNumber("S0000001"));
}

TEST_F(SDeliveryOrders, PickerListsEveryOpenLineEnterOnlyThoseWithStock) {
    EXPECT_EQ(sOpenLines(db(), kPo, false).size(), 3u);
    // With the stock filter on, P2 drops out because its stock is 0, although its 40 are still
    // open.
    const auto withStock = sOpenLines(db(), kPo, true);
    ASSERT_EQ(withStock.size(), 2u);
    EXPECT_EQ(withStock[0].productId, "P1");
    EXPECT_EQ(withStock[1].productId, "P3");
    EXPECT_EQ(sOpenLines(db(), kPo, false, {ids[0]}).size(), 2u) << "a hidden line stays out";
    // The quotes belong to the PO text being looked for, and no order carries such a PO, so the
    // list is empty.
    EXPECT_TRUE(sOpenLines(db(), "PO' OR '1'='1", false).empty());
}

TEST_F(SDeliveryOrders, QuantityFromOneToWhatIsOpen) {
    SOpenLine l;
    l.ordered = 100;
    l.delivered = 30;
    struct Case {
        double typed;
        QuantityCheck want;
    };
    // The open rest is 100 - 30 = 70, so 70 passes and 71 does not. Zero, negative values and NaN
    // count as nothing typed, while 2.5 is reported as not whole.
    for (const Case& c : {Case{0, QuantityCheck::Ignored}, Case{-5, QuantityCheck::Ignored},
                          Case{2.5, QuantityCheck::NotWhole}, Case{std::nan(""), QuantityCheck::Ignored},
                          Case{1, QuantityCheck::Accepted}, Case{70, QuantityCheck::Accepted},
                          Case{71, QuantityCheck::TooHigh}})
        EXPECT_EQ(checkQuantity(l, c.typed), c.want) << c.typed;
}

TEST_F(SDeliveryOrders, PostsExactlyTheListedLinesAndMovesNoStock) {
    const auto stock = [&] {
        return db().query("SELECT ProductID, Quantity, Keluar FROM SProduct ORDER BY ProductID").at(0, 1);
    };
    const QVariant before = stock();
    // Takes all 100 of P1 and 20 of the 60 of P3, and leaves P2 out, so one posting shows a closed
    // line, a partly delivered one and an untouched one.
    postSDeliveryOrder(db(), input("S0000001", {{ids[0], 100}, {ids[2], 20}}));

    EXPECT_EQ(stock(), before);
    EXPECT_EQ(num(db(), "SELECT SUM(Keluar) FROM SProduct"), 0);
    // What it took off the domestic lines is no longer booked: P1 100 - 100, P3 60 - 20.
    EXPECT_EQ(num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'"), 0);
    EXPECT_EQ(num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P3'"), 40);
    EXPECT_EQ(num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P2'"), 40);
    const auto h = db().query("SELECT CorespondingPoid, DeliveryDate FROM SOrderDeliverable");
    ASSERT_EQ(h.size(), 1);
    EXPECT_EQ(h.at(0, 0).toString(), kPo);
    const auto l =
        db().query("SELECT ProductID, Quantity, KD_Cust, Unitprice, TglCetak FROM SOrderDeliveryDetail "
                   "WHERE DeliverableID = 'S0000001' ORDER BY No");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0, 0).toString(), "P1");
    EXPECT_EQ(l.at(1, 1).toDouble(), 20);
    EXPECT_EQ(l.at(0, 2).toString(), kCust);
    EXPECT_TRUE(l.at(0, 3).isNull()) << "the price comes with the invoice";
    EXPECT_EQ(l.at(0, 4).toDateTime(), kNow);

    EXPECT_EQ(ndeliver(ids[0]), 100);
    EXPECT_EQ(status(ids[0]), 1) << "delivered in full closes the line";
    EXPECT_EQ(ndeliver(ids[2]), 20);
    EXPECT_EQ(status(ids[2]), 0);
    EXPECT_EQ(ndeliver(ids[1]), 0) << "a line not listed is not posted";
    // What remains open is P2 with 40 and P3 with 60 - 20 = 40.
    EXPECT_EQ(sOpenLines(db(), kPo, false).size(), 2u);
}

TEST_F(SDeliveryOrders, RefusalsWriteNothing) {
    // This accepted D.O prepares two of the cases below: it takes the number S0000001 and leaves
    // 60 - 50 = 10 of P3 open, so that 11 is one too many.
    postSDeliveryOrder(db(), input("S0000001", {{ids[2], 50}}));
    const int headers = count(db(), "SOrderDeliverable");
    const int lines = count(db(), "SOrderDeliveryDetail");
    using R = SDeliveryRefused::Reason;
    struct Case {
        const char* what;
        SDeliveryInput in;
        R reason;
    };
    SDeliveryInput noCustomer = input("S0000002", {{ids[0], 1}});
    // A customer code of blanks counts as none.
    noCustomer.kdCust = " ";
    SDeliveryInput otherPo = input("S0000002", {{ids[0], 1}});
    otherPo.po = "PO-OTHER";
    // Apart from its one fault each input is acceptable, so the reason reported can be tied to
    // that fault. The line listed twice asks for just 2 of 100, which shows that the repetition is
    // refused and not the quantity. In the case beyond the open rest the first line is valid and
    // the second fails, so the posting has to undo work it may already have done.
    const std::vector<Case> cases{
        {"taken number", input("S0000001", {{ids[0], 1}}), R::NumberTaken},
        {"warehouse form", input("00000002", {{ids[0], 1}}), R::BadNumber},
        {"used-up series", input("", {{ids[0], 1}}), R::BadNumber},
        {"no customer", noCustomer, R::NoCustomer},
        {"no lines", input("S0000002", {}), R::NoLines},
        {"zero", input("S0000002", {{ids[0], 0}}), R::BadQuantity},
        {"fraction", input("S0000002", {{ids[0], 1.5}}), R::BadQuantity},
        {"same line twice", input("S0000002", {{ids[0], 1}, {ids[0], 1}}), R::LineChanged},
        {"beyond the open rest", input("S0000002", {{ids[0], 1}, {ids[2], 11}}), R::LineChanged},
        {"line of another PO", otherPo, R::LineChanged},
    };
    for (const auto& c : cases) {
        // Any other exception is not caught here and fails the test, so a database error cannot
        // pass for a refusal.
        try {
            postSDeliveryOrder(db(), c.in);
            ADD_FAILURE() << c.what << ": saved";
        } catch (const SDeliveryRefused& r) {
            EXPECT_EQ(r.reason(), c.reason) << c.what;
            // A quantity refused names its line's product.
            if (c.reason == R::BadQuantity) {
                EXPECT_EQ(r.productId(), "P1") << c.what;
            }
        }
    }
    EXPECT_EQ(count(db(), "SOrderDeliverable"), headers);
    EXPECT_EQ(count(db(), "SOrderDeliveryDetail"), lines);
    EXPECT_EQ(ndeliver(ids[0]), 0) << "the first line of the refused D.O was rolled back";
    // The 50 come from the accepted D.O at the start, and none of the refused ones added to them.
    EXPECT_EQ(ndeliver(ids[2]), 50);
}

} // namespace
