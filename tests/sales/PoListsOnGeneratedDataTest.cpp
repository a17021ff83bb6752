// The PO lists walk the orders newest first instead of joining and sorting every
// line. On generated data each list must still give the newest 100 distinct rows
// that the plain join gives: the straightforward statements below are the
// reference.
#include "Generator.h"
#include "TestDb.h"
#include "sales/OrderQueries.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using testsupport::TestDb;

namespace {

// The straightforward statements: every line joined, then sorted.
const QString kFrom = QStringLiteral(
    " FROM SOrder, SOrderItem, SOrganization, SPartyDetail WHERE SOrder.OrderID = SOrderItem.OrderID AND "
    "SOrder.OrgID = SOrganization.OrgID AND SOrganization.PersonID = SPartyDetail.PersonID");
// Ties within one date are left in no set order, so two correct pages can differ in their last
// rows. The text has to end exactly in " LIMIT 100", because expectNewest100 cuts that ending off
// to get the unlimited reference.
const QString kNewest = QStringLiteral(" ORDER BY SOrder.OrderDate DESC LIMIT 100");
// OrderDate stays the second column here and in the other references, since expectNewest100 reads
// the dates from column 1. DISTINCT spans all five columns, so the lines of one order under one PO
// fold into a single row.
const QString kPick = QStringLiteral("SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, "
                                     "SPartyDetail.Perusahaan, SPartyDetail.KD_Cust, SPartyDetail.Status") +
                      kFrom;
// Stops before FROM: the open cases append kFrom, while the delivered opening list needs one more
// table and builds its own FROM list.
const QString kStatus = QStringLiteral("SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, "
                                       "SPartyDetail.Perusahaan, SOrderItem.EstDeliveryDate");
// One row per delivery line, not per order line. The statement already ends inside its WHERE, so
// conditions can be appended straight after it.
const QString kDeliveredSearch = QStringLiteral(
    "SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, SPartyDetail.Perusahaan, "
    "SOrderDeliveryDetail.DeliverableID, SOrderDeliveryDetail.ProductID, SProduct.ConID, "
    "SProduct.Color, SOrderDeliveryDetail.Quantity, SOrderDeliveryDetail.TglCetak FROM SOrder, "
    "SOrderItem, SOrganization, SPartyDetail, SOrderDeliveryDetail, SProduct WHERE "
    "SOrder.OrderID = SOrderItem.OrderID AND SOrder.OrgID = SOrganization.OrgID AND "
    "SOrganization.PersonID = SPartyDetail.PersonID AND SOrderDeliveryDetail.CorespondingPoid = "
    "SOrderItem.CorespondingPoid AND SOrderDeliveryDetail.ProductID = SProduct.ProductID");
// NOT IN is true for no row once its subquery yields a NULL, so a DeliverCancel row without a
// DeliverableID would empty these references.
const QString kNotCancelled =
    QStringLiteral(" AND SOrderDeliveryDetail.DeliverableID NOT IN (SELECT DeliverableID FROM DeliverCancel) "
                   "AND SOrderItem.CorespondingPoid IN (SELECT CorespondingPoid FROM SOrderDeliverable)");
const QString kOutstanding =
    QStringLiteral(
        "SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, SPartyDetail.Perusahaan, "
        "SOrderItem.ProductID, SOrderItem.Quantity, SOrderItem.Ndeliver, SOrderItem.EstDeliveryDate") +
    kFrom;
// The doubled backslash is C++ escaping; SQL receives ESCAPE '\'. The placeholder takes a finished
// pattern from db::likeContains, not the bare search text.
const QString kPoLike = QStringLiteral(" AND SOrderItem.CorespondingPoid LIKE ? ESCAPE '\\'");
const QString kCompanyLike = QStringLiteral(" AND SPartyDetail.Perusahaan LIKE ? ESCAPE '\\'");
// A half-open day: the first value is midnight of the day, the second midnight of the next, so an
// order at 23:59 counts and one at the next 00:00 does not. It takes two parameters.
const QString kOnDay = QStringLiteral(" AND SOrder.OrderDate >= ? AND SOrder.OrderDate < ?");
// It has no placeholder, so it can stand before or after the LIKE conditions without shifting the
// bound parameters.
const QString kOpen = QStringLiteral(" AND SOrderItem.Status = 0");

// One database is built for the whole suite and shared by its tests, so a test that changes rows
// has to put them back before it ends.
class PoListsOnGeneratedData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        db_ = std::make_unique<TestDb>();
        datagen::Options o;
        o.scale = 0.03; // 600 orders, 1,800 lines
        o.seed = 11;
        o.from = QDate(2025, 1, 1);
        o.to = QDate(2025, 12, 31);
        datagen::generate(db_->db(), o);
        db::Database& d = db_->db();
        // Three copies of every order (same dates, POs of their own) make more
        // orders than the lists first read, so the newest of them are read
        // alone and the oldest only when the page is not yet full.
        for (const char* copy : {"C1", "C2", "C3"}) {
            // NOT LIKE 'C%' keeps each pass to the generated orders: 600 grow to 1,200, 1,800 and
            // 2,400. Without it every pass would copy the earlier copies too and reach 4,800.
            d.exec(
                QStringLiteral("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) SELECT '%1' || OrderID, "
                               "PO, OrderDate, OrgID FROM SOrder WHERE OrderID NOT LIKE 'C%'")
                    .arg(QLatin1String(copy)));
            // The same prefix goes on OrderID, so the lines join their copied header, and on
            // CorespondingPoid, so DISTINCT does not fold a copy into its original. One arg call
            // fills both %1 marks. No delivery rows are copied, so the copies stay out of the
            // delivered lists even where their Status says delivered.
            d.exec(
                QStringLiteral("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, EstDeliveryDate, "
                               "CorespondingPoid, Ndeliver, Status) SELECT '%1' || OrderID, ProductID, "
                               "Quantity, EstDeliveryDate, '%1' || CorespondingPoid, Ndeliver, Status FROM "
                               "SOrderItem WHERE OrderID NOT LIKE 'C%'")
                    .arg(QLatin1String(copy)));
        }
        // The generator's export orders are fewer than a page: copies of the
        // domestic ones, under numbers of their own, fill the export list.
        d.exec("INSERT INTO SOrganizationEXP (OrgID, PersonID) SELECT OrgID + 1000000000, PersonID FROM "
               "SOrganization");
        // The OrgID offset has to equal the one used for SOrganizationEXP above, or the export
        // join finds no company. This runs after the three copies, so they are exported as well.
        d.exec("INSERT INTO SOrderEXP (OrderID, PO, OrderDate, OrgID) SELECT 'D' || OrderID, PO, OrderDate, "
               "OrgID + 1000000000 FROM SOrder");
        // The 'D' prefix matches the export headers. The PO itself is kept, as the export lists
        // read other tables and cannot mix it up with the domestic one.
        d.exec("INSERT INTO SOrderItemEXP (OrderID, ProductID, Quantity, CorespondingPoid) "
               "SELECT 'D' || OrderID, ProductID, Quantity, CorespondingPoid FROM SOrderItem");
        // Some D.O cancelled, so the delivered searches leave some out.
        d.exec("INSERT INTO DeliverCancel (DeliverableID) SELECT DeliverableID FROM SOrderDeliverable "
               "WHERE DeliverableID LIKE '%3'");
    }
    // The static pointer would otherwise keep the database open until the program exits.
    static void TearDownTestSuite() { db_.reset(); }
    // Usable only between SetUpTestSuite and TearDownTestSuite; outside them db_ is null.
    static db::Database& d() { return db_->db(); }
    static std::unique_ptr<TestDb> db_;

    // Flattens each row to one string, such as "PO|date|company", so that whole rows can be
    // compared and kept in a QSet. A NULL and an empty text come out alike.
    static QStringList rows(const db::Result& r) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList cells;
            for (int c = 0; c < r.columns.size(); ++c)
                cells << r.at(i, c).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // The newest 100 distinct rows of the reference: the same dates in the same
    // order, the same rows above the last date, and at the last date (where the
    // reference may pick any of the tied rows) rows the reference has.
    static void expectNewest100(const QString& what, const QString& referenceSql, const db::Params& params,
                                const db::Result& got) {
        SCOPED_TRACE(what.toStdString());
        QString unlimited = referenceSql;
        // Drops the last ten characters whatever they are; the assertion below stops the check
        // before any query runs if they were not the limit.
        unlimited.chop(QStringLiteral(" LIMIT 100").size());
        ASSERT_TRUE(referenceSql.endsWith(QStringLiteral(" LIMIT 100")));
        // The limited result gives the expected size and dates, the unlimited one the full set of
        // rows that may appear.
        const db::Result limited = d().query(referenceSql, params);
        const db::Result all = d().query(unlimited, params);
        // A failed ASSERT leaves only this helper, so the caller goes on with its next case.
        ASSERT_EQ(got.columns.size(), limited.columns.size());
        ASSERT_EQ(got.size(), limited.size());
        ASSERT_GT(got.size(), 0) << "the case lists nothing: it shows nothing";
        QStringList gotDates, refDates;
        for (int i = 0; i < got.size(); ++i) {
            gotDates << got.at(i, 1).toString();
            refDates << limited.at(i, 1).toString();
        }
        // Compared as a sequence, which also proves the sort order. Ties do no harm here, because
        // any choice among tied rows carries the same date.
        EXPECT_EQ(gotDates, refDates);
        const QStringList gotRows = rows(got);
        const QSet<QString> gotSet(gotRows.begin(), gotRows.end());
        EXPECT_EQ(gotSet.size(), gotRows.size()) << "distinct";
        const QStringList allRows = rows(all);
        const QSet<QString> allSet(allRows.begin(), allRows.end());
        // At the last date this is the only check on content: whichever tied rows were picked,
        // they must exist in the plain join.
        for (const QString& r : gotRows)
            EXPECT_TRUE(allSet.contains(r)) << r.toStdString();
        const QString last = gotDates.isEmpty() ? QString() : gotDates.back();
        // When the join has no more rows than the page, nothing was cut off and every row of it
        // has to be listed, the last date included.
        const bool cut = all.size() > got.size();
        for (int i = 0; i < all.size(); ++i) {
            // Dates are compared as text, which follows time order while they print year first. If
            // the page ends on 2025-11-03 with 5 of 12 tied rows, that day is skipped and each row
            // from 2025-11-04 on must be present.
            if (cut && all.at(i, 1).toString() <= last) continue; // the last date and older
            EXPECT_TRUE(gotSet.contains(allRows[i])) << allRows[i].toStdString();
        }
    }
};
std::unique_ptr<TestDb> PoListsOnGeneratedData::db_;

