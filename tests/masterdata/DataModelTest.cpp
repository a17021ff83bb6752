// The tables of master data, inventory, sales and planning as other parts of
// the system read them: columns at their fixed positions, the zero defaults and
// the sales-order view.
#include "TestDb.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// Windows address these columns by number, so a column inserted or moved in the middle of a table
// shifts all those behind it and breaks the cases there. Positions count from zero: SProduct's 5
// is its sixth column.
TEST(DataModel, ColumnsStandWhereTheWindowsBindThem) {
    TestDb t;
    auto& d = t.db();
    struct Case {
        const char* table;
        int position;
        const char* column;
    };
    const Case cases[] = {
        {"SProduct", 0, "ProductID"},
        {"SProduct", 5, "Name"},
        {"SProduct", 9, "Comment"},
        {"SProduct", 12, "Grup"},
        {"SProduct", 16, "Berat"},
        {"SProduct", 19, "ConID"},
        {"SProduct", 23, "Quantity"},
        {"SProduct", 24, "QuantityInOrder"},
        {"SProduct", 27, "SuppID"},
        {"SProduct", 38, "Warna"},
        {"SProduct", 41, "StokSmg"},
        {"SProduct", 48, "ItemCodeAcrd"},
        {"SPartyDetail", 0, "PersonID"},
        {"SPartyDetail", 16, "Perusahaan"},
        {"SPartyDetail", 26, "KD_Cust"},
        {"SPartyDetail", 34, "AlamatPjk2"},
        {"SPartyDetail", 35, "Status"},
        {"SPartyDetail", 36, "CustIDSol"},
        {"SUPP", 0, "KD_SUPP"},
        {"SUPP", 14, "AP"},
        {"SUPP", 17, "SERI_PAJAK"},
        {"Grup", 0, "KodeGrp"},
        {"Grup", 6, "NPPKP"},
        {"Wilayah", 1, "Wilayah"},
        {"SInventoryItem", 5, "QuantityOnhand"},
        {"SInventoryItem", 10, "ReorderQty"},
        {"SInventoryItemConfiguration", 6, "Comment"},
        {"SFixedAsset", 7, "Description"},
        {"SLot", 3, "ExpirationDate"},
        {"SFacility", 4, "SquareFootAge"},
        {"SContainer", 2, "FacilityID"},
        {"SPart", 2, "Name"},
        {"SPartBom", 0, "PartBomID"},
        {"SPartBom", 7, "Comment"},
        {"SSupplierProduct", 0, "AvailableFromDate"},
        {"SSupplierProduct", 7, "Comment"},
        {"SWorkEffortType", 1, "Description"},
        {"SWorkEffortTypeAssociation", 3, "Description"},
        {"SReason", 1, "Description"},
        {"JNS_INV", 1, "NM_JENIS"},
        {"LOT", 9, "Fastness"},
        {"SOrderItemEdit", 8, "editdate"},
        {"SOrderCancel", 5, "KD_Cust"},
        {"SOrderItemDelete", 8, "DeleteDate"},
    };
    for (const auto& c : cases) {
        // The condition is false for every row, so the result is empty but still carries the
        // column names in table order, and no test data is needed. A table name cannot be a bound
        // parameter, hence the text substitution from the fixed list above.
        const auto r = d.query(QString("SELECT * FROM %1 WHERE 1 = 0").arg(c.table));
        // Position 48 needs at least 49 columns. The assertion ends the test before at() could
        // read past the end, so the cases after a short table are not checked in that run.
        ASSERT_GT(r.columns.size(), c.position) << c.table;
        EXPECT_EQ(r.columns.at(c.position).toLower(), QString(c.column).toLower())
            << c.table << " " << c.position;
    }
}

// The inserts name only the keys and a few other columns, so the values summed below have to come
// from the column defaults.
TEST(DataModel, SeedsAndCountersThatStartAtZero) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    d.exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity) VALUES ('SO/260115-001', 'P1', 10)");
    d.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00001')");
    // In SQL a sum with one NULL in it is NULL, so a single column without a default spoils its
    // whole line. That lets one query cover many columns.
    const char* checks[] = {
        "SELECT Quantity + QuantityInOrder + QuantityInProduce + StokAwal + Masuk + Keluar + Adjust + "
        "StokSmg + "
        "StokSmg_Keluar + QuantityTMP + PassKey FROM SProduct",
        "SELECT deliver + Ndeliver + Status FROM SOrderItem",
        "SELECT Finish + QtyProduced FROM SWorkEffort",
    };
    for (const char* sql : checks) {
        const QVariant v = d.value(sql);
        // The null check has to stand beside the zero check, because a null QVariant also converts
        // to 0.0.
        EXPECT_FALSE(v.isNull()) << sql;
        EXPECT_EQ(v.toDouble(), 0.0) << sql;
    }
    EXPECT_EQ(d.value("SELECT OrderItemSeqID FROM AutoNum").toInt(), 0) << "the counter row is delivered";
    EXPECT_EQ(d.value("SELECT count(*) FROM Dpart WHERE Type = 1").toInt(), 1);
    // The product master's code lists: a thread type's bonded-zone code and the product names.
    EXPECT_EQ(d.value("SELECT Keterangan FROM Code WHERE Kode = '50/3' AND PC = 1").toString(), "101020");
    EXPECT_GT(d.value("SELECT count(*) FROM Code WHERE Kode = 'PRD' AND PC = 1").toInt(), 0);
}

// The order reaches its customer in two steps, OrgID to SOrganization and PersonID from there to
// SPartyDetail; its line reaches the product through ProductID.
TEST(DataModel, SalesOrderViewJoinsHeaderCustomerAndProduct) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SProduct (ProductID, Type, Name) VALUES ('P1', 1, 'Thread')");
    // The database assigns PersonID, so it is read back here for the organization row to point to.
    const qint64 person = d.insertReturningId("INSERT INTO SPartyDetail (PartyID, Type, KD_Cust, Perusahaan, "
                                              "Kd_Wil) VALUES ('8', 2, 'ABC01', 'PT A', '03')",
                                              {}, "PersonID");
    d.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (0, ?, 1)", {person});
    d.exec("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) VALUES ('SO/260115-001', 'PO-1', ?, 0)",
           {QDateTime(QDate(2026, 1, 15), QTime(10, 0))});
    d.exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid) "
           "VALUES ('SO/260115-001', 'P1', 10, 'PO-1')");
    // The range is half open: a default QTime gives midnight, so 10:00 on the 15th falls inside
    // while midnight on the 16th would not.
    const auto r = d.query("SELECT OrderID, CorespondingPoid, kd_wil, Perusahaan, Name FROM xvr_SalesOrder "
                           "WHERE OrderDate >= ? AND OrderDate < ?",
                           {QDateTime(QDate(2026, 1, 15), QTime()), QDateTime(QDate(2026, 1, 16), QTime())});
    // One order line must give one row: a failed join would give none, a join that multiplies
    // would give more.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 1).toString(), "PO-1");
    EXPECT_EQ(r.at(0, 2).toString(), "03");
    EXPECT_EQ(r.at(0, 4).toString(), "Thread");
}

} // namespace
