// Keys, defaults and column order of the tables that export, purchasing, the
// laboratory, the reports and the exchange keep in the main database.
#include "TestDb.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

// Inserts a row that names little more than its key and expects the other columns to read as their
// default, not as NULL. The cases share one database and run in order, and each select expects
// exactly one row, so a second insert into the same table would break its case.
TEST(ShareTables, ColumnsThatNoInsertSetsStartAtTheirDefault) {
    TestDb t;
    struct Case {
        // Null means that nothing is inserted and the row of the case before is read again. The
        // Satus case does so with the ShippTMPEXP row, so it has to stay right behind the case
        // that inserts it.
        const char* insert;
        const char* select; // one row, every column expected to read `expected`
        // One value serves all columns of the select. Columns of one table whose defaults differ
        // need cases of their own, as Status with 1 and Satus with 0 do.
        double expected;
    } cases[] = {
        {"INSERT INTO SOrderItemEXP (OrderID, ProductID, Quantity) VALUES ('EXP/260115-001', 'P1', 10)",
         "SELECT Status, Ndeliver, deliver FROM SOrderItemEXP", 0},
        {"INSERT INTO ShippTMPEXP (ProductID, RunKey) VALUES ('P1', 'r1')", "SELECT Status FROM ShippTMPEXP",
         1},
        {nullptr, "SELECT Satus FROM ShippTMPEXP", 0},
        {"INSERT INTO SOrderDeliverableEXP (PackPO) VALUES ('ZQ26-01-01')",
         "SELECT Kode FROM SOrderDeliverableEXP", 1},
        {"INSERT INTO PurchaseDetail (OrderID, ProductID, Quantity) VALUES ('026-000001', '0000001', 5)",
         "SELECT Masuk, Finish FROM PurchaseDetail", 0},
        {"INSERT INTO Material_INV (Kode, Nama) VALUES ('101024', 'Dye')",
         "SELECT IN_pcs, IN_kg, IN_raw FROM Material_INV", 0},
        {"INSERT INTO INVENT (KD_BARANG, NM_BARANG) VALUES ('0000001', 'Cone')",
         "SELECT Qty_Print FROM INVENT", 0},
        {"INSERT INTO RequestMatching (NoRq) VALUES ('150126-001')", "SELECT Status FROM RequestMatching", 0},
        {"INSERT INTO FastnessCek (FastID) VALUES ('CF/150126-0001')", "SELECT Cek FROM FastnessCek", 0},
        {"INSERT INTO OilCek (CekID) VALUES ('CO/150126-0001')", "SELECT Status FROM OilCek", 0},
        {"INSERT INTO OKA_TRA (T0, RunKey) VALUES ('12', 'r1')", "SELECT Cek FROM OKA_TRA", 0},
    };
    for (const auto& c : cases) {
        if (c.insert) t.db().exec(QString::fromLatin1(c.insert));
        const db::Result r = t.db().query(QString::fromLatin1(c.select));
        // Stops the test here if there is no row, because the loop below reads row 0.
        ASSERT_EQ(r.size(), 1) << c.select;
        for (int col = 0; col < r.columns.size(); ++col) {
            ASSERT_FALSE(r.at(0, col).isNull()) << c.select << " " << r.columns[col].toStdString();
            EXPECT_EQ(r.at(0, col).toDouble(), c.expected) << c.select << " " << r.columns[col].toStdString();
        }
    }
}

