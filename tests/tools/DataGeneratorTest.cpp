#include "Consistency.h"
#include "CopyOver.h"
#include "Generator.h"
#include "Options.h"
#include "Subsystems.h"
#include "TestDb.h"
#include "admin/Users.h"
#include "delivery/DeliveryOrders.h"
#include "exchange/DyeingLots.h"
#include "inventory/RejectRecorder.h"
#include "invoicing/SalesInvoices.h"
#include "lookup/RequestCodes.h"
#include "masterdata/ProductRules.h"
#include "sales/OrderPostings.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using testsupport::TestDb;

namespace {

// A small sample over a year that crosses New Year, so the yearly invoice
// series starts again inside it. So few orders leave much to chance: the seed
// is one whose year invoices on both sides of New Year and ends with lots
// still to dye.
datagen::Options sample(quint64 seed = 9) {
    datagen::Options o;
    o.scale = 0.005;
    o.seed = seed;
    o.from = QDate(2025, 3, 1);
    o.to = QDate(2026, 2, 28);
    return o;
}

// A digest of what the generator decided, to compare two runs.
QByteArray digest(db::Database& d) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    const char* const queries[] = {
        "SELECT OrderID, CorespondingPoid, ProductID, Quantity, Ndeliver FROM SOrderItem ORDER BY "
        "OrderItemSeqID",
        "SELECT DeliverableID, ProductID, Quantity, TglCetak FROM SOrderDeliveryDetail ORDER BY No",
        "SELECT NoFaktur, NoSuratJln, Total, TotalDue FROM SalesInvoice ORDER BY NoFaktur",
        "SELECT WorkEffortID, Qty, TglMasuk, Kirim FROM WEForReportDiv ORDER BY ID",
        "SELECT ProductID, Quantity, QuantityInOrder, QuantityInProduce FROM SProduct ORDER BY ProductID",
        "SELECT OrderID, ProductID, Quantity, Masuk, Finish FROM PurchaseDetail ORDER BY LineID",
        "SELECT KD_BARANG, Qty FROM INVENT ORDER BY KD_BARANG"};
    for (const char* q : queries) {
        const db::Result r = d.query(QString::fromLatin1(q));
        for (const QVariant& v : r.cells)
            h.addData(v.toString().toUtf8() + '|');
    }
    return h.result();
}

class GeneratedYear : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDb>();
        made_ = datagen::generate(db_->db(), sample());
    }
    static void TearDownTestSuite() { db_.reset(); }
    static db::Database& d() { return db_->db(); }
    static std::unique_ptr<TestDb> db_;
    static datagen::Made made_;
};
std::unique_ptr<TestDb> GeneratedYear::db_;
datagen::Made GeneratedYear::made_;

TEST_F(GeneratedYear, MakesTheVolumesOfItsScale) {
    const datagen::Volumes v = datagen::volumesFor(0.005);
    EXPECT_TRUE(made_.notes.isEmpty()) << made_.notes.join('\n').toStdString();
    const datagen::Volumes& m = made_.made;
    EXPECT_EQ(m.customers, v.customers);
    EXPECT_EQ(m.products, v.products);
    EXPECT_EQ(m.orders, v.orders);
    EXPECT_EQ(m.orderLines, v.orderLines);
    EXPECT_EQ(m.workEfforts, v.workEfforts);
    EXPECT_EQ(m.deliveryLines, v.deliveryLines);
    EXPECT_EQ(m.invoices, v.invoices);
    // The second order screen's orders and their "S" D.O come on top of the volumes.
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderItem WHERE OrderID NOT LIKE 'SB/%'").toInt(),
              v.orderLines);
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM SOrderDeliveryDetail WHERE DeliverableID NOT LIKE 'S%'").toInt(),
        v.deliveryLines);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), v.invoices);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SWorkEffort").toInt(), 5 * v.workEfforts);
    // Every day of the range, and no other, carries the work.
    EXPECT_GE(d().value("SELECT MIN(OrderDate) FROM SOrder").toDateTime().date(), sample().from);
    EXPECT_LE(d().value("SELECT MAX(TglFaktur) FROM SalesInvoice").toDateTime().date(), sample().to);
}

TEST_F(GeneratedYear, NumberSeriesAreGaplessFromTheirFirstNumber) {
    struct Series {
        const char* what;
        const char* sql;
        const char* pattern; // group 1 the series, group 2 its counter
        qint64 first;
    };
    const Series series[] = {
        {"order numbers by day", "SELECT OrderID FROM SOrder", R"(^((?:SO|SB|EXP)/\d{6}-)(\d{3})$)", 1},
        {"order-line numbers", "SELECT ProductFeatureId FROM SOrderItem", R"(^()(\d+)$)", 1},
        {"order link rows", "SELECT OrgID FROM SOrganization", R"(^()(\d+)$)", 0},
        {"work efforts", "SELECT WorkEffortID FROM SWorkEffort WHERE PartOfWorkEffort IS NULL",
         R"(^(W)(\d{5})$)", 1},
        {"warehouse receipts", "SELECT Recno FROM WEforWIPdiv", R"(^()(\d+)$)", 1},
        {"D.O numbers", "SELECT DeliverableID FROM SOrderDeliverable", R"(^(S?)(\d{7,8})$)", 1},
        {"invoice numbers by year and series", "SELECT NoFaktur FROM SalesInvoice",
         R"(^(\d\dS|\d\d)(\d{7,8})$)", 1},
        {"product feature keys", "SELECT ProductFeatureID FROM SProduct WHERE Type = 1", R"(^()(\d+)$)", 1},
    };
    for (const auto& s : series) {
        const QRegularExpression re(QString::fromLatin1(s.pattern));
        std::map<QString, std::vector<qint64>> counters;
        const db::Result r = d().query(QString::fromLatin1(s.sql));
        ASSERT_GT(r.size(), 0) << s.what;
        for (const QVariant& v : r.cells) {
            const auto m = re.match(v.toString());
            ASSERT_TRUE(m.hasMatch()) << s.what << ": " << v.toString().toStdString();
            counters[m.captured(1)].push_back(m.captured(2).toLongLong());
        }
        for (auto& [prefix, numbers] : counters) {
            std::sort(numbers.begin(), numbers.end());
            for (size_t i = 0; i < numbers.size(); ++i)
                ASSERT_EQ(numbers[i], s.first + qint64(i)) << s.what << " " << prefix.toStdString();
        }
        if (QLatin1String(s.what).startsWith(QLatin1String("invoice"))) {
            EXPECT_GE(counters.size(), 2u) << "both years, or both series, carry invoices";
        }
    }
}

