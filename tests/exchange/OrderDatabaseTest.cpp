// The order database: its numbers, the look-ups, and the migration of open
// order lines and their D.O lines, run twice without adding anything.
#include "exchange/OrderDatabase.h"
#include "TestDb.h"
#include "db/Connections.h"
#include "exchange/OutsideTables.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;
using testsupport::TestDb;

namespace {

// Runs are given this fixed time instead of the clock's, so the stamps they write can be checked
// exactly. The later runs of a test pass it plus 60 or 120 seconds.
const QDateTime kNow(QDate(2026, 2, 10), QTime(14, 5, 9));

// Two databases stand side by side: `main` holds the orders and D.O lines to be copied, and
// `order` receives them. SetUp registers the order tables on `order` alone, and a test that needs
// source rows calls seedOrders itself, since the counter test works without them.
class OrderDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        db::SchemaRegistry reg;
        registerOrderDatabaseTables(reg);
        reg.ensure(order.db());
    }
    db::Database& o() { return order.db(); }
    db::Database& m() { return main.db(); }
    // Reads one column of the counter row. A column name cannot be bound as a parameter, so it is
    // spliced into the SQL and must be a literal written in the test. Only the row with K_NO = 1
    // is read, so a counter recreated under another key would not satisfy these checks.
    QVariant counter(const char* column) {
        return o().value(
            QStringLiteral("SELECT %1 FROM D_ORDERNO WHERE K_NO = 1").arg(QLatin1String(column)));
    }
    // Builds the smallest set in which some rows must be copied and others left alone. Of the
    // three order lines the two of SO/2602-001 are copied and the one of EX/2602-001 is not; of
    // the four D.O lines the three against PO-77 are copied and the one against PO-99 is not. The
    // totals in the tests rest on these rows, so a row added here changes them.
    void seedOrders() {
        m().exec("INSERT INTO SPartyDetail (PartyID, Type, Perusahaan, KD_Cust, CustIDSol) "
                 "VALUES ('8', 2, 'PT A', 'C0001', 'SOL01')");
        // The database hands out PersonID, so it is read back to tie organisation 5, and through
        // it both orders, to customer C0001. Without this link the migration could not arrive at
        // SOL01 for the copied line.
        const qint64 person =
            m().value("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = 'C0001'").toLongLong();
        m().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (5, ?)", {person});
        // P2 has no ItemCodeAcrd on purpose. Its order line is copied all the same and is then
        // found under an empty item code, which is how the migration test gets its second number.
        m().exec(
            "INSERT INTO SProduct (ProductID, Type, ItemCodeAcrd) VALUES ('P1', 1, 'IT-1'), ('P2', 1, NULL)");
        m().exec("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID, UserEntry) VALUES "
                 "('SO/2602-001', 'PO-77', ?, 5, 'sales1'), ('EX/2602-001', 'PO-EX', ?, 5, 'sales1')",
                 {QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 2, 1), QTime(0, 0))});
        m().exec(
            "INSERT INTO SOrderItem (OrderID, ProductID, Quantity, EstDeliveryDate, Comment, Status) VALUES "
            "('SO/2602-001', 'P1', 100, ?, 'urgent', 0), ('SO/2602-001', 'P2', 50, ?, NULL, 0), "
            "('EX/2602-001', 'P1', 70, ?, NULL, 0)",
            {QDateTime(QDate(2026, 2, 20), QTime(0, 0)), QDateTime(QDate(2026, 2, 21), QTime(0, 0)),
             QDateTime(QDate(2026, 2, 22), QTime(0, 0))});
        // IT-1 has two rows, and the look-ups must take the one whose VENDOR is NONE: they answer
        // DYE and NONE, not X and ACME. An item that has only an ACME row answers with an empty
        // process.
        o().exec("INSERT INTO M_ITEM (ITEM, process, VENDOR) VALUES ('IT-1', 'DYE', 'NONE'), ('IT-1', 'X', "
                 "'ACME')");
        // Two D.O lines of P1 against PO-77, one of P2, one of a PO nobody ordered.
        m().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, ProductID, Quantity, "
                 "TglCetak, "
                 "EditReff) VALUES ('DO000001', 'PO-77', 'P1', 30, ?, 'gudang'), "
                 "('DO000002', 'PO-77', 'P1', 20, ?, 'gudang'), ('DO000002', 'PO-77', 'P2', 5, ?, NULL), "
                 "('DO000003', 'PO-99', 'P1', 1, ?, NULL)",
                 {QDateTime(QDate(2026, 2, 5), QTime(9, 0)), QDateTime(QDate(2026, 2, 6), QTime(9, 0)),
                  QDateTime(QDate(2026, 2, 6), QTime(9, 0)), QDateTime(QDate(2026, 2, 6), QTime(9, 0))});
    }
    TestDb main;
    TestDb order{false};
};

