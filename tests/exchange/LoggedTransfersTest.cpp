// The logged transfers to the servers' dBASE tables, read back by a reader of
// the file format of its own: what is sent once, what is never sent, and that
// a failed run leaves the table and the log as they were.
#include "exchange/LoggedTransfers.h"
#include "DbfReader.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace exchange;
using dbftest::readDbf;
using testsupport::TestDb;

namespace {

const QDate kToday(2026, 2, 10);

class LoggedTransfers : public ::testing::Test {
protected:
    void SetUp() override {
        folder = dir.path();
        auto& d = t.db();
        addInvoice("FK/0001", "DO000001", 15000, "0100001");
        addInvoice("FK/0002", "DO000002", 0, "0100002");     // no rate yet
        addInvoice("FK/0003", "DO000003", 15000, "0100003"); // its D.O was cancelled
        d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('DO000003')");
        for (const char* id : {"DO000001", "DO000002", "DO000003"})
            d.exec(
                "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate, Via, StokSmr) "
                "VALUES (?, 'PO-77', ?, NULL, 1)",
                {QString::fromLatin1(id), QDateTime(QDate(2026, 2, 9), QTime(8, 30))});
    }
    void addInvoice(const char* no, const char* doId, double kurs, const char* pajak) {
        t.db().exec(
            "INSERT INTO SalesInvoice (NoFaktur, Faktur, TglSrtJln, TglJthTmp, CustID, PajakBM, TglFaktur, "
            "Valuta, NoSuratJln, Total, TotalDue, Qty, Kurs, NoPajak) VALUES (?, 'A', ?, NULL, 'C0001', "
            "'Y', ?, '2', ?, 1234.5, 1357.95, 10, ?, ?)",
            {QString::fromLatin1(no), QDateTime(QDate(2026, 2, 9), QTime(0, 0)),
             QDateTime(QDate(2026, 2, 9), QTime(14, 5)), QString::fromLatin1(doId), kurs,
             QString::fromLatin1(pajak)});
    }
    int count(const char* sql) { return t.db().value(QString::fromLatin1(sql)).toInt(); }
    QByteArray bytes(const QString& table) {
        QFile f(QDir(folder).filePath(table + ".dbf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TestDb t;
    QTemporaryDir dir;
    QString folder;
};

TEST_F(LoggedTransfers, InvoicesGoOnceAndOtherDbaseProgramsReadThem) {
    auto& d = t.db();
    createTransferTable(folder, LoggedTransfer::Invoices);
    std::vector<int> seen;
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday,
                                [&](int done, int) { seen.push_back(done); }),
              1);
    EXPECT_EQ(seen, std::vector<int>{1});
    auto table = readDbf(QDir(folder).filePath("salesinv.dbf"));
    ASSERT_TRUE(table.ok) << table.error.toStdString();
    EXPECT_EQ(table.version, 3);
    ASSERT_EQ(table.fields.size(), 14u);
    EXPECT_EQ(table.fields[2].type, 'D');
    ASSERT_EQ(table.records.size(), 1u);
    const QStringList& r = table.records[0];
    EXPECT_EQ(r[0], "FK/0001");
    EXPECT_EQ(r[2], "20260209");
    EXPECT_EQ(r[3], ""); // null stays empty
    EXPECT_EQ(r[8], "DO000001");
    EXPECT_EQ(r[9].toDouble(), 1234.5);
    EXPECT_EQ(r[12].toDouble(), 15000);
    EXPECT_EQ(r[13], "0100001");
    EXPECT_EQ(d.value("SELECT Kurs FROM SalTrans WHERE NoFaktur = 'FK/0001'").toDouble(), 15000);
    EXPECT_EQ(d.value("SELECT TglTransfer FROM SalTrans WHERE NoFaktur = 'FK/0001'").toDate(), kToday);

    // A second run sends nothing and leaves the table as it is.
    const QByteArray before = bytes("salesinv");
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), 0);
    EXPECT_EQ(bytes("salesinv"), before);