TEST_F(GeneratedYear, StockColumnsAreTheSumOfTheirMovements) {
    const db::Result r = d().query(
        "SELECT p.ProductID, p.Quantity, p.StokAwal, p.Masuk, p.Keluar, p.QuantityInOrder, "
        "p.QuantityInProduce, "
        "(SELECT COALESCE(SUM(w.Qty), 0) FROM WEforWIPdiv w WHERE w.ProductID = p.ProductID), "
        "(SELECT COALESCE(SUM(l.Quantity), 0) FROM SOrderDeliveryDetail l WHERE l.ProductID = p.ProductID "
        " AND l.DeliverableID NOT LIKE 'S%') + " // invoicing's own D.O move no stock
        "(SELECT COALESCE(SUM(x.Jumlah), 0) FROM SOrderDeliveryDetailEXP x WHERE x.ProductID = p.ProductID), "
        "(SELECT COALESCE(SUM(i.Quantity - i.Ndeliver), 0) FROM SOrderItem i WHERE i.ProductID = "
        "p.ProductID AND i.OrderID NOT LIKE 'SB/%') + " // nor do the second order screen's lines
        "(SELECT COALESCE(SUM(i.Quantity - i.Ndeliver), 0) FROM SOrderItemEXP i WHERE i.ProductID = "
        "p.ProductID), "
        "(SELECT COALESCE(SUM(e.QtyToProduce), 0) FROM SWorkEffort e JOIN SWorkEffortInventoryProduced ip "
        " ON ip.WorkEffortID = e.WorkEffortID WHERE ip.ProductID = p.ProductID AND e.Finish = 0), "
        "p.QuantityTMP, "
        "(SELECT COALESCE(SUM(y.Quantity), 0) FROM SOrderItemEXPReady y WHERE y.ProductID = p.ProductID) "
        "FROM SProduct p WHERE p.Type = 1"); // a reject product holds what was rejected
    ASSERT_GT(r.size(), 0);
    double received = 0, delivered = 0, planned = 0;
    for (int i = 0; i < r.size(); ++i) {
        const auto n = [&](int c) { return r.at(i, c).toDouble(); };
        const std::string id = r.at(i, 0).toString().toStdString();
        EXPECT_DOUBLE_EQ(n(1), n(2) + n(3) - n(4)) << id << ": stock = opening + received - delivered";
        EXPECT_DOUBLE_EQ(n(3), n(7)) << id << ": Masuk";
        EXPECT_DOUBLE_EQ(n(4), n(8)) << id << ": Keluar";
        EXPECT_DOUBLE_EQ(n(5), n(9)) << id << ": QuantityInOrder";
        EXPECT_DOUBLE_EQ(n(6), n(10)) << id << ": QuantityInProduce";
        EXPECT_DOUBLE_EQ(n(11), n(1) - n(12)) << id << ": QuantityTMP = stock - ready rows not yet packed";
        EXPECT_GE(n(1), 0) << id;
        received += n(7);
        delivered += n(8);
        planned += n(10);
    }
    // The year moved stock every way: receipts, deliveries and open work.
    EXPECT_GT(received, 0);
    EXPECT_GT(delivered, 0);
    EXPECT_GT(planned, 0);
}

TEST_F(GeneratedYear, ExportOrdersAreMadeReadyAndPacked) {
    EXPECT_GT(d().value("SELECT COUNT(*) FROM SOrderEXP").toInt(), 0);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM SOrderDeliverableEXP").toInt(), 0);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM SOrderItemEXP WHERE Ndeliver > 0").toInt(), 0);
    // Every packing list has its lines; no line is packed past its order; receipts are taken once.
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderDeliverableEXP h WHERE NOT EXISTS (SELECT 1 FROM "
                        "SOrderDeliveryDetailEXP x WHERE x.PackPO = h.PackPO)")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderItemEXP WHERE Ndeliver > Quantity").toInt(), 0);
    // Lines are made ready from the shipping list, so the packing list names each line's buyer.
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderDeliveryDetailEXP x WHERE NOT EXISTS (SELECT 1 FROM "
                        "SPartyDetail c WHERE c.PersonID = x.PersonID)")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM WEForReportDiv WHERE Flag = 1").toInt(),
              d().value("SELECT (SELECT COUNT(*) FROM SOrderItemEXPReady) + "
                        "(SELECT COUNT(*) FROM SOrderDeliveryDetailEXP)")
                  .toInt());
}

TEST_F(GeneratedYear, DeliveryOrdersDeliverOpenOrderLinesOnly) {
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM SOrderDeliveryDetail l WHERE NOT EXISTS (SELECT 1 FROM SOrderItem i "
                  "WHERE i.CorespondingPoid = l.CorespondingPoid AND i.ProductID = l.ProductID)")
            .toInt(),
        0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderDeliveryDetail l JOIN SOrderDeliverable h ON "
                        "h.DeliverableID = l.DeliverableID WHERE h.CorespondingPoid <> l.CorespondingPoid")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SOrderDeliverable h WHERE NOT EXISTS (SELECT 1 FROM "
                        "SOrderDeliveryDetail l WHERE l.DeliverableID = h.DeliverableID)")
                  .toInt(),
              0);
    const db::Result r = d().query(
        "SELECT i.OrderItemSeqID, i.Quantity, i.Ndeliver, i.Status, (SELECT COALESCE(SUM(l.Quantity), 0) "
        "FROM "
        "SOrderDeliveryDetail l WHERE l.CorespondingPoid = i.CorespondingPoid AND l.ProductID = i.ProductID) "
        "FROM SOrderItem i");
    int closed = 0, partly = 0;
    for (int i = 0; i < r.size(); ++i) {
        const double qty = r.at(i, 1).toDouble(), done = r.at(i, 2).toDouble();
        const std::string line = r.at(i, 0).toString().toStdString();
        EXPECT_LE(done, qty) << line;
        EXPECT_DOUBLE_EQ(done, r.at(i, 4).toDouble()) << line;
        EXPECT_EQ(r.at(i, 3).toInt(), done >= qty ? 1 : 0) << line;
        closed += done >= qty;
        partly += done > 0 && done < qty;
    }
    EXPECT_GT(closed, 0);
    EXPECT_GT(partly, 0);
}