// Walks the counter through its states. A call hands out NEXT_OD1 as J and seven digits, stores
// that number in LAST_OD1 and puts the one after it in NEXT_OD1: after J0000002 the row reads 2
// and 3. The parts build on each other, because the counter row is carried from one to the next.
TEST_F(OrderDatabase, NumbersFollowTheLastOneUnderTheLock) {
    EXPECT_EQ(nextRcOrderNo(o()), "J0000001");
    EXPECT_EQ(nextRcOrderNo(o()), "J0000002");
    EXPECT_EQ(counter("LAST_OD1").toInt(), 2);
    EXPECT_EQ(counter("NEXT_OD1").toInt(), 3);

    // A number taken inside a transaction that is rolled back is not spent.
    try {
        // The number is drawn inside the outer transaction, so the throw takes the counter's
        // update back with it. The exception still leaves transact, hence the try around it, and
        // the next call outside gives J0000003 a second time.
        o().transact([&] {
            EXPECT_EQ(nextRcOrderNo(o()), "J0000003");
            throw TransferError(QStringLiteral("row refused"));
        });
    } catch (const TransferError&) {
    }
    EXPECT_EQ(nextRcOrderNo(o()), "J0000003");

    // No last number kept: the next one; neither: a fresh counter.
    o().exec("UPDATE D_ORDERNO SET LAST_OD1 = NULL, NEXT_OD1 = 42");
    EXPECT_EQ(nextRcOrderNo(o()), "J0000042");
    EXPECT_EQ(counter("NEXT_OD1").toInt(), 43);
    o().exec("UPDATE D_ORDERNO SET LAST_OD1 = NULL, NEXT_OD1 = NULL");
    EXPECT_EQ(nextRcOrderNo(o()), "J0000001");
    o().exec("DELETE FROM D_ORDERNO");
    // With the row gone, the call has to create it again under K_NO = 1 as well as issue 1. The
    // check that follows reads NEXT_OD1 from that row and expects 2.
    EXPECT_EQ(nextRcOrderNo(o()), "J0000001");
    EXPECT_EQ(counter("NEXT_OD1").toInt(), 2);

    // The counter issues NEXT_OD1, whatever LAST_OD1 says.
    o().exec("UPDATE D_ORDERNO SET LAST_OD1 = 5, NEXT_OD1 = 40");
    EXPECT_EQ(nextRcOrderNo(o()), "J0000040");
    EXPECT_EQ(counter("LAST_OD1").toInt(), 40);
    EXPECT_EQ(counter("NEXT_OD1").toInt(), 41);

    // The last seven-digit number, then nothing more and the counter untouched.
    o().exec("UPDATE D_ORDERNO SET NEXT_OD1 = 9999999");
    EXPECT_EQ(nextRcOrderNo(o()), "J9999999");
    // The number after 9999999 would need eight digits, so the call throws instead of widening the
    // format or starting over at 1. LAST_OD1 still names the last number really issued.
    EXPECT_THROW(nextRcOrderNo(o()), TransferError);
    EXPECT_EQ(counter("LAST_OD1").toInt(), 9999999);
}

