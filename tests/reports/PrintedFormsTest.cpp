// The program's own forms as their readers read them: an empty field leaves no
// gap and lends its label to no other value, counts are whole numbers, and every
// figure stands beside its label or under its heading.
#include "ReportFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const QString kSource = QStringLiteral(RUROZI_SOURCE_DIR);

class PrintedFormsTest : public reportstest::ReportTest {
protected:
    void copyTemplate(const char* name) {
        QFile f(kSource + QStringLiteral("/report/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        writeFile(QStringLiteral("report/") + QLatin1String(name), f.readAll());
    }
    // The PDF's lines, blanks squeezed.
    QStringList render(const char* name, const QString& formula) {
        copyTemplate(name);
        const QString pdf = QLatin1String(name) + QStringLiteral(".pdf");
        EXPECT_TRUE(
            engine().runReport(pdfRequest(QStringLiteral("report/") + QLatin1String(name), formula, pdf)))
            << engine().lastError().toStdString();
        return linesOf(pdfText(pdfPath(pdf))).split(QLatin1Char('\n'));
    }
    static int lineWith(const QStringList& lines, const QString& text, int from = 0) {
        for (int i = from; i < lines.size(); ++i)
            if (lines[i].contains(text)) return i;
        return -1;
    }
};

// The purchase order goes to the supplier: a supplier without a fax or a second
// address line gets no "Fax" label (which its code used to stand after) and no
// blank line between street and city or before its telephone.
TEST_F(PrintedFormsTest, APurchaseOrderShowsOnlyTheSuppliersDetailsItHas) {
    db().exec("INSERT INTO SUPP (KD_SUPP, COMPANY, ALAMAT1, ALAMAT2, Kota, PHONE1, FAX) VALUES "
              "('S00005', 'PT Benang Jaya', 'Jl. Soekarno Hatta 12', '', 'Bandung', '022-5883685', ''), "
              "('S00006', 'CV Warna', 'Jl. Asia Afrika 3', 'Blok B', 'Jakarta', '', '021-555')");
    db().exec("INSERT INTO INVENT (KD_BARANG, NM_BARANG, SATUAN) VALUES ('B0001', 'Dye red', 'KG')");
    for (const char* po : {"013-000001", "013-000002"}) {
        db().exec(
            "INSERT INTO Purchase (OrderID, SuppID, OrderDate, Kurs, PayInDays) VALUES (?, ?, ?, '2', 30)",
            {QLatin1String(po), QLatin1String(po[9] == '1' ? "S00005" : "S00006"), QDate(2013, 12, 2)});
        db().exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Quantity, Unitprice, Discount, PPN) "
                  "VALUES (?, 'B0001', 4, '12.5', 0, 1)",
                  {QLatin1String(po)});
    }
    const QStringList lines = render("FormPurchaseOrder.rpt", {});
    const QString text = lines.join(QLatin1Char('\n'));
    // The first order: telephone alone, street then city.
    const int street = lineWith(lines, QStringLiteral("Jl. Soekarno Hatta 12"));
    ASSERT_GE(street, 0) << text.toStdString();
    EXPECT_TRUE(lines[street + 1].contains(QStringLiteral("Bandung"))) << text.toStdString();
    const int tel = street + 2;
    ASSERT_TRUE(lines[tel].contains(QStringLiteral("Tel 022-5883685"))) << text.toStdString();
    EXPECT_FALSE(lines[tel].contains(QStringLiteral("Fax"))) << lines[tel].toStdString();
    EXPECT_FALSE(lines[tel].contains(QStringLiteral("S00005"))) << lines[tel].toStdString();
    EXPECT_GE(lineWith(lines, QStringLiteral("Supplier code S00005")), 0) << text.toStdString();
    // The second: three address lines, the fax alone.
    const int street2 = lineWith(lines, QStringLiteral("Jl. Asia Afrika 3"));
    ASSERT_GE(street2, 0) << text.toStdString();
    EXPECT_TRUE(lines[street2 + 1].contains(QStringLiteral("Blok B"))) << text.toStdString();
    EXPECT_TRUE(lines[street2 + 2].contains(QStringLiteral("Jakarta"))) << text.toStdString();
    const int fax = street2 + 3;
    ASSERT_TRUE(lines[fax].contains(QStringLiteral("Fax 021-555"))) << text.toStdString();
    EXPECT_FALSE(lines[fax].contains(QStringLiteral("Tel"))) << lines[fax].toStdString();
}