TEST_F(GeneratedYear, EachInvoiceBillsOneDeliveryOrderInFull) {
    EXPECT_EQ(d().value("SELECT COUNT(DISTINCT NoSuratJln) FROM SalesInvoice").toInt(),
              d().value("SELECT COUNT(*) FROM SalesInvoice").toInt());
    const db::Result r =
        d().query("SELECT f.NoFaktur, f.NoSuratJln, f.Total, f.TotalDue, f.PajakBM, f.CustID, g.Npwp, "
                  "(SELECT MIN(l.KD_Cust) FROM SOrderDeliveryDetail l WHERE l.DeliverableID = f.NoSuratJln) "
                  "FROM SalesInvoice f JOIN SPartyDetail c ON c.KD_Cust = f.CustID AND c.PartyID = '8' "
                  "JOIN Grup g ON g.KodeGrp = c.Kd_Grup");
    ASSERT_EQ(r.size(), d().value("SELECT COUNT(*) FROM SalesInvoice").toInt());
    for (int i = 0; i < r.size(); ++i) {
        const QString no = r.at(i, 0).toString();
        const db::Money total = db::Money::fromVariant(r.at(i, 2));
        EXPECT_EQ(total, delivery::invoiceTotal(delivery::linesForInvoice(d(), r.at(i, 1).toString())))
            << no.toStdString();
        EXPECT_GT(total, db::Money());
        const bool vat = r.at(i, 4).toString() == QLatin1String("Y");
        EXPECT_EQ(db::Money::fromVariant(r.at(i, 3)), vat ? total + total.times(0.1) : total)
            << no.toStdString();
        EXPECT_EQ(r.at(i, 5).toString(), r.at(i, 7).toString()) << no.toStdString();
        // Customers whose group has no tax number get simplified invoices.
        EXPECT_EQ(invoicing::isSimplifiedNumber(no), r.at(i, 6).toString().isEmpty()) << no.toStdString();
    }
}

// A year's invoice totals, read one by one and added up by the program, come
// to the server's own SUM to the last of their four decimals.
TEST_F(GeneratedYear, AYearsInvoiceTotalsAddUpToTheServersSum) {
    const db::Params year{QDate(2025, 1, 1), QDate(2026, 1, 1)};
    const QString where = QStringLiteral(" FROM SalesInvoice WHERE TglFaktur >= ? AND TglFaktur < ?");
    db::Money total, due;
    int invoices = 0;
    db::Cursor c = d().cursor("SELECT Total, TotalDue" + where, year);
    while (c.next()) {
        total += db::Money::fromVariant(c.value(0));
        due += db::Money::fromVariant(c.value(1));
        ++invoices;
    }
    ASSERT_GT(invoices, 10);
    const db::Result sums = d().query("SELECT SUM(Total), SUM(TotalDue)" + where, year);
    EXPECT_EQ(db::Money::fromVariant(sums.at(0, 0)).toString(), total.toString());
    EXPECT_EQ(db::Money::fromVariant(sums.at(0, 1)).toString(), due.toString());
}

TEST_F(GeneratedYear, PurchaseOrdersAreReceivedNeverPastWhatWasOrdered) {
    const datagen::PurchasingMade& p = made_.purchasing;
    EXPECT_GT(p.orders, 0);
    EXPECT_GT(p.receipts, 0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM Purchase").toInt(), p.orders);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM PurchaseDetail").toInt(), p.orderLines);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM PurchaseMasuk").toInt(), p.receipts);
    // Each line's received total is the sum of its receipts, within the order,
    // and finished exactly when it is all there.
    const db::Result r =
        d().query("SELECT l.OrderID, l.Quantity, l.Masuk, l.Finish, "
                  "(SELECT COALESCE(SUM(m.Quantity), 0) FROM PurchaseMasuk m WHERE m.OrderID = l.OrderID AND "
                  "m.ProductID = l.ProductID) FROM PurchaseDetail l");
    for (int i = 0; i < r.size(); ++i) {
        const std::string at = r.at(i, 0).toString().toStdString();
        EXPECT_DOUBLE_EQ(r.at(i, 2).toDouble(), r.at(i, 4).toDouble()) << at;
        EXPECT_LE(r.at(i, 2).toDouble(), r.at(i, 1).toDouble()) << at;
        EXPECT_EQ(r.at(i, 3).toInt() == 1, r.at(i, 2).toDouble() >= r.at(i, 1).toDouble()) << at;
    }
    // Purchased goods have feature keys of their own, apart from the products'.
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM INVENT i JOIN SProduct p ON p.ProductFeatureID = "
                        "i.ProductFeatureId")
                  .toInt(),
              0);
}

TEST_F(GeneratedYear, WorkEffortsRunThroughTheirFourStages) {
    // Four stage rows and five party assignments per work effort.
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM SWorkEffort w WHERE PartOfWorkEffort IS NULL AND (SELECT COUNT(*) "
                  "FROM SWorkEffort s WHERE s.PartOfWorkEffort = w.WorkEffortID) <> 4")
            .toInt(),
        0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM SWorkEffortPartyAssignment").toInt(),
              5 * made_.made.workEfforts);
    // Every stage report went through the stage gate and its posting.
    EXPECT_GT(made_.stageReports, 0);
    // The gate refuses only the warehouse of an "x12" product whose winding was passed over.
    const int stuck =
        d().value("SELECT COUNT(*) FROM SWorkEffort b JOIN SWorkEffortInventoryProduced p ON "
                  "p.WorkEffortID = b.PartOfWorkEffort WHERE b.WorkEffortID LIKE 'B%' AND b.Finish = 1 "
                  "AND b.QtyToProduce IS NULL AND substr(p.ProductID, 2, 2) = '12'")
            .toInt();
    EXPECT_LE(made_.refusedStageReports, stuck);
    // A closed work effort has its four stages finished and one receipt of what it produced.
    const db::Result closed = d().query(
        "SELECT w.WorkEffortID, w.QtyProduced, (SELECT COUNT(*) FROM SWorkEffort s WHERE s.PartOfWorkEffort "
        "= "
        "w.WorkEffortID AND s.Finish = 1), (SELECT COUNT(*) FROM WEforWIPdiv r WHERE r.PartOfWorkEffort = "
        "w.WorkEffortID), (SELECT SUM(r.Qty) FROM WEforWIPdiv r WHERE r.PartOfWorkEffort = w.WorkEffortID) "
        "FROM SWorkEffort w WHERE w.PartOfWorkEffort IS NULL AND w.Finish = 1 AND w.Name IS NULL");
    ASSERT_GT(closed.size(), 0);
    for (int i = 0; i < closed.size(); ++i) {
        const std::string id = closed.at(i, 0).toString().toStdString();
        EXPECT_EQ(closed.at(i, 2).toInt(), 4) << id;
        EXPECT_EQ(closed.at(i, 3).toInt(), 1) << id;
        EXPECT_DOUBLE_EQ(closed.at(i, 1).toDouble(), closed.at(i, 4).toDouble()) << id;
    }
    // Every finished stage has its report row (but the dyeing of a sub work effort rewinding an
    // inspection's cones, which was the dyeing of their lot and has no start of its own: a lot dyed
    // again is reported); the ones handed on carry the hand-over time.
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM SWorkEffort s WHERE s.Finish = 1 AND s.PartOfWorkEffort IS NOT NULL "
                  "AND s.Name IS NULL AND NOT (s.WorkEffortID LIKE 'A%' AND s.SubWE = 1 AND s.SchedStartDate "
                  "IS NULL) AND NOT EXISTS (SELECT 1 FROM WEForReportDiv r WHERE r.WorkEffortID = "
                  "s.WorkEffortID)")
            .toInt(),
        0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM WEForReportDiv WHERE Kirim IS NULL AND PartOfWorkEffort <> '0' "
                        "AND WorkEffortID NOT LIKE 'D%'")
                  .toInt(),
              0);
    EXPECT_GT(
        d().value("SELECT COUNT(*) FROM SWorkEffort WHERE PartOfWorkEffort IS NULL AND Finish = 0").toInt(),
        0)
        << "the last days leave work open";
}