// A look-up that finds nothing answers with an empty string and does not throw. P2 is there but
// has no code, and NOPE is not there at all; a caller cannot tell the two apart from the answer.
TEST_F(OrderDatabase, LookUps) {
    seedOrders();
    EXPECT_EQ(itemCodeAcrd(m(), "P1"), "IT-1");
    EXPECT_EQ(itemCodeAcrd(m(), "P2"), "");
    EXPECT_EQ(itemCodeAcrd(m(), "NOPE"), "");
    EXPECT_EQ(custIdSol(m(), "C0001"), "SOL01");
    EXPECT_EQ(custIdSol(m(), ""), "");
    // The quotes are part of the value looked for, so no customer matches. Were the text pasted
    // into the statement, the OR would hold for every row and SOL01 would come back.
    EXPECT_EQ(custIdSol(m(), "' OR '1'='1"), "");
    EXPECT_EQ(itemProcess(o(), "IT-1"), "DYE");
    EXPECT_EQ(itemVendor(o(), "IT-1"), "NONE");
    o().exec("INSERT INTO M_ITEM (ITEM, process, VENDOR) VALUES ('IT-2', 'X', 'ACME')");
    EXPECT_EQ(itemProcess(o(), "IT-2"), "");
    // No order line has been copied yet, so there is no number to find and the answer is empty.
    EXPECT_EQ(rcOrderNo(o(), "SO/2602-001", "IT-1"), "");
}