    // The rate set: the invoice goes with the next run; the cancelled D.O never.
    d.exec("UPDATE SalesInvoice SET Kurs = 15100 WHERE NoFaktur = 'FK/0002'");
    EXPECT_EQ(pendingRows(d, LoggedTransfer::Invoices), 1);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), 1);
    table = readDbf(QDir(folder).filePath("salesinv.dbf"));
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[1][0], "FK/0002");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SalTrans WHERE NoFaktur = 'FK/0003'"), 0);
}

TEST_F(LoggedTransfers, DeliveryOrdersProductsAndWipToTheirTables) {
    auto& d = t.db();
    d.exec("INSERT INTO SProduct (ProductID, Type, Name, Jenis, ConID, Color, Warna, Quantity) VALUES "
           "('BNG00001', 1, 'Benang Merah', 'TSP', '33', '101', 'MERAH', 12.5), ('RAW00001', 2, 'Raw', NULL, "
           "NULL, "
           "NULL, NULL, 0)");
    d.exec("INSERT INTO WEforWIPdiv (Recno, WorkEffortID, TglMasuk, Qty, PartOfWorkEffort, ProductID) "
           "VALUES (7, 'D00001', ?, 24, 'W00001', 'BNG00001')",
           {QDateTime(kToday, QTime(7, 0))});
    for (auto k : {LoggedTransfer::DeliveryOrders, LoggedTransfer::Products, LoggedTransfer::Wip})
        createTransferTable(folder, k);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::DeliveryOrders, folder, kToday), 2);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Products, folder, kToday), 1);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Wip, folder, kToday), 1);

    auto dos = readDbf(QDir(folder).filePath("delivera.dbf"));
    ASSERT_TRUE(dos.ok) << dos.error.toStdString();
    ASSERT_EQ(dos.records.size(), 2u);
    EXPECT_EQ(dos.records[0], (QStringList{"DO000001", "PO-77", "20260209", "", "1"}));
    auto products = readDbf(QDir(folder).filePath("Sproduct.dbf"));
    ASSERT_EQ(products.records.size(), 1u);
    EXPECT_EQ(products.records[0][0], "BNG00001");
    EXPECT_EQ(products.records[0][7].toDouble(), 12.5);
    EXPECT_EQ(products.records[0][12], "MERAH");
    auto wip = readDbf(QDir(folder).filePath("wwip.dbf"));
    ASSERT_EQ(wip.records.size(), 1u);
    EXPECT_EQ(wip.records[0], (QStringList{"7", "D00001", "20260210", "24.00", "W00001", "BNG00001"}));
    EXPECT_EQ(d.value("SELECT TglTransfer FROM WETransWIP WHERE Recno = 7").toDate(), kToday);

    // Records that reached a table without their log rows (a run that died
    // between the two) are logged by the next run, not sent again.
    d.exec("DELETE FROM WETransWIP");
    d.exec("DELETE FROM SOrdDeliverTrans WHERE DeliverableID = 'DO000002'");
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Wip, folder, kToday), 0);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::DeliveryOrders, folder, kToday), 0);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM WETransWIP WHERE Recno = 7").toInt(), 1);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM SOrdDeliverTrans").toInt(), 2);
    EXPECT_EQ(readDbf(QDir(folder).filePath("wwip.dbf")).records.size(), 1u);
    EXPECT_EQ(readDbf(QDir(folder).filePath("delivera.dbf")).records.size(), 2u);
}