// Boxes are counted whole, a part box as one, on the export ready list and the
// packing list, each line and each total.
TEST_F(PrintedFormsTest, ExportListsCountWholeBoxes) {
    db().exec("INSERT INTO SProduct (ProductID, Name, Color, QtyPerBoxB) VALUES ('P1', 'Polyester 40/2', "
              "'RED', 24)");
    const std::vector<std::pair<int, const char*>> rows = {{48, "LOT-A"}, {10, "LOT-B"}, {264, "LOT-C"}};
    for (const auto& [cones, lot] : rows) {
        db().exec("INSERT INTO SOrderItemEXPReady (CorespondingPoid, Perusahaan, ProductID, KdLBL, Quantity, "
                  "kg, PO) "
                  "VALUES ('EXP-PO-1', 'Global Threads', 'P1', ?, ?, 1.5, 'PL-1')",
                  {QLatin1String(lot), cones});
        db().exec(
            "INSERT INTO SOrderDeliveryDetailEXP (PackPO, CorespondingPoid, ProductID, KdLBL, Jumlah, kg) "
            "VALUES ('PL-1', 'EXP-PO-1', 'P1', ?, ?, 1500)",
            {QLatin1String(lot), cones});
    }
    for (const char* name : {"PackingListExpReady.rpt", "PackingListExp.rpt"}) {
        SCOPED_TRACE(name);
        const QStringList lines =
            render(name, QLatin1String(name) == QLatin1String("PackingListExp.rpt")
                             ? QStringLiteral("{SOrderDeliveryDetailEXP.PackPO} = 'PL-1'")
                             : QString());
        const QString text = lines.join(QLatin1Char('\n'));
        // cones, then boxes, then kilograms
        for (const char* expected : {"LOT-A 48 2 1.50", "LOT-B 10 1 1.50", "LOT-C 264 11 1.50"})
            EXPECT_GE(lineWith(lines, QLatin1String(expected)), 0) << expected << "\n" << text.toStdString();
        EXPECT_GE(lineWith(lines, QStringLiteral("322 14 4.50")), 0) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b(2|1|11|14)\\.00\\b"))))
            << text.toStdString();
    }
}

// The D.O return list counts its D.O beside the words that say so, under the D.O
// numbers, and sums the lines under their heading.
TEST_F(PrintedFormsTest, TheReturnListCountsItsDeliveryOrdersBesideTheirLabel) {
    for (const char* d : {"DO000001", "DO000002"}) {
        db().exec("INSERT INTO SOrderDeliveryBack (DeliverableID, ShipDate) VALUES (?, ?)",
                  {QLatin1String(d), QDate(2013, 12, 3)});
        db().exec("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) VALUES (?, "
                  "'PO-1', ?)",
                  {QLatin1String(d), QDateTime(QDate(2013, 12, 2), QTime(8, 0))});
        for (int line = 0; line < 2; ++line)
            db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, "
                      "ProductID, Quantity) "
                      "VALUES (?, 'PO-1', 'C0001', 'P1', 50)",
                      {QLatin1String(d)});
    }
    const QStringList lines = render("SuratJalanBack.rpt", {});
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_GE(lineWith(lines, QStringLiteral("2 D.O kembali tanggal 03/12/2013 4 200")), 0)
        << text.toStdString();
    EXPECT_GE(lineWith(lines, QStringLiteral("2 D.O kembali seluruhnya 4 200")), 0) << text.toStdString();
}

// A winding stage that was passed over leaves a report row with "0" for its parent
// and product: the division's lists show the lot's own parent and product.
TEST_F(PrintedFormsTest, APassedOverStageShowsItsLot) {
    db().exec("INSERT INTO SProduct (ProductID, ConID, Color) VALUES ('P1', '40/2', 'RED')");
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, CorespondingPoid) VALUES "
              "('W00006', NULL, 'PO-6'), ('B00006', 'W00006', 'PO-6')");
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00006', 'P1')");
    db().exec("INSERT INTO WEForReportDiv (WorkEffortID, TglMasuk, PartOfWorkEffort, ProductID, Comm) "
              "VALUES ('B00006', ?, '0', '0', 'WE Blank/Loncatan')",
              {QDateTime(QDate(2013, 2, 22), QTime(0, 0))});
    const QStringList lines = render("Transaksi_WD.rpt", {});
    const QString text = lines.join(QLatin1Char('\n'));
    EXPECT_GE(lineWith(lines, QStringLiteral("B00006 W00006 PO-6 P1 40/2 RED")), 0) << text.toStdString();
}

} // namespace
