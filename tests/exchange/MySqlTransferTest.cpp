// The copies into the MySQL tables, against a private MariaDB server when
// RUROZI_TEST_MARIADB names one (script/test starts it), and against an SQLite
// stand-in reached through the same named connection always.
#include "exchange/MySqlTransfer.h"
#include "AppTest.h"
#include "exchange/OutsideTables.h"

#include <QDateTimeEdit>
#include <QUuid>

using namespace exchange;

namespace {

// The clock stands on the day after kDay, so a copy that took the current date for the chosen day
// would find other rows.
const QDateTime kNow(QDate(2026, 2, 10), QTime(14, 5, 9));
const QDate kDay(2026, 2, 9);

// The connection string of this test's own MySQL database, made on the server
// or as an SQLite file; dropped at the end.
class MySqlTarget {
public:
    MySqlTarget(bool mariadb, const QString& dir) : mariadb_(mariadb) {
        if (!mariadb) {
            conn_ =
                QStringLiteral("Provider=SQLite;Data Source=") + dir + QStringLiteral("/mysql-standin.db");
            return;
        }
        const QString server = qEnvironmentVariable("RUROZI_TEST_MARIADB");
        name_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // This connection uses the server's string as given, because the new database does not
        // exist yet. It is kept open as a member so that the destructor can drop the database.
        admin_ = db::Database::open(db::parseConnectionString(server), {}, name_ + QStringLiteral("_admin"));
        admin_->execScript(QStringLiteral("CREATE DATABASE ") + name_);
        // Same server and login as the admin connection, with only the database replaced, so the
        // code under test works inside the new database.
        db::ConnectionSpec spec = db::parseConnectionString(server);
        spec.database = name_;
        conn_ = db::writeConnectionString(spec);
    }
    ~MySqlTarget() {
        if (admin_) try {
                admin_->execScript(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
            } catch (...) {
            }
    }
    const QString& connectionString() const { return conn_; }

private:
    bool mariadb_;
    QString conn_, name_;
    std::unique_ptr<db::Database> admin_;
};

class MySqlTransfer : public testsupport::AppTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // The skip returns from SetUp before a target exists, and the test body is then not run,
        // so nothing reaches the missing connection.
        if (GetParam() && qEnvironmentVariable("RUROZI_TEST_MARIADB").isEmpty())
            GTEST_SKIP() << "RUROZI_TEST_MARIADB is not set (script/test starts a MariaDB server)";
        target_ = std::make_unique<MySqlTarget>(GetParam(), programDir());
        // The connection string has to be in the settings before mysql() first asks for the named
        // connection. The tables are then made through that same connection.
        settings().setValue(QStringLiteral("Connections/MySQL"), target_->connectionString());
        db::SchemaRegistry reg;
        registerMySqlTransferTables(reg);
        reg.ensure(mysql());
        clock().setNow(kNow);
        seed();
    }
    db::Database& mysql() { return ctx().connections.get(kMySqlConnection); }
    // A table name cannot be a bound parameter, so it is joined into the statement; callers pass
    // literals.
    int rows(const char* table) {
        return mysql().value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }
    // Fills the program's own database, not the MySQL target. Three customers are to be copied;
    // C0004 with status 0 and the supplier under party 9 are the rows to be left out.
    void seed() {
        auto& d = db();
        d.exec(
            "INSERT INTO SPartyDetail (PartyID, Type, Perusahaan, KD_Cust, Status) VALUES "
            "('8', 2, 'PT Benang Jaya', 'C0001', 1), ('8', 2, 'PT Benang Emas', 'C0002', 1), "
            "('8', 2, 'AB', 'C0003', 2), ('8', 2, 'Closed', 'C0004', 0), ('9', 2, 'Supplier', 'S0001', 1)");
        // The database gives out the PersonID, so it is read back to tie organisation 5, and
        // through it all three orders, to customer C0001.
        const qint64 person =
            d.value("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = 'C0001'").toLongLong();
        d.exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (5, ?)", {person});
        d.exec("INSERT INTO SProduct (ProductID, Type, Grup, ConID, Panjang, Color) VALUES "
               "('P1', 1, '1', '33', '5000', '101')");
        // The times sit on both sides of the day's end: SO/001 is thirty seconds before midnight,
        // SO/002 exactly at the next midnight.
        d.exec("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) VALUES ('SO/001', 'PO-1', ?, 5), "
               "('SO/002', 'PO-2', ?, 5), ('SO/003', 'PO-3', ?, 5)",
               {QDateTime(kDay, QTime(23, 59, 30)), QDateTime(kDay.addDays(1), QTime(0, 0)),
                QDateTime(kDay, QTime(8, 0))});
        // The open quantities are 100 - 30 = 70 and 50 - 0 = 50 for SO/001. SO/002 is fully
        // delivered with status 1, and SO/003 would be open but for the return entered next.
        d.exec(
            "INSERT INTO SOrderItem (OrderID, Type, ProductID, Quantity, Ndeliver, Status, CorespondingPoid, "
            "EstDeliveryDate) VALUES ('SO/001', 1, 'P1', 100, 30, 0, 'PO-1', ?), "
            "('SO/001', 1, 'P1', 50, 0, 0, 'PO-1', ?), ('SO/002', 1, 'P1', 10, 10, 1, 'PO-2', ?), "
            "('SO/003', 1, 'P1', 7, 0, 0, 'PO-3', ?)",
            {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 2), QTime(0, 0)),
             QDateTime(QDate(2026, 3, 3), QTime(0, 0)), QDateTime(QDate(2026, 3, 4), QTime(0, 0))});
        d.exec("INSERT INTO SOrderRetur (CorespondingPoid) VALUES ('PO-3')");
        d.exec("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid) VALUES ('DO000001', 'PO-1'), "
               "('DO000002', 'PO-1')");
        d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('DO000002')");
        d.exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, ProductID, Quantity, "
               "TglCetak) "
               "VALUES ('DO000001', 'PO-1', 'P1', 30, ?), ('DO000002', 'PO-1', 'P1', 5, ?)",
               {QDateTime(kDay, QTime(23, 59, 40)), QDateTime(kDay, QTime(9, 0))});
    }
    std::unique_ptr<MySqlTarget> target_;
};

