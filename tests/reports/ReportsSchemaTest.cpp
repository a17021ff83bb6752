// The monitors' views exist on both engines and give what the reports select on.
#include "TestDb.h"
#include "db/Money.h"

#include <QFile>
#include <QJsonDocument>
#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// Compares without regard to case, as SQL does for plain names. Gives nullptr when the schema has
// no such view.
const db::ViewDef* findView(const QString& name) {
    for (const auto& v : testsupport::fullSchema().views())
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

// The view, or the tables it waits for when the program does not hold them yet.
QString missingTables(std::initializer_list<const char*> tables) {
    QStringList out;
    // Names each missing table, so a skip message can say what is awaited; an empty result means
    // the test can run.
    for (const char* t : tables)
        if (!testsupport::fullSchema().findTable(QString::fromLatin1(t))) out << QString::fromLatin1(t);
    return out.join(QStringLiteral(", "));
}

} // namespace

// A view whose tables are all registered must itself be registered, must run on the database and
// must offer the columns that selection formulas name. No rows are needed, since the columns of a
// result are known even when it is empty.
TEST(ReportViews, EveryViewIsCreatedAndReadable) {
    struct Case {
        const char* view;
        std::initializer_list<const char*> tables;
        QStringList columns; // the columns the selection formulas name
    } cases[] = {
        {"xvr_WEFor",
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SProduct", "WEForReportDiv"},
         {"FinishDate"}},
        {"xvr_WEForInspeksi",
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SProduct", "WEForReportDiv"},
         {"Kirim"}},
        {"xvr_DYEINGDAILY",
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"},
         {"SchedStartDate", "SubWE"}},
        {"xvr_POnotDeliver",
         {"SOrderItem", "SOrder", "SOrganization", "SPartyDetail", "SProduct"},
         {"EstDeliveryDate"}},
        {"xvr_InvHarianUSD",
         {"SalesInvoice", "SPartyDetail", "SOrderDeliveryDetail", "SProduct", "DeliverCancel"},
         {"TglFaktur", "KD_Cust", "kd_wil"}},
        {"xvr_InvBulananUSD_Cust",
         {"SalesInvoice", "SPartyDetail", "DeliverCancel"},
         {"TglFaktur", "kd_wil"}},
    };
    TestDb t;
    QStringList waiting;
    for (const auto& c : cases) {
        // A view that lacks a table is noted and passed over, so the rest are still checked.
        const QString missing = missingTables(c.tables);
        if (!missing.isEmpty()) {
            waiting << QStringLiteral("%1 (needs %2)").arg(QString::fromLatin1(c.view), missing);
            continue;
        }
        // A view that is not registered ends the test here, before the query on it is tried.
        ASSERT_NE(findView(QString::fromLatin1(c.view)), nullptr) << c.view;
        const db::Result r =
            t.db().query(QStringLiteral("SELECT * FROM %1").arg(QString::fromLatin1(c.view)));
        for (const QString& col : c.columns)
            EXPECT_GE(r.column(col), 0) << c.view << "." << col.toStdString();
    }
    // Skips only after the loop, so a failure found in another view is still reported.
    if (!waiting.isEmpty()) GTEST_SKIP() << "not yet in the program: " << waiting.join("; ").toStdString();
}