// Runs each insert twice. The first must succeed, which proves the statement itself is sound; the
// second must be refused by a unique key. Two users who arrive at the same number therefore cannot
// both store it.
TEST(ShareTables, NumbersAndLoggedKeysAreTakenOnce) {
    TestDb t;
    // Each statement sets just the columns that make up the key, in some tables a pair, such as
    // order and feature for SOrderItemEXP. OrgID 0 is a real key here, not a blank: the export
    // organisations are numbered from 0.
    const char* inserts[] = {
        "INSERT INTO SOrderEXP (OrderID) VALUES ('EXP/260115-001')",
        "INSERT INTO SOrganizationEXP (OrgID, Type) VALUES (0, '1')",
        "INSERT INTO SOrderItemEXP (OrderID, ProductFeatureId) VALUES ('EXP/260115-001', 7)",
        "INSERT INTO SOrderReturEXP (CorespondingPoid) VALUES ('PO-1')",
        "INSERT INTO SOrderDeliverableEXP (PackPO) VALUES ('ZQ26-01-01')",
        "INSERT INTO Purchase (OrderID) VALUES ('026-000001')",
        "INSERT INTO INVENT (KD_BARANG) VALUES ('0000001')",
        "INSERT INTO Material_INV (Kode) VALUES ('101024')",
        "INSERT INTO RequestMatching (NoRq) VALUES ('150126-001')",
        "INSERT INTO MatchingColor (Kode, NoRq) VALUES ('AB*001', '150126-001')",
        "INSERT INTO FastnessCek (FastID) VALUES ('CF/150126-0001')",
        "INSERT INTO OilCek (CekID) VALUES ('CO/150126-0001')",
        "INSERT INTO SalTrans (NoFaktur) VALUES ('F-1')",
        "INSERT INTO SOrdDeliverTrans (DeliverableID) VALUES ('SJ000001')",
        "INSERT INTO SPartyDetailTrans (PersonID, Kd_Cust) VALUES (1, 'C00001')",
        "INSERT INTO GrupTrans (KodeGrp) VALUES ('G1')",
        "INSERT INTO SProductTrans (ProductID) VALUES ('P1')",
        "INSERT INTO WETransWIP (Recno) VALUES (1)",
    };
    for (const char* sql : inserts) {
        t.db().exec(QString::fromLatin1(sql));
        try {
            t.db().exec(QString::fromLatin1(sql));
            ADD_FAILURE() << "taken twice: " << sql;
        } catch (const db::Error& e) {
            // Any other error, such as a missing column, would also stop the second insert, so the
            // kind of error is checked and not just that there was one.
            EXPECT_TRUE(e.isUniqueViolation()) << sql << ": " << e.message().toStdString();
        }
    }
    // Codes compare without regard to case, so a number differing only in case is the same number.
    EXPECT_THROW(t.db().exec("INSERT INTO SOrderEXP (OrderID) VALUES ('exp/260115-001')"), db::Error);
}

// Some readers fetch columns by index, so a column put in front of or between the listed ones
// would hand them the wrong data without an error. New columns belong after the leading ones. The
// SpareNN names in INVENT keep places filled: BERAT is read at index 24 and would slip if one of
// them were dropped.
TEST(ShareTables, ColumnsReadByPositionStandWhereTheirReadersLookForThem) {
    TestDb t;
    struct Case {
        const char* table;
        QStringList leading; // the table's first columns, in order
    } cases[] = {
        {"RequestMatching",
         {"NoRq", "Cust_ID", "Perusahaan", "Date", "Jenis", "ColorName", "SalesName", "Status"}},
        {"FastnessCek",
         {"FastID", "PartOfWorkEffort", "Operator", "RqFDate", "rc", "Nilai", "LabFName", "LabFDate", "Cek"}},
        {"OilCek",
         {"CekID", "PartOfWorkEffort", "RqDiv", "RqName", "RqDate", "BrtBenang", "BrtCup", "BrtCupOil",
          "LabName", "LabDate", "Status"}},
        {"INVENT", {"KD_BARANG", "NM_BARANG",    "SATUAN",  "NO_PART", "JML_SATUAN", "KD_JENIS", "Spare06",
                    "Spare07",   "SAFETY_STOCK", "HARGA",   "Spare10", "Qty",        "Spare12",  "Spare13",
                    "Spare14",   "Spare15",      "Spare16", "Spare17", "Spare18",    "Spare19",  "Spare20",
                    "Spare21",   "Spare22",      "Spare23", "BERAT"}},
        {"Material_TRANS",
         {"TransID", "Tanggal", "Jam", "SuppID", "PO", "Kode", "ProductID", "Qty", "Berat"}},
        {"SWorkEffort_02Trans", {"WorkEffortID", "PartOfWorkEffort", "QtyToProduceChis", "ProductID"}},
        {"SorderItem_02Trans",
         {"OrderID", "ProductID", "Quantity", "OrderDate", "EstDeliveryDate", "Corespondingpoid", "Deliver",
          "NDeliver", "ConID", "Panjang", "Color", "KD_Cust", "Perusahaan"}},
        {"OKA_TRA", {"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9", "ID", "Cek"}},
        {"Doc_VUR", {"ID", "NoDokumen", "NoInvoice", "TglDokumen", "JenisDokumen", "NoDaftar", "NoSegel"}},
        {"SalTrans", {"NoFaktur", "TglTransfer", "Kurs"}},
        {"SPartyDetailTrans", {"PersonID", "Kd_Cust", "TglTransfer"}},
    };
    for (const auto& c : cases) {
        // The condition is false for every row, so no data is fetched, but the result still
        // carries the column names in table order.
        const db::Result r =
            t.db().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(c.table)));
        // A table may have more columns than are listed, but not fewer; stopping here also keeps
        // the loop from reading past the end of the names.
        ASSERT_GE(r.columns.size(), c.leading.size()) << c.table;
        // Names are compared in lower case because PostgreSQL folds unquoted names to lower case
        // while SQLite keeps them as written. Only the order matters here.
        for (int i = 0; i < c.leading.size(); ++i)
            EXPECT_EQ(r.columns[i].toLower(), c.leading[i].toLower()) << c.table << " position " << i;
    }
}