// Three runs over the same orders: the first copies, the second only refreshes, and the third
// picks up one new D.O line. A line keeps the number from its first copy, which is why rc1 stays
// valid as the key for every later check.
TEST_F(OrderDatabase, MigrationRunTwiceAddsNothing) {
    seedOrders();
    auto r = migrateToOrderDatabase(m(), o(), kNow);
    EXPECT_EQ(r.added, 2);
    EXPECT_EQ(r.refreshed, 0);
    // P1 on DO000001, P1 on DO000002 and P2 on DO000002. The line against PO-99 has no order to
    // belong to and is left out.
    EXPECT_EQ(r.shipments, 3);
    const QString rc1 = rcOrderNo(o(), "SO/2602-001", "IT-1");
    const QString rc2 = rcOrderNo(o(), "SO/2602-001", "");
    EXPECT_EQ(rc1, "J0000001");
    EXPECT_EQ(rc2, "J0000002");
    const db::Result row =
        o().query("SELECT DEMANDNO, process, VENDOR, Custom, ORDERQTY, CUSTOMNO, UPDTWKCD, Remark, "
                  "SHIPQTY, OFFCLF FROM CUSTOMORDER WHERE RCORDERNO = ?",
                  {rc1});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.at(0, 0).toString(), rc1);
    EXPECT_EQ(row.at(0, 1).toString(), "DYE");
    EXPECT_EQ(row.at(0, 2).toString(), "NONE");
    EXPECT_EQ(row.at(0, 3).toString(), "SOL01");
    EXPECT_EQ(row.at(0, 4).toDouble(), 100);
    EXPECT_EQ(row.at(0, 5).toString(), "PO-77");
    EXPECT_EQ(row.at(0, 6).toString(), "sales1");
    EXPECT_EQ(row.at(0, 7).toString(), "urgent");
    // The shipped quantity is the sum of the copied D.O lines of this order line: 30 from DO000001
    // and 20 from DO000002.
    EXPECT_EQ(row.at(0, 8).toDouble(), 50);
    EXPECT_EQ(row.at(0, 9).toInt(), 1);
    // Two D.O lines of one order line in one second: one second apart.
    const db::Result ships =
        o().query("SELECT RGSTD, DRQTY, RCISCD FROM SHIPMENTDATA WHERE RCORDERNO = ? ORDER BY RGSTD", {rc1});
    ASSERT_EQ(ships.size(), 2);
    EXPECT_EQ(ships.at(0, 0).toDateTime(), kNow);
    EXPECT_EQ(ships.at(1, 0).toDateTime(), kNow.addSecs(1));
    EXPECT_EQ(ships.at(0, 2).toString(), "EX01");

    // Again: the lines are refreshed under their numbers, no D.O line comes twice.
    o().exec("UPDATE CUSTOMORDER SET STOCKALLOC = 9, SHIPQTY = 50 WHERE RCORDERNO = ?", {rc1});
    // The source quantity goes from 100 to 120, so that a refresh can be told from a run that
    // merely skips lines it already knows.
    m().exec("UPDATE SOrderItem SET Quantity = 120 WHERE ProductID = 'P1' AND OrderID = 'SO/2602-001'");
    r = migrateToOrderDatabase(m(), o(), kNow.addSecs(60));
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.refreshed, 2);
    EXPECT_EQ(r.shipments, 0);
    EXPECT_EQ(o().value("SELECT COUNT(*) FROM SHIPMENTDATA").toInt(), 3);
    EXPECT_EQ(o().value("SELECT COUNT(*) FROM CUSTOMORDER").toInt(), 2);
    EXPECT_EQ(o().value("SELECT ORDERQTY FROM CUSTOMORDER WHERE RCORDERNO = ?", {rc1}).toDouble(), 120);
    // A refresh does not leave the row's other columns as it found them: the 9 written by hand is
    // back at 0, while SHIPQTY still reads 50, the sum of the lines copied before.
    EXPECT_EQ(o().value("SELECT STOCKALLOC FROM CUSTOMORDER WHERE RCORDERNO = ?", {rc1}).toDouble(), 0);
    EXPECT_EQ(o().value("SELECT SHIPQTY FROM CUSTOMORDER WHERE RCORDERNO = ?", {rc1}).toDouble(), 50);
    // Refreshed lines draw no number, so the counter stands where the first run left it.
    EXPECT_EQ(counter("LAST_OD1").toInt(), 2);

    // A new D.O line later goes in once.
    m().exec(
        "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, ProductID, Quantity, TglCetak) "
        "VALUES ('DO000004', 'PO-77', 'P1', 7, ?)",
        {kNow});
    EXPECT_EQ(migrateToOrderDatabase(m(), o(), kNow.addSecs(120)).shipments, 1);
    // The new line's 7 is added to the 50 already shipped. Had the older lines been counted again,
    // the sum would be 107.
    EXPECT_EQ(o().value("SELECT SHIPQTY FROM CUSTOMORDER WHERE RCORDERNO = ?", {rc1}).toDouble(), 57);
}

// DO000001 now lists P1 for PO-77 twice, with 30 and with 12. D.O, product and PO are the same for
// both, so those three alone cannot tell whether a line was copied; its place among its equals
// must count too. Four lines are copied, and P1 has shipped 30 + 20 + 12 = 62.
TEST_F(OrderDatabase, TwoLinesOfOneDeliveryOrderWithTheSameProductAndPoAreTwoDeliveries) {
    seedOrders();
    m().exec(
        "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, ProductID, Quantity, TglCetak) "
        "VALUES ('DO000001', 'PO-77', 'P1', 12, ?)",
        {kNow});
    EXPECT_EQ(migrateToOrderDatabase(m(), o(), kNow).shipments, 4);
    const QString rc1 = rcOrderNo(o(), "SO/2602-001", "IT-1");
    EXPECT_EQ(o().value("SELECT SHIPQTY FROM CUSTOMORDER WHERE RCORDERNO = ?", {rc1}).toDouble(), 62);
    EXPECT_EQ(migrateToOrderDatabase(m(), o(), kNow.addSecs(60)).shipments, 0);
    EXPECT_EQ(o().value("SELECT COUNT(*) FROM SHIPMENTDATA").toInt(), 4);
}