// Each kind of work is posted through its own window's posting: every one the
// generator says it made carries what only that posting writes (the user it
// names, the rows and figures it moves, the number of its series), so rows
// written past the posting are not counted.
TEST_F(GeneratedYear, PostsEveryKindOfWorkThroughItsPosting) {
    const struct {
        const char* what;
        int made;
        const char* sql;
    } kinds[] = {
        // The header posting numbers the order from its clerk's level, names the clerk, links the
        // customer in a fresh link row; the line posting numbers each line.
        {"sales division's orders", made_.made.orders - made_.exportDivisionOrders,
         "SELECT COUNT(*) FROM SOrder o JOIN TblUser u ON u.UserID = o.UserEntry AND u.divisi = 'sales' JOIN "
         "SOrganization g ON g.OrgID = o.OrgID JOIN SPartyDetail c ON c.PersonID = g.PersonID AND c.PartyID "
         "= "
         "'8' WHERE o.OrderID LIKE 'SO/%' AND EXISTS (SELECT 1 FROM SOrderItem i WHERE i.OrderID = "
         "o.OrderID) "
         "AND NOT EXISTS (SELECT 1 FROM SOrderItem i WHERE i.OrderID = o.OrderID AND (i.ProductFeatureId IS "
         "NULL OR i.CorespondingPoid <> o.PO))"},
        {"export division's orders", made_.exportDivisionOrders,
         "SELECT COUNT(*) FROM SOrder o JOIN TblUser u ON u.UserID = o.UserEntry AND u.divisi = 'PC' JOIN "
         "SOrganization g ON g.OrgID = o.OrgID JOIN SPartyDetail c ON c.PersonID = g.PersonID AND c.PartyID "
         "= "
         "'8' WHERE o.OrderID LIKE 'EXP/%' AND o.UserEntry = 'EKO' AND EXISTS (SELECT 1 FROM SOrderItem i "
         "WHERE i.OrderID = o.OrderID) AND NOT EXISTS (SELECT 1 FROM SOrderItem i WHERE i.OrderID = "
         "o.OrderID "
         "AND i.ProductFeatureId IS NULL)"},
        // Planning writes the four stages, the five party rows, the product and the machine.
        {"work efforts for stock", made_.stockWorkEfforts,
         "SELECT COUNT(*) FROM SWorkEffort w JOIN SWorkEffortInventoryProduced p ON p.WorkEffortID = "
         "w.WorkEffortID JOIN SWorkEffortFixedAssetAssignment m ON m.WorkEffortID = w.WorkEffortID WHERE "
         "w.PartOfWorkEffort IS NULL AND w.CorespondingPoid = 'STOCK' AND w.InputDate IS NOT NULL AND "
         "(SELECT "
         "COUNT(*) FROM SWorkEffort s WHERE s.PartOfWorkEffort = w.WorkEffortID) = 4 AND (SELECT COUNT(*) "
         "FROM "
         "SWorkEffortPartyAssignment a WHERE substr(a.WorkEffortID, 2) = substr(w.WorkEffortID, 2)) = 5"},
        // A sub work effort rewinds on the machine that dyed the lot: a work effort of its PO and
        // product that is no sub work effort.
        {"sub work efforts", made_.subWorkEfforts,
         "SELECT COUNT(*) FROM SWorkEffort w JOIN SWorkEffortFixedAssetAssignment m ON m.WorkEffortID = "
         "w.WorkEffortID JOIN SWorkEffortInventoryProduced p ON p.WorkEffortID = w.WorkEffortID WHERE "
         "w.PartOfWorkEffort IS NULL AND w.SubWE = 1 AND (SELECT COUNT(*) FROM SWorkEffort s WHERE "
         "s.PartOfWorkEffort = w.WorkEffortID AND s.SubWE = 1) = 4 AND EXISTS (SELECT 1 FROM SWorkEffort o "
         "JOIN SWorkEffortFixedAssetAssignment om ON om.WorkEffortID = o.WorkEffortID JOIN "
         "SWorkEffortInventoryProduced op ON op.WorkEffortID = o.WorkEffortID WHERE o.PartOfWorkEffort IS "
         "NULL "
         "AND COALESCE(o.SubWE, 0) = 0 AND o.CorespondingPoid = w.CorespondingPoid AND op.ProductID = "
         "p.ProductID AND om.FixedAssetID = m.FixedAssetID)"},
        // From the warehouse the lot is dyed again: its dyeing starts on the sub work effort's start.
        {"sub work efforts dyed again", made_.subWorkEffortsDyedAgain,
         "SELECT COUNT(*) FROM SWorkEffort w JOIN SWorkEffort a ON a.PartOfWorkEffort = w.WorkEffortID AND "
         "a.WorkEffortID LIKE 'A%' WHERE w.PartOfWorkEffort IS NULL AND w.SubWE = 1 AND a.SchedStartDate = "
         "w.SchedStartDate"},
        {"special work efforts", made_.specialWorkEfforts,
         "SELECT COUNT(*) FROM SWorkEffort w WHERE w.PartOfWorkEffort IS NULL AND w.Khusus = 1 AND NOT "
         "EXISTS (SELECT 1 FROM SWorkEffort s WHERE s.PartOfWorkEffort = w.WorkEffortID AND "
         "COALESCE(s.Khusus, 0) <> 1)"},
        // The reject product is numbered in its division's series, in its division's unit, holding
        // the quantity of its variance row.
        {"rejects", made_.rejects,
         "SELECT COUNT(*) FROM SInventoryItemVariance v JOIN SProduct p ON p.ProductID = v.ForProductID "
         "WHERE p.Type = 4 AND p.PartID = v.ProductID AND p.Quantity = v.Quantity AND p.ProductID LIKE "
         "substr(v.FromWE, 1, 1) || 'R_____' AND p.Satuan = CASE WHEN v.FromWE LIKE 'A%' THEN 'CHIS' ELSE "
         "'Cones' END"},
        {"lot cards", made_.lotCards, "SELECT COUNT(*) FROM LOT"},
        {"D.O copies back", made_.deliveriesBack,
         "SELECT COUNT(*) FROM SOrderDeliveryBack b JOIN SOrderDeliverable h ON h.DeliverableID = "
         "b.DeliverableID WHERE b.ShipDate > h.DeliveryDate"},
        // A return marks the lot's rows, dates them and deletes its stage reports.
        {"lots returned", made_.dyeing.returns,
         "SELECT COUNT(*) FROM SWorkEffort w WHERE w.PartOfWorkEffort IS NULL AND w.Name = 'Masalah' AND "
         "w.Finish = 0 AND w.MasalahDate IS NOT NULL AND NOT EXISTS (SELECT 1 FROM WEForReportDiv r WHERE "
         "substr(r.WorkEffortID, 2) = substr(w.WorkEffortID, 2))"},
        // Making a row ready takes its warehouse receipt.
        {"ready rows unpacked", made_.exports.readyUnpacked,
         "SELECT COUNT(*) FROM SOrderItemEXPReady y JOIN WEForReportDiv r ON r.ID = y.ReceiptID WHERE "
         "r.Flag = 1"},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(d().value(QString::fromLatin1(k.sql)).toInt(), k.made) << k.what;
    for (int made : {made_.exportDivisionOrders, made_.stockWorkEfforts, made_.subWorkEfforts,
                     made_.subWorkEffortsDyedAgain, made_.specialWorkEfforts, made_.rejects, made_.lotCards,
                     made_.deliveriesBack})
        EXPECT_GT(made, 0);
}

// The year is posted in the order of its days, every kind of work among the
// rest: the one order-line series numbers the lines of every order screen in
// the order of their days, a lot's material is requested after its work effort
// was saved and before it is dyed, and it is taken in after its dyeing.
TEST_F(GeneratedYear, PostsTheYearInTheOrderOfItsDays) {
    const db::Result lines = d().query(
        "SELECT i.ProductFeatureId, o.OrderDate, o.OrderID FROM SOrderItem i JOIN SOrder o ON o.OrderID = "
        "i.OrderID ORDER BY i.ProductFeatureId");
    ASSERT_GT(lines.size(), 0);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM SOrder WHERE OrderID LIKE 'SB/%'").toInt(), 0);
    QDate latest;
    for (int i = 0; i < lines.size(); ++i) {
        const QDate day = lines.at(i, 1).toDateTime().date();
        ASSERT_GE(day, latest) << "line " << lines.at(i, 0).toLongLong() << " of "
                               << lines.at(i, 2).toString().toStdString();
        latest = day;
    }
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM DyeingMaterial m JOIN SWorkEffort w ON w.WorkEffortID = 'W' || "
                        "substr(m.WorkEffortID, 2) WHERE m.Jam < w.InputDate")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM Lapinsdye l JOIN WEForReportDiv r ON r.WorkEffortID = 'A' || "
                        "substr(l.PartOfWorkEffort, 2) WHERE l.TglMasukNow < r.TglMasuk")
                  .toInt(),
              0);
}