// Each case pairs a reference statement and its parameters with the call under test. The call gets
// the raw search text, the reference the pattern made from it.
TEST_F(PoListsOnGeneratedData, GiveTheNewestHundredDistinctRowsOfThePlainJoin) {
    using namespace sales;
    const QString po = QStringLiteral("/0"), company = QStringLiteral("JAYA");
    const db::Params poP{db::likeContains(po)}, coP{db::likeContains(company)};
    const QString day = d().value("SELECT MAX(OrderDate) FROM SOrder").toString();
    const QDate onDay = d().value("SELECT MAX(OrderDate) FROM SOrder").toDate();
    // For 31 December 2025 these are 2025-12-31 00:00 and 2026-01-01 00:00, in the order of the
    // two placeholders in kOnDay.
    const db::Params dayP{QDateTime(onDay, QTime(0, 0)), QDateTime(onDay.addDays(1), QTime(0, 0))};
    ASSERT_FALSE(day.isEmpty());
    // A PO of the oldest order only: nothing among the newest orders matches it.
    const QString oldPo = d().value("SELECT SOrderItem.CorespondingPoid FROM SOrder, SOrderItem WHERE "
                                    "SOrder.OrderID = SOrderItem.OrderID ORDER BY SOrder.OrderDate ASC")
                              .toString();
    // An empty text would match every PO, and the case would no longer force the search back to
    // the oldest order.
    ASSERT_FALSE(oldPo.isEmpty());
    // The pattern also matches the C1, C2 and C3 copies of this PO, whose text ends the same way
    // and whose orders have the same date.
    const db::Params oldP{db::likeContains(oldPo)};
    // The PO of the oldest order that has a D.O not cancelled: the delivered
    // search finds it only once it reads the whole book.
    const QString oldDeliveredPo =
        d().value(kDeliveredSearch + kNotCancelled + QStringLiteral(" ORDER BY SOrder.OrderDate ASC LIMIT 1"))
            .toString();
    ASSERT_FALSE(oldDeliveredPo.isEmpty());
    const db::Params oldDeliveredP{db::likeContains(oldDeliveredPo)};
    // kFrom is cut at its WHERE so that SOrderDeliverable can join the FROM list while the join
    // conditions are reused. Cancelled D.O. are not excluded here, unlike in the delivered
    // searches.
    const QString delivered = kStatus +
                              QStringLiteral(", SOrderDeliverable.DeliverableID FROM SOrder, "
                                             "SOrderItem, SOrganization, SPartyDetail, "
                                             "SOrderDeliverable") +
                              kFrom.mid(kFrom.indexOf(QStringLiteral(" WHERE "))) +
                              QStringLiteral(" AND SOrderDeliverable.CorespondingPoid = "
                                             "SOrderItem.CorespondingPoid AND SOrderItem.CorespondingPoid IN "
                                             "(SELECT CorespondingPoid FROM SOrderDeliverable)") +
                              kNewest;
    struct Case {
        const char* what;
        QString reference;
        db::Params params;
        // Called only in the loop below. The lambdas capture the test's locals by reference, which
        // works because those outlive the vector.
        std::function<db::Result()> run;
    };
    const std::vector<Case> cases{
        {"pick: open", kPick + kOpen + kNewest, {}, [&] { return poPickList(d(), PoList::Domestic); }},
        {"pick: by PO", kPick + kPoLike + kNewest, poP, [&] { return poPickList(d(), PoList::ByPo, po); }},
        {"pick: by the PO of the oldest order", kPick + kPoLike + kNewest, oldP,
         [&] { return poPickList(d(), PoList::ByPo, oldPo); }},
        {"status: delivered by the PO of the oldest order",
         kDeliveredSearch + kPoLike + kNotCancelled + kNewest, oldDeliveredP,
         [&] { return poStatusList(d(), false, StatusList::ByPo, oldDeliveredPo); }},
        {"pick: by company", kPick + kCompanyLike + kNewest, coP,
         [&] { return poPickList(d(), PoList::ByCompany, company); }},
        {"pick: by date", kPick + kOnDay + kNewest, dayP,
         [&] { return poPickList(d(), PoList::ByDate, {}, onDay); }},
        {"pick: export",
         QStringLiteral(
             "SELECT DISTINCT SOrderItemEXP.CorespondingPoid, SOrderEXP.OrderDate, "
             "SPartyDetail.Perusahaan FROM SOrderEXP, SOrderItemEXP, SOrganizationEXP, SPartyDetail "
             "WHERE SOrderEXP.OrderID = SOrderItemEXP.OrderID AND SOrderEXP.OrgID = "
             "SOrganizationEXP.OrgID AND SOrganizationEXP.PersonID = SPartyDetail.PersonID ORDER BY "
             "SOrderEXP.OrderDate DESC LIMIT 100"),
         {},
         [&] { return poPickList(d(), PoList::Export); }},
        {"status: open",
         kStatus + kFrom + kOpen + kNewest,
         {},
         [&] { return poStatusList(d(), true, StatusList::Opening); }},
        {"status: open by PO", kStatus + kFrom + kPoLike + kOpen + kNewest, poP,
         [&] { return poStatusList(d(), true, StatusList::ByPo, po); }},
        {"status: open by company", kStatus + kFrom + kCompanyLike + kOpen + kNewest, coP,
         [&] { return poStatusList(d(), true, StatusList::ByCompany, company); }},
        {"status: delivered", delivered, {}, [&] { return poStatusList(d(), false, StatusList::Opening); }},
        {"status: delivered by PO", kDeliveredSearch + kPoLike + kNotCancelled + kNewest, poP,
         [&] { return poStatusList(d(), false, StatusList::ByPo, po); }},
        {"status: delivered by company", kDeliveredSearch + kCompanyLike + kNotCancelled + kNewest, coP,
         [&] { return poStatusList(d(), false, StatusList::ByCompany, company); }},
        {"outstanding: open",
         kOutstanding + kOpen + kNewest,
         {},
         [&] { return outstandingPoList(d(), OutstandingList::Opening); }},
        {"outstanding: by PO", kOutstanding + kPoLike + kNewest, poP,
         [&] { return outstandingPoList(d(), OutstandingList::ByPo, po); }},
        {"outstanding: by company", kOutstanding + kCompanyLike + kNewest, coP,
         [&] { return outstandingPoList(d(), OutstandingList::ByCompany, company); }},
        {"outstanding: by date", kOutstanding + kOnDay + kNewest, dayP,
         [&] { return outstandingPoList(d(), OutstandingList::ByDate, {}, onDay); }},
    };
    // c.run() is evaluated before expectNewest100 is entered, so the case name in its trace covers
    // the comparisons but not an exception thrown by the list itself.
    for (const Case& c : cases)
        expectNewest100(QString::fromLatin1(c.what), c.reference, c.params, c.run());
}