// An order database logged by an earlier version: its rows stand for the first
// line of their D.O, product and PO, which is not copied again.
TEST_F(OrderDatabase, AnEarlierLogKeepsItsLinesCopied) {
    seedOrders();
    o().execScript("DROP TABLE SHIPMENTLOG");
    o().execScript("CREATE TABLE SHIPMENTLOG (DELIVERABLEID TEXT NOT NULL, PRODUCTID TEXT NOT NULL, "
                   "CUSTOMNO TEXT NOT NULL, RCORDERNO TEXT, RGSTD TIMESTAMP, "
                   "PRIMARY KEY (DELIVERABLEID, PRODUCTID, CUSTOMNO))");
    o().exec("INSERT INTO SHIPMENTLOG (DELIVERABLEID, PRODUCTID, CUSTOMNO, RCORDERNO) "
             "VALUES ('DO000001', 'P1', 'PO-77', 'J0000001')");
    // SetUp has already brought this component up to date. Setting its version back to 1 makes
    // ensure run the later steps on the old-shaped table just created; otherwise the recorded
    // version would tell it that there is nothing to do.
    o().exec("UPDATE SchemaVersion SET Version = 1 WHERE Component = 'orderdb'");
    db::SchemaRegistry reg;
    registerOrderDatabaseTables(reg);
    reg.ensure(o());
    // The upgrade adds DELIVERYLINE and gives the old row 0. Lines with the same D.O, product and
    // PO are therefore counted from 0, and the old row stands for the first of them.
    EXPECT_EQ(o().value("SELECT DELIVERYLINE FROM SHIPMENTLOG WHERE DELIVERABLEID = 'DO000001'").toInt(), 0);
    m().exec(
        "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, ProductID, Quantity, TglCetak) "
        "VALUES ('DO000001', 'PO-77', 'P1', 12, ?)",
        {kNow});
    // DO000001's first P1 line was copied before; its second one and DO000002's two lines go now.
    EXPECT_EQ(migrateToOrderDatabase(m(), o(), kNow).shipments, 3);
    EXPECT_EQ(migrateToOrderDatabase(m(), o(), kNow.addSecs(60)).shipments, 0);
}

TEST_F(OrderDatabase, AFailedLineLeavesNoHalfOfIt) {
    seedOrders();
    // The counter is used up: the first new line fails whole, its number unspent.
    o().exec("UPDATE D_ORDERNO SET LAST_OD1 = 9999999, NEXT_OD1 = 10000000");
    // The error reaches the caller and ends the run, so the second order line is not tried either.
    // The empty CUSTOMORDER below shows that no row is left behind without its number.
    EXPECT_THROW(migrateToOrderDatabase(m(), o(), kNow), TransferError);
    EXPECT_EQ(o().value("SELECT COUNT(*) FROM CUSTOMORDER").toInt(), 0);
    EXPECT_EQ(counter("LAST_OD1").toInt(), 9999999);
}

// The order database is opened by name through the settings. Until its connection string is set,
// asking for it throws; once it is set, the same Connections object opens it without being built
// anew.
TEST(OrderDatabaseConnection, ReachedByItsNameInTheSettings) {
    // Declared before the connections, so it is destroyed after them: the database file is closed
    // by the time its folder is removed.
    QTemporaryDir dir;
    platform::MemorySettings settings;
    db::Connections connections(settings, dir.path());
    EXPECT_THROW(connections.get(kOrderDatabase), db::Error);
    settings.setValue("Connections/OrderDatabase", "Provider=SQLite;Data Source=order.db");
    db::Database& o = connections.get(kOrderDatabase);
    db::SchemaRegistry reg;
    registerOrderDatabaseTables(reg);
    reg.ensure(o);
    EXPECT_EQ(nextRcOrderNo(o), "J0000001");
}

} // namespace