TEST_F(GeneratedYear, EveryUserThePostingsNameCanSignInInItsDivision) {
    const db::Result named = d().query(
        "SELECT UserEntry FROM SOrder UNION SELECT UserName FROM SalesInvoice UNION SELECT EditReff FROM "
        "SOrderDeliveryDetail WHERE EditReff IS NOT NULL UNION SELECT UserCancel FROM SWorkEffort WHERE "
        "UserCancel IS NOT NULL");
    ASSERT_GE(named.size(), 4);
    for (int i = 0; i < named.size(); ++i)
        EXPECT_TRUE(d().value("SELECT 1 FROM TblUser WHERE UserID = ?", {named.at(i, 0)}).isValid())
            << named.at(i, 0).toString().toStdString();
    const std::pair<const char*, const char*> users[] = {{"ANTON", "sales"}, {"DEWI", "sales"},
                                                         {"RINA", "sales"},  {"FINANCE", "accounting"},
                                                         {"BUDI", "PC"},     {"SITI", "PC"}};
    for (const auto& [id, division] : users) {
        const db::Result r = d().query("SELECT Password, divisi FROM TblUser WHERE UserID = ?", {id});
        ASSERT_EQ(r.size(), 1) << id;
        EXPECT_TRUE(core::admin::passwordMatches(r.at(0, 0), QString::fromLatin1(id).toLower())) << id;
        EXPECT_NE(r.at(0, 0).toString(), QString::fromLatin1(id).toLower()) << "stored as a hash";
        EXPECT_EQ(r.at(0, 1).toString(), QLatin1String(division));
    }
}

TEST_F(GeneratedYear, EachDemoDivisionHasTheLevelOfItsWorkAndItsClerksTheirCapabilities) {
    const std::pair<const char*, const char*> levels[] = {
        {"admin", "0"},     {"PC", "1"},  {"dyeing", "2"},      {"wending", "3"},     {"inspection", "4"},
        {"warehouse", "5"}, {"lab", "6"}, {"accounting", "10"}, {"purchasing", "11"}, {"sales", "12"}};
    for (const auto& [division, level] : levels)
        EXPECT_EQ(d().value("SELECT PartyID FROM SParty WHERE Description = ?", {QLatin1String(division)})
                      .toString(),
                  QLatin1String(level))
            << division;
    for (const datagen::DemoUser& u : datagen::kDemoUsers) {
        const db::Result r =
            d().query("SELECT divisi, Status FROM TblUser WHERE UserID = ?", {QLatin1String(u.id)});
        ASSERT_EQ(r.size(), 1) << u.id;
        EXPECT_EQ(r.at(0, 0).toString(), QLatin1String(u.division)) << u.id;
        if (*u.status) {
            EXPECT_EQ(r.at(0, 1).toString(), QLatin1String(u.status)) << u.id;
        }
    }
    // The dyeing inspector list and the material request take the dyeing clerk; the label menu the inspector.
    EXPECT_EQ(d().value("SELECT UserID FROM TblUser WHERE divisi = 'dyeing' AND Status > '1'").toString(),
              "YANTO");
    EXPECT_EQ(d().value("SELECT UserID FROM TblUser WHERE divisi = 'inspection' AND Status = '1'").toString(),
              "IWAN");
}

TEST_F(GeneratedYear, TheSameSeedGivesTheSameDataAndRefusesAFilledDatabase) {
    TestDb again, other;
    datagen::generate(again.db(), sample());
    datagen::generate(other.db(), sample(10));
    EXPECT_EQ(digest(again.db()), digest(d()));
    EXPECT_NE(digest(other.db()), digest(d()));
    EXPECT_THROW(datagen::generate(d(), sample()), std::runtime_error);
}