// Three invoices differ in one thing each: F-1 is in dollars and delivered, F-2 has the other
// currency, and F-3's delivery order is cancelled. Only F-1 may be listed, by the monthly view and
// by the templates that read it.
TEST(ReportViews, UsdInvoicesByMonthLeaveOutCancelledDeliveryOrders) {
    const QString missing = missingTables({"SalesInvoice", "SPartyDetail", "DeliverCancel"});
    if (!missing.isEmpty()) GTEST_SKIP() << "waiting for " << missing.toStdString();
    TestDb t;
    auto& db = t.db();
    db.exec("INSERT INTO SPartyDetail (PartyID, Type, KD_Cust, Perusahaan, Kd_Wil) VALUES ('8', 2, 'C00001', "
            "'PT A', '03')");
    // Late on the last day of the month, so a range that ended at midnight on the 31st would lose
    // the invoice. The daily view's check at the end depends on this.
    const QDateTime day(QDate(2026, 1, 31), QTime(23, 30));
    // The last digit ties an invoice to its delivery order: F-3 gets SJ3, the one cancelled below.
    for (const char* no : {"F-1", "F-2", "F-3"})
        db.exec("INSERT INTO SalesInvoice (NoFaktur, TglFaktur, CustID, Valuta, NoSuratJln, Total, TotalDue, "
                "Kurs) "
                "VALUES (?, ?, 'C00001', ?, ?, 100, 110, 15000)",
                {QString::fromLatin1(no), day, QString::fromLatin1(no == QLatin1String("F-2") ? "1" : "2"),
                 QStringLiteral("SJ") + QString::fromLatin1(no).right(1)});
    db.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('SJ3')");

    const db::Result r = db.query("SELECT NoFaktur, Bulan, kd_wil, PPN FROM xvr_InvBulananUSD_Cust");
    ASSERT_EQ(r.size(), 1); // F-2 is in rupiah, F-3's D.O was cancelled
    EXPECT_EQ(r.value(0, "NoFaktur").toString(), "F-1");
    EXPECT_EQ(r.value(0, "Bulan").toString(), "2026-01");
    EXPECT_EQ(r.value(0, "kd_wil").toString(), "03");
    // The tax is in the invoice's currency: 10 on a total of 100 with 110 due. The rate of 15000
    // does not enter into it.
    EXPECT_EQ(db::Money::fromVariant(r.value(0, "PPN")), db::Money::fromInt(10));

    // The monthly USD templates select most of the view's columns, in another
    // order, through a "*": each field they print reads its own column.
    db.exec("UPDATE SalesInvoice SET Qty = 7");
    // The SQL is read from the shipped template itself, so the test fails if a template and the
    // view drift apart. Quantity, total, tax and amount due are 7, 100, 10 and 110, all different,
    // so a field that reads its neighbour's column shows up.
    for (const char* templ : {"InvBulananUSD.rpt", "InvBulananTotalUSD.rpt"}) {
        SCOPED_TRACE(templ);
        QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/report/") + QLatin1String(templ));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const db::Result p = db.query(QJsonDocument::fromJson(f.readAll())["source"]["sql"].toString());
        // Reading field values below needs the row, hence the ASSERT.
        ASSERT_EQ(p.size(), 1);
        const struct {
            const char* field;
            QString text;
        } fields[] = {{"NoFaktur", "F-1"},   {"Hari", "2026-01-31"}, {"Bulan", "2026-01"},
                      {"KD_Cust", "C00001"}, {"Perusahaan", "PT A"}, {"kd_wil", "03"},
                      {"NoSuratJln", "SJ1"}};
        for (const auto& x : fields)
            EXPECT_EQ(p.value(0, x.field).toString(), x.text) << x.field;
        // The full time of 23:30 must survive here, while Hari holds only the day.
        EXPECT_EQ(p.value(0, "TglFaktur").toDateTime(), day);
        EXPECT_DOUBLE_EQ(p.value(0, "Qty").toDouble(), 7);
        EXPECT_EQ(db::Money::fromVariant(p.value(0, "Total")), db::Money::fromInt(100));
        EXPECT_EQ(db::Money::fromVariant(p.value(0, "PPN")), db::Money::fromInt(10));
        EXPECT_EQ(db::Money::fromVariant(p.value(0, "TotalDue")), db::Money::fromInt(110));
    }

    // The daily view selects on the same invoice date, with the whole last day in.
    EXPECT_EQ(
        db.value("SELECT COUNT(*) FROM xvr_InvHarianUSD WHERE TglFaktur >= ? AND TglFaktur < ?",
                 {QDateTime(QDate(2026, 1, 31), QTime(0, 0)), QDateTime(QDate(2026, 2, 1), QTime(0, 0))})
            .toInt(),
        1);
}