TEST_P(MySqlTransfer, EachCopyReplacesItsTable) {
    auto& m = mysql();
    // A row from an earlier copy: if it survived, the count below would be 3 and not 2.
    m.exec("INSERT INTO os (Kd_Cust) VALUES ('OLD')");
    auto r = copyToMySql(db(), m, MySqlCopy::Outstanding, kDay, kNow);
    EXPECT_EQ(r.copied, 2); // open SO lines, the returned PO left out
    EXPECT_EQ(rows("os"), 2);
    // Sorting by the open quantity fixes the row order: row 0 is the line with 50, due 2 March,
    // and row 1 the line with 70. The dates are compared as month/day/year text.
    const db::Result os =
        m.query("SELECT Kd_Cust, OrderDate, EstDeliveryDate, Outstanding FROM os ORDER BY Outstanding");
    EXPECT_EQ(os.at(0, 1).toString(), "02/09/26");
    EXPECT_EQ(os.at(0, 2).toString(), "03/02/26");
    EXPECT_EQ(os.at(0, 3).toDouble(), 50);
    EXPECT_EQ(os.at(1, 3).toDouble(), 70);

    // The orders of the whole day, to its last second; the next day's are not.
    r = copyToMySql(db(), m, MySqlCopy::Orders, kDay, kNow);
    EXPECT_EQ(r.copied, 2);
    // The stored order date is the bare day, without the time at which the order was entered.
    EXPECT_EQ(m.value("SELECT OrderDate FROM po").toDateTime(), QDateTime(kDay, QTime(0, 0)));

    // Each D.O line once, though its PO has two order lines; the cancelled D.O not.
    r = copyToMySql(db(), m, MySqlCopy::Deliveries, kDay, kNow);
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(m.value("SELECT DeliverableID FROM del").toString(), "DO000001");
    // The delivery rows in the seed carry no customer code, so C0001 has to be found by way of the
    // order for PO-1.
    EXPECT_EQ(m.value("SELECT Kd_Cust FROM del").toString(), "C0001");
    EXPECT_EQ(m.value("SELECT TglTransfer FROM del").toDateTime(), kNow);

    // Run again: only its own rows are left.
    copyToMySql(db(), m, MySqlCopy::Deliveries, kDay, kNow);
    EXPECT_EQ(rows("del"), 1);
}

TEST_P(MySqlTransfer, RefusedRowsAreReportedAndTheRestStays) {
    auto& m = mysql();
    // The site's member table keys the member id: two names with the same four letters.
    m.execScript("CREATE UNIQUE INDEX member_id_once ON member (member_id)");
    // PT Benang Jaya and PT Benang Emas both shorten to "PT B", so the index refuses whichever
    // comes second. The test accepts either name, as the order of the rows is not fixed.
    const auto r = copyToMySql(db(), m, MySqlCopy::Customers, kDay, kNow);
    EXPECT_EQ(r.copied, 2);
    ASSERT_EQ(r.refused.size(), 1);
    EXPECT_TRUE(r.refused[0].startsWith("PT Benang Jaya, C0001") ||
                r.refused[0].startsWith("PT Benang Emas, C0002"))
        << r.refused[0].toStdString();
    // A name shorter than four letters is taken whole as the member id.
    EXPECT_EQ(m.value("SELECT member_id FROM member WHERE member_pass = 'C0003'").toString(), "AB");
    EXPECT_EQ(rows("member"), 2);
}

TEST_P(MySqlTransfer, WindowAsksThenCopies) {
    auto* f = open("FrmTrans_MySQL");
    EXPECT_EQ(f->windowTitle(), "Transfer Database");
    // The answer is queued before the click, because the question comes up while the click is
    // being handled. After No the label already shows the count, but the table must still be
    // empty.
    ui().expectMessage(platform::Answer::No);
    click(f, "Command1");
    EXPECT_EQ(text(f, "Label1"), "Customer Data = 3");
    EXPECT_EQ(lastBox().text, "Data Customer siap ditransfer\nTransfer sekarang ..?");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    EXPECT_EQ(rows("member"), 0);
    ui().expectMessage(platform::Answer::Yes);
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "Transfer Master Customer Finish");
    EXPECT_EQ(rows("member"), 3);

    // The day has to be set before the click, since the copy of deliveries depends on it; the
    // label then counts one line, without the cancelled delivery order.
    control<QDateTimeEdit>(f, "DTPicker2")->setDate(kDay);
    ui().expectMessage(platform::Answer::Yes);
    click(f, "Command4");
    EXPECT_EQ(text(f, "Label4"), "Deliver Data = 1");
    EXPECT_EQ(rows("del"), 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, MySqlTransfer, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MariaDB" : "StandIn"; });

} // namespace