// On a server the year is posted on a scratch file and its rows copied over:
// the same data, every rule holding, and the keys counting on after the copy.
TEST_F(GeneratedYear, MadeOnAScratchFileAndCopiedOverItIsTheSameYear) {
    db::SchemaRegistry schema;
    app::registerAllSchemas(schema);
    TestDb copied;
    std::vector<QString> phases;
    datagen::generateByCopy(copied.db(), schema, sample(), [&](const QString& phase, int percent) {
        if (percent == 100) phases.push_back(phase);
    });
    EXPECT_EQ(phases.back(), "Copying");
    EXPECT_EQ(digest(copied.db()), digest(d()));
    EXPECT_TRUE(datagen::checkConsistency(copied.db()).empty());

    const db::Result last = copied.db().query("SELECT OrderID, CorespondingPoid, OrderItemSeqID FROM "
                                              "SOrderItem ORDER BY OrderItemSeqID DESC LIMIT 1");
    const QString product =
        copied.db()
            .value("SELECT ProductID FROM SProduct WHERE ProductID NOT IN (SELECT ProductID "
                   "FROM SOrderItem WHERE CorespondingPoid = ?) ORDER BY ProductID",
                   {last.at(0, 1)})
            .toString();
    sales::LineInput line;
    line.orderId = last.at(0, 0).toString();
    line.po = last.at(0, 1).toString();
    line.productId = product;
    line.quantity = 6;
    line.estDeliveryDate = QDate(2026, 3, 15);
    EXPECT_GT(sales::addOrderLine(copied.db(), line).orderItemSeqId, last.at(0, 2).toLongLong());

    EXPECT_THROW(datagen::generateByCopy(d(), schema, sample()), std::runtime_error);
}

// Every dyed lot had its material requested and a process recorded before it
// was taken in once from the drying room (a lot sent back to production has
// its stage reports no more); findings sit on taken-in lots.
TEST_F(GeneratedYear, DyedLotsAreRequestedTakenInAndSomeDescribed) {
    const int dyed = d().value("SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID LIKE 'A%'").toInt() +
                     made_.dyeing.returns;
    ASSERT_GT(dyed, 0);
    EXPECT_EQ(made_.dyeing.intakes, dyed);
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM WEForReportDiv r WHERE r.WorkEffortID LIKE 'A%' AND NOT EXISTS "
                  "(SELECT 1 FROM DyeingMaterial m WHERE m.WorkEffortID = r.WorkEffortID AND m.DyProses = 1 "
                  "AND m.DyProsesDate < r.TglMasuk)")
            .toInt(),
        0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM Lapinsdye").toInt(), dyed);
    EXPECT_EQ(
        d().value("SELECT COUNT(*) FROM DyeInsMasalah m WHERE NOT EXISTS (SELECT 1 FROM Lapinsdye l WHERE "
                  "l.PartOfWorkEffort = m.WorkEffortID AND l.TglMasukNow <= m.Tanggal)")
            .toInt(),
        0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM DyeInsMasalah").toInt(), made_.dyeing.defects);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM DyeingMaterial WHERE DyProses = 0").toInt(), 0)
        << "lots waiting for the dye house";
}

// The lots still to dye go to the dyeing-machine system as the transfer window
// sends them: every product has a thread kind and a length the lot file knows,
// so no lot is left out, and a lot of a colour of the card coming back into
// planning names its product (a special colour's number is not in the product).
TEST_F(GeneratedYear, ItsDyeingLotsAllGoIntoTheLotFileAndComeBackAsTheirProducts) {
    const auto lots = exchange::lotsToExport(d());
    ASSERT_FALSE(lots.empty()) << "the last days leave lots to dye";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("OKA.TRA"));
    {
        db::Transaction t(d()); // the lots' log rows go again with the test
        const exchange::LotExportResult r = exchange::exportLots(d(), lots, file);
        EXPECT_TRUE(r.skipped.isEmpty()) << r.skipped.join('\n').toStdString();
        EXPECT_EQ(r.written, int(lots.size()));
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(exchange::decodeLots(f.readAll()).size(), lots.size());

    // Any product's lot, not only those dyeing now: the kind is its group, a
    // special colour ("996") goes as the number its id holds after the ConID.
    const db::Result p =
        d().query("SELECT ProductID, ConID, Panjang, Color, Grup FROM SProduct WHERE Type = 1");
    int special = 0;
    for (int i = 0; i < p.size(); ++i) {
        const QString id = p.at(i, 0).toString(), conId = p.at(i, 1).toString();
        QString colour = p.at(i, 3).toString();
        if (colour == QLatin1String("996")) {
            colour = id.mid(conId.size());
            ++special;
        }
        exchange::LotSource lot{QStringLiteral("A00001"),
                                QStringLiteral("10"),
                                QStringLiteral("01"),
                                conId,
                                p.at(i, 2).toString(),
                                colour,
                                QString(),
                                p.at(i, 4).toString()};
        exchange::LotRecordOrError written = exchange::lotRecordOf(lot);
        ASSERT_TRUE(written.record) << id.toStdString() << ": " << written.error.toStdString();
        (*written.record)[2] = conId; // the dyeing side names the ConID as the product master holds it
        const auto planned = exchange::prefillOf(*written.record);
        ASSERT_TRUE(std::holds_alternative<exchange::PlanningPrefill>(planned)) << id.toStdString();
        EXPECT_EQ(std::get<exchange::PlanningPrefill>(planned).productId, id);
    }
    EXPECT_GT(special, 0) << "special colours too";
    EXPECT_LT(special, p.size());
}

// Windows opened on a record the clerk has found offer choices of the site's
// code tables: the reject recorder its reasons, a material receipt line its
// materials, the raw-material master its suppliers.
TEST_F(GeneratedYear, TheChoicesOfWindowsOpenedOnARecordListSomething) {
    EXPECT_FALSE(inventory::reasonDescriptions(d()).isEmpty());
    const struct {
        const char* table;
        const char* fields;
        int request;
    } lookUps[] = {{"Material_INV", "KODE,Nama", 3}, {"SPartyDetail", "PersonID,Perusahaan", 180}};
    for (const auto& l : lookUps) {
        const QString table = QLatin1String(l.table);
        const QStringList columns =
            d().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).columns;
        const lookup::ListQuery q =
            lookup::listQuery(lookup::findRequest(l.request), table, QLatin1String(l.fields),
                              lookup::Filter::None, {}, columns);
        ASSERT_TRUE(q.valid) << l.request;
        EXPECT_GT(d().query(q.sql, q.params).size(), 0) << "request " << l.request;
    }
}