// A dBASE program reads asterisks in a number as a value too wide for its
// field, and "?" in a logical as a value: a null goes out as blanks.
TEST_F(LoggedTransfers, ANullIsBlanksInAFieldOfEveryType) {
    auto& d = t.db();
    d.exec("UPDATE SOrderDeliverable SET CorespondingPoid = NULL, DeliveryDate = NULL, Via = NULL, "
           "StokSmr = NULL");
    struct Layout {
        char type;
        int width;
        int decimals;
    };
    // The share's table decides the fields' types: the four after the key, all of one type.
    for (const Layout l :
         {Layout{'N', 4, 0}, {'N', 15, 2}, {'F', 12, 4}, {'D', 8, 0}, {'L', 1, 0}, {'C', 10, 0}}) {
        QTemporaryDir share;
        const QString file = share.filePath("delivera.dbf");
        DBFHandle h = DBFCreateEx(QFile::encodeName(file).constData(), "LDID/87");
        DBFAddNativeFieldType(h, "DELIVERABL", 'C', 8, 0);
        for (const char* name : {"CORESPONDI", "DELIVERYDA", "VIA", "STOKSMR"})
            DBFAddNativeFieldType(h, name, l.type, l.width, l.decimals);
        DBFClose(h);
        d.exec("DELETE FROM SOrdDeliverTrans");
        EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::DeliveryOrders, share.path(), kToday), 2) << l.type;
        const auto table = readDbf(file);
        ASSERT_TRUE(table.ok) << table.error.toStdString();
        ASSERT_EQ(table.raw.size(), 2u);
        EXPECT_EQ(table.raw[0].toStdString(), "DO000001" + std::string(size_t(4 * l.width), ' '))
            << l.type << l.width;
    }

    // The invoice table as the program makes it: a quantity not given.
    d.exec("UPDATE SalesInvoice SET Qty = NULL");
    createTransferTable(folder, LoggedTransfer::Invoices);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), 1);
    const auto invoices = readDbf(QDir(folder).filePath("salesinv.dbf"));
    ASSERT_EQ(invoices.raw.size(), 1u);
    ASSERT_EQ(invoices.fields[11].name, "QTY");
    EXPECT_EQ(invoices.rawField(0, 11).toStdString(), std::string(15, ' '));
}

TEST_F(LoggedTransfers, CustomersAndGroupsAreOnlyLogged) {
    auto& d = t.db();
    d.exec("INSERT INTO SPartyDetail (PartyID, Type, Perusahaan, KD_Cust) VALUES ('8', 2, 'PT A', 'C0001'), "
           "('8', 2, 'PT B', 'C0002'), ('8', 2, 'PT C', 'C0003'), ('9', 2, 'Supplier', 'S0001'), "
           "('8', 2, 'No code', NULL)");
    d.exec("INSERT INTO Grup (KodeGrp, Grp) VALUES ('G1', 'Group 1'), ('G2', 'Group 2')");
    d.exec("INSERT INTO SPartyDetailTrans (PersonID, Kd_Cust, TglTransfer) VALUES (1, 'C0002', ?)",
           {QDate(2026, 1, 2)});
    // A customer code already logged is not logged again, whatever person holds it.
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Customers, QString(), kToday), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SPartyDetailTrans"), 3);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Groups, QString(), kToday), 2);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Groups, QString(), kToday), 0);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(LoggedTransfers, AFailedRunChangesNeitherTheTableNorTheLog) {
    auto& d = t.db();
    // No table on the share.
    EXPECT_THROW(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), TransferError);
    EXPECT_THROW(runLoggedTransfer(d, LoggedTransfer::Invoices, folder + "/gone", kToday), TransferError);

    createTransferTable(folder, LoggedTransfer::Invoices);
    d.exec("UPDATE SalesInvoice SET Kurs = 1 WHERE NoFaktur = 'FK/0002'");
    // The second invoice's total does not fit its field (twenty characters with its
    // decimals, against nineteen), though it fits the database's money column.
    d.exec("UPDATE SalesInvoice SET Total = 999999999999999 WHERE NoFaktur = 'FK/0002'");
    const QByteArray before = bytes("salesinv");
    try {
        runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday);
        ADD_FAILURE() << "no error";
    } catch (const TransferError& e) {
        EXPECT_TRUE(e.message().contains("FK/0002")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Total", Qt::CaseInsensitive)) << e.message().toStdString();
    }
    EXPECT_EQ(bytes("salesinv"), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SalTrans"), 0);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"salesinv.dbf"});

    // Stopped between the records and the log's commit: neither is there.
    d.exec("UPDATE SalesInvoice SET Total = 10 WHERE NoFaktur = 'FK/0002'");
    setLoggedTransferFaultForTest([] { throw TransferError(QStringLiteral("stopped")); });
    EXPECT_THROW(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), TransferError);
    setLoggedTransferFaultForTest({});
    EXPECT_EQ(bytes("salesinv"), before);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SalTrans"), 0);
    EXPECT_EQ(runLoggedTransfer(d, LoggedTransfer::Invoices, folder, kToday), 2);
    EXPECT_EQ(readDbf(QDir(folder).filePath("salesinv.dbf")).records.size(), 2u);
}

} // namespace