// The delivered searches take the newest orders with a delivered line first; when
// every D.O of those is cancelled they list nothing of them, and the search reads
// further back until its page is full.
TEST_F(PoListsOnGeneratedData, ADeliveredSearchReadsOnPastOrdersWhoseDOsAreAllCancelled) {
    using namespace sales;
    // Takes the D.O. of the 600 newest delivered order lines; the derived table x applies the sort
    // and limit before the PO test. D.O. already cancelled are left out, so the cleanup at the end
    // deletes only rows that this test inserted.
    const db::Result newest = d().query(QStringLiteral(
        "SELECT DISTINCT SOrderDeliveryDetail.DeliverableID FROM SOrderDeliveryDetail WHERE "
        "SOrderDeliveryDetail.CorespondingPoid IN (SELECT CorespondingPoid FROM (SELECT "
        "SOrderItem.CorespondingPoid FROM SOrder, SOrderItem WHERE SOrder.OrderID = SOrderItem.OrderID AND "
        "SOrderItem.CorespondingPoid IN (SELECT CorespondingPoid FROM SOrderDeliverable) ORDER BY "
        "SOrder.OrderDate DESC LIMIT 600) x) AND SOrderDeliveryDetail.DeliverableID NOT IN (SELECT "
        "DeliverableID FROM DeliverCancel)"));
    // Checked before anything is inserted, so a failure here leaves the shared database as it was.
    ASSERT_GT(newest.size(), 100);
    for (int i = 0; i < newest.size(); ++i)
        d().exec(QStringLiteral("INSERT INTO DeliverCancel (DeliverableID) VALUES (?)"), {newest.at(i, 0)});
    const db::Params poP{db::likeContains(QStringLiteral("/0"))};
    expectNewest100(QStringLiteral("status: delivered by PO, the newest D.Os cancelled"),
                    kDeliveredSearch + kPoLike + kNotCancelled + kNewest, poP,
                    poStatusList(d(), false, StatusList::ByPo, QStringLiteral("/0")));
    // Restores the shared data. A failed assertion inside expectNewest100 returns only from that
    // helper, so this loop still runs.
    for (int i = 0; i < newest.size(); ++i)
        d().exec(QStringLiteral("DELETE FROM DeliverCancel WHERE DeliverableID = ?"), {newest.at(i, 0)});
}

} // namespace