// The products are the ones the product master would have saved: the item code
// its save looks up by the thread count (and the two FINE-U counts of their own),
// from a code list whose first row of a count is the same whatever order the
// engine reads equal rows in.
TEST_F(GeneratedYear, ItsProductsCarryTheItemCodeTheProductMasterGives) {
    const db::Result p = d().query("SELECT ProductID, jenis, Grup, KodeVUR FROM SProduct WHERE Type = 1");
    ASSERT_GT(p.size(), 0);
    QSet<QString> codes;
    for (int i = 0; i < p.size(); ++i) {
        const QString jenis = p.at(i, 1).toString(), grup = p.at(i, 2).toString();
        const std::optional<QString> expected = masterdata::kodeVur(d(), jenis, grup);
        ASSERT_TRUE(expected) << p.at(i, 0).toString().toStdString();
        EXPECT_EQ(p.at(i, 3).toString().toStdString(), expected->toStdString())
            << p.at(i, 0).toString().toStdString() << " " << jenis.toStdString() << " " << grup.toStdString();
        codes.insert(p.at(i, 3).toString());
    }
    EXPECT_GT(codes.size(), 2) << "each count its code, FINE-U's 50/3 and 60/2 theirs";
    const db::Result ties = d().query(
        "SELECT c.Kode FROM Code c WHERE c.PC = 1 AND c.Kode <> 'PRD' AND c.Idx = (SELECT MIN(m.Idx) FROM "
        "Code m WHERE m.PC = 1 AND m.Kode = c.Kode) GROUP BY c.Kode HAVING COUNT(DISTINCT c.Keterangan) > 1");
    EXPECT_EQ(ties.size(), 0) << ties.at(0, 0).toString().toStdString();
}

TEST_F(GeneratedYear, HoldsEveryConsistencyRule) {
    const auto found = datagen::checkConsistency(d());
    EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
}

// Each kind of drift a posting could leave behind is named by the rule it breaks.
TEST_F(GeneratedYear, TheConsistencyCheckNamesEachDrift) {
    const QString product = d().value("SELECT MIN(ProductID) FROM SOrderItem").toString();
    const QString line = d().value("SELECT MIN(OrderItemSeqID) FROM SOrderItem").toString();
    const QString stage = d().value("SELECT MIN(s.WorkEffortID) FROM SWorkEffort s JOIN SWorkEffort w ON "
                                    "w.WorkEffortID = s.PartOfWorkEffort WHERE w.Finish = 0")
                              .toString();
    const QString invoice = d().value("SELECT MIN(NoFaktur) FROM SalesInvoice").toString();
    struct Drift {
        const char* rule; // the start of the rule that must be named
        QString sql;
        db::Params params;
    };
    const Drift drifts[] = {
        {"SProduct.QuantityInOrder",
         "UPDATE SProduct SET QuantityInOrder = QuantityInOrder + 1 WHERE ProductID = ?",
         {product}},
        {"SProduct.Quantity =", "UPDATE SProduct SET Quantity = Quantity - 2 WHERE ProductID = ?", {product}},
        {"No order line delivered past",
         "UPDATE SOrderItem SET Ndeliver = Quantity + 1, Status = 1 WHERE OrderItemSeqID = ?",
         {line}},
        {"No ready row without",
         "INSERT INTO SOrderItemEXPReady (Quantity, ProductID, OrderItemSeqID) VALUES (1, ?, -5)",
         {product}},
        {"Every open work effort has its schedule dates",
         "UPDATE SWorkEffort SET Startdate = NULL WHERE WorkEffortID = ?",
         {stage}},
        {"An invoice's Total", "UPDATE SalesInvoice SET Total = Total + 1 WHERE NoFaktur = ?", {invoice}},
    };
    for (const auto& drift : drifts) {
        db::Transaction t(d());
        ASSERT_EQ(d().exec(drift.sql, drift.params), 1) << drift.rule;
        const auto found = datagen::checkConsistency(d());
        ASSERT_FALSE(found.empty()) << drift.rule;
        bool named = false;
        for (const auto& f : found)
            named = named || f.rule.startsWith(QLatin1String(drift.rule));
        EXPECT_TRUE(named) << drift.rule << " not named in:\n" << datagen::describe(found).toStdString();
    } // each drift is rolled back
    EXPECT_TRUE(datagen::checkConsistency(d()).empty());
}

// Several years: each delivers and invoices its share, the last one as well
// as the first, and the range's last weeks near what its mean weeks do (D.O due
// after the last day are dated within it, so a last D.O near the end alone
// says nothing of the weeks before). On a server the years are made as the
// generator makes them there, on a scratch file whose rows are copied over (the
// same rows: MadeOnAScratchFileAndCopiedOverItIsTheSameYear), not a round trip
// a statement, which took most of a test's time on a loaded machine.
TEST(GeneratedYears, EachYearDeliversAndInvoicesItsShareUpToItsLastWeeks) {
    datagen::Options o;
    o.scale = 0.12;
    o.seed = 1;
    o.from = QDate(2024, 1, 1);
    o.to = QDate(2026, 12, 31);
    TestDb db;
    if (db.db().isPostgreSQL()) {
        db::SchemaRegistry schema;
        app::registerAllSchemas(schema);
        datagen::generateByCopy(db.db(), schema, o);
    } else {
        datagen::generate(db.db(), o);
    }
    const struct {
        const char* what;
        const char* dates;
    } kinds[] = {{"D.O lines", "SELECT TglCetak FROM SOrderDeliveryDetail WHERE DeliverableID NOT LIKE 'S%'"},
                 {"invoices", "SELECT TglFaktur FROM SalesInvoice"}};
    const int days = int(o.from.daysTo(o.to)) + 1;
    for (const auto& k : kinds) {
        std::map<int, int> perYear;
        std::vector<int> perWeekFromEnd(8, 0); // [0] the range's last week
        const db::Result r = db.db().query(QString::fromLatin1(k.dates));
        for (int i = 0; i < r.size(); ++i) {
            const QDate d = r.at(i, 0).toDateTime().date();
            ++perYear[d.year()];
            const qint64 weeksBack = d.daysTo(o.to) / 7;
            if (weeksBack < 8) ++perWeekFromEnd[size_t(weeksBack)];
        }
        ASSERT_EQ(perYear.size(), 3u) << k.what;
        double mean = 0;
        for (const auto& [year, n] : perYear)
            mean += n / 3.0;
        for (const auto& [year, n] : perYear)
            EXPECT_NEAR(n, mean, 0.1 * mean) << k.what << " of " << year;
        // The lines ready in the range's last days are still open at its end, so its last weeks
        // deliver somewhat less, but they deliver: the last two weeks at least a quarter of the
        // mean two weeks, the last four at least half, the last eight about the mean.
        const double meanWeek = r.size() * 7.0 / days;
        const struct {
            int weeks;
            double least, most;
        } windows[] = {{2, 0.25, 2.0}, {4, 0.5, 1.5}, {8, 0.75, 1.25}};
        for (const auto& w : windows) {
            int n = 0;
            for (int i = 0; i < w.weeks; ++i)
                n += perWeekFromEnd[size_t(i)];
            EXPECT_GE(n, w.least * w.weeks * meanWeek) << k.what << " of the last " << w.weeks << " weeks";
            EXPECT_LE(n, w.most * w.weeks * meanWeek) << k.what << " of the last " << w.weeks << " weeks";
        }
    }
    // The export division's targets are of the size of what it packs: the
    // shipping list's month bar (the month's packed kg beside its four weekly
    // targets) reads tens of percent to a few hundred, not thousands.
    const double packed =
        db.db()
            .value(
                "SELECT SUM(x.Jumlah * p.Berat) / 1000.0 FROM SOrderDeliveryDetailEXP x JOIN SProduct p ON "
                "p.ProductID = x.ProductID")
            .toDouble();
    const double targets = db.db().value("SELECT SUM(Mg1 + Mg2 + Mg3 + Mg4) FROM TargetEXP").toDouble();
    ASSERT_GT(targets, 0);
    EXPECT_GT(packed / targets, 0.25);
    EXPECT_LT(packed / targets, 4.0);
}