// Of two lines on one order, P1 has 30 of 100 delivered and is listed with 70 left. P2 has 50 of
// 50 delivered and Status 1, and must not appear.
TEST(ReportViews, OutstandingOrderLinesShowWhatIsLeftToDeliver) {
    const QString missing =
        missingTables({"SOrderItem", "SOrder", "SOrganization", "SPartyDetail", "SProduct"});
    if (!missing.isEmpty()) GTEST_SKIP() << "waiting for " << missing.toStdString();
    TestDb t;
    auto& db = t.db();
    // The new PersonID links the organization to the party. The order names organization 0, so the
    // customer number C00001 expected at the end can be found only by way of these rows.
    const qint64 person = db.insertReturningId("INSERT INTO SPartyDetail (PartyID, Type, KD_Cust, "
                                               "Perusahaan, Kd_Wil) VALUES ('8', 2, 'C00001', 'PT A', '03')",
                                               {}, "PersonID");
    db.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (0, ?, 1)", {person});
    db.exec("INSERT INTO SOrder (OrderID, OrgID, OrderDate) VALUES ('SO/260105-001', 0, ?)",
            {QDateTime(QDate(2026, 1, 5), QTime(9, 0))});
    db.exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, CorespondingPoid) "
            "VALUES ('SO/260105-001', 'P1', 100, 30, 'PO-1')");
    db.exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, Status, CorespondingPoid) "
            "VALUES ('SO/260105-001', 'P2', 50, 50, 1, 'PO-1')");
    const db::Result r = db.query("SELECT ProductID, Outstanding, KD_Cust FROM xvr_POnotDeliver");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, "ProductID").toString(), "P1");
    EXPECT_DOUBLE_EQ(r.value(0, "Outstanding").toDouble(), 70);
    EXPECT_EQ(r.value(0, "KD_Cust").toString(), "C00001");
}

// SQLite keeps a view it already has: a database made before the monthly list's VAT
// was the tax invoices' (and before the D.O lines' own number was listed) gets the
// views again, and its list prints 12.34 + 1.24 = 13.58 as the tax invoice does.
TEST(ReportViews, ADatabaseMadeBeforeHasItsInvoiceViewsMadeAgain) {
    const QString missing =
        missingTables({"SalesInvoice", "SPartyDetail", "DeliverCancel", "SOrderDeliveryDetail"});
    if (!missing.isEmpty()) GTEST_SKIP() << "waiting for " << missing.toStdString();
    // Runs on SQLite whichever engine the other tests use, because the case is about views that
    // this engine keeps.
    const auto t = TestDb::onSQLite();
    auto& db = t->db();
    // Puts the older definitions in place of the current ones: a tax that is the plain difference
    // of the two amounts, and a daily view with nothing but the invoice number.
    db.execScript("DROP VIEW xvr_InvBulananUSD_Cust");
    db.execScript(
        "CREATE VIEW xvr_InvBulananUSD_Cust AS SELECT I.NoFaktur, I.TglFaktur, I.Total, I.TotalDue, "
        "I.TotalDue - I.Total AS PPN FROM SalesInvoice I");
    db.execScript("DROP VIEW xvr_InvHarianUSD");
    db.execScript("CREATE VIEW xvr_InvHarianUSD AS SELECT I.NoFaktur FROM SalesInvoice I");
    // The recorded version must go back before ensure() runs, as that is how the schema learns
    // that the views of this component are out of date.
    db.exec("UPDATE SchemaVersion SET Version = 2 WHERE Component = 'reports'");
    testsupport::fullSchema().ensure(db);
    // The plain difference is 13.5794 - 12.3449 = 1.2345, which is not the expected 1.24. Rounding
    // each amount first gives 13.58 - 12.34 = 1.24, so the check passes only with the new view.
    db.exec("INSERT INTO SalesInvoice (NoFaktur, CustID, Valuta, NoSuratJln, Total, TotalDue) "
            "VALUES ('F-1', 'C00001', '2', 'SJ1', 12.3449, 13.5794)");
    EXPECT_EQ(db::Money::fromVariant(db.value("SELECT PPN FROM xvr_InvBulananUSD_Cust")),
              *db::Money::parse(QStringLiteral("1.24")));
    // The daily view put in above has no LineNo, so finding the column proves that this view was
    // made again as well.
    EXPECT_GE(db.query("SELECT * FROM xvr_InvHarianUSD").column(QStringLiteral("LineNo")), 0);
}