// A lot the dyeing inspection sends back at its intake waits at dyeing again:
// nothing after its return was reported of it, so no stage of it received,
// handed over or rejected anything.
TEST(GeneratedYears, ALotReturnedAtItsIntakeIsWorkedOnNoMore) {
    datagen::Options o;
    o.scale = 0.05;
    o.seed = 1;
    o.from = QDate(2025, 1, 1);
    o.to = QDate(2025, 12, 31);
    TestDb db;
    const datagen::Made made = datagen::generate(db.db(), o);
    ASSERT_GT(made.dyeing.returns, 0);
    const db::Result returned = db.db().query(
        "SELECT w.WorkEffortID, w.MasalahDate, (SELECT MAX(l.TglMasukNow) FROM Lapinsdye l WHERE "
        "l.PartOfWorkEffort = w.WorkEffortID), (SELECT COUNT(*) FROM WEforWIPdiv r WHERE r.PartOfWorkEffort "
        "= "
        "w.WorkEffortID), (SELECT COUNT(*) FROM SWorkEffortFinish f WHERE substr(f.WorkEffortID, 2) = "
        "substr(w.WorkEffortID, 2)), (SELECT COUNT(*) FROM SInventoryItemVariance v WHERE "
        "substr(v.FromWE, 2) = substr(w.WorkEffortID, 2) AND v.FromWE NOT LIKE 'A%') FROM SWorkEffort w "
        "WHERE w.PartOfWorkEffort IS NULL AND w.Name = 'Masalah'");
    ASSERT_EQ(returned.size(), made.dyeing.returns);
    for (int i = 0; i < returned.size(); ++i) {
        const std::string id = returned.at(i, 0).toString().toStdString();
        EXPECT_EQ(returned.at(i, 2).toDateTime().date(), returned.at(i, 1).toDateTime().date()) << id;
        EXPECT_EQ(returned.at(i, 3).toInt(), 0) << id << " received";
        EXPECT_EQ(returned.at(i, 4).toInt(), 0) << id << " handed over";
        EXPECT_EQ(returned.at(i, 5).toInt(), 0) << id << " rejected after dyeing";
    }
    EXPECT_TRUE(datagen::checkConsistency(db.db()).empty());
}

TEST(DataGeneratorCommandLine, ReadsTheTargetAndTheDates) {
    const QDate today(2026, 3, 10);
    const auto cl = datagen::parseCommandLine({"demo.db"}, today);
    EXPECT_EQ(cl.target.engine, db::Engine::SQLite);
    EXPECT_TRUE(cl.target.dataSource.endsWith("/demo.db"));
    EXPECT_EQ(cl.options.scale, 1.0);
    EXPECT_EQ(cl.options.from, QDate(2025, 3, 10)); // the year before today
    EXPECT_EQ(cl.options.to, QDate(2026, 3, 9));

    const auto pg = datagen::parseCommandLine({"--scale", "0.01",
                                               "Provider=PostgreSQL;Host=db;Port=5433;Database=f;User ID=u",
                                               "--seed", "42", "--today", "2024-03-01"},
                                              today);
    EXPECT_EQ(pg.target.engine, db::Engine::PostgreSQL);
    EXPECT_EQ(pg.target.port, 5433);
    EXPECT_EQ(pg.options.scale, 0.01);
    EXPECT_EQ(pg.options.seed, 42u);
    EXPECT_EQ(pg.options.from, QDate(2023, 3, 1));
    EXPECT_EQ(pg.options.to, QDate(2024, 2, 29));
    EXPECT_FALSE(pg.direct); // a server is filled through a scratch file unless told
    EXPECT_TRUE(
        datagen::parseCommandLine({"Provider=PostgreSQL;Host=db;Database=f", "--direct"}, today).direct);

    const auto check = datagen::parseCommandLine({"--check", "demo.db"}, today);
    EXPECT_TRUE(check.check);
    EXPECT_TRUE(check.target.dataSource.endsWith("/demo.db"));

    const QStringList bad[] = {{},
                               {"a.db", "b.db"},
                               {"a.db", "--scale", "0"},
                               {"a.db", "--scale", "x"},
                               {"a.db", "--seed"},
                               {"a.db", "--from", "2025-13-01"},
                               {"a.db", "--from", "2025-05-01", "--to", "2025-04-01"},
                               {"a.db", "--size", "3"},
                               {"Provider=Nothing;Data Source=x"}};
    for (const auto& args : bad)
        EXPECT_THROW(datagen::parseCommandLine(args, today), datagen::UsageError)
            << args.join(' ').toStdString();
}

} // namespace

TEST_F(GeneratedYear, LaboratoryYearGoesThroughItsRules) {
    EXPECT_GT(d().value("SELECT COUNT(*) FROM RequestMatching").toInt(), 20);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM RequestMatching WHERE Status = 1").toInt(), 0);
    EXPECT_GT(d().value("SELECT COUNT(*) FROM MatchingKodeCol").toInt(), 0);
    // A matched request has its one colour row with a result, an open one none.
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM RequestMatching q WHERE q.Status = 1 AND (SELECT COUNT(*) FROM "
                        "MatchingColor c WHERE c.NoRq = q.NoRq AND c.Lot IS NOT NULL) <> 1")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM RequestMatching q WHERE q.Status = 0 AND EXISTS (SELECT 1 FROM "
                        "MatchingColor c WHERE c.NoRq = q.NoRq AND c.Lot IS NOT NULL)")
                  .toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM FastnessCek WHERE (Cek = 1) <> (LabFName IS NOT NULL)").toInt(),
              0);
    EXPECT_EQ(d().value("SELECT COUNT(*) FROM OilCek WHERE (Status = 1) <> (LabName IS NOT NULL)").toInt(),
              0);
    EXPECT_GE(d().value("SELECT MIN(Date) FROM RequestMatching").toDateTime().date(), sample().from);
}
