// The customer-PO picker and the PO status lists: what they list, and what the
// picker hands to the window that asked, code by code.
#include "AppTest.h"
#include "SalesFixture.h"
#include "WindowChecks.h"
#include "sales/FrmBrowsePO.h"
#include "sales/OrderPostings.h"
#include "sales/OrderQueries.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace salestest;

namespace {

const sales::PostingUser kUser{QStringLiteral("sales1"), kNow};

class PoLists : public testsupport::AppTest {
protected:
    PoLists() {
        seed(db());
        addCustomer(db(), "C0002", "CV Warna Sari", 2);
        // PO-OPEN: open; PO-DONE: delivered in full; PO-PART: one line delivered, one open;
        // PO-TWO: two orders of different days.
        order("SO/260110-001", "PO-OPEN", QDate(2026, 1, 10), kCust, {{kProdA, 10}});
        order("SO/260111-001", "PO-DONE", QDate(2026, 1, 11), "C0002", {{kProdA, 5}});
        order("SO/260112-001", "PO-PART", QDate(2026, 1, 12), kCust, {{kProdA, 5}, {kProdB, 7}});
        order("SO/260113-001", "PO-TWO", QDate(2026, 1, 13), kCust, {{kProdA, 1}});
        order("SO/260114-001", "PO-TWO", QDate(2026, 1, 14), kCust, {{kProdC, 1}});
        db().exec("UPDATE SOrderItem SET Status = 1, Ndeliver = Quantity WHERE CorespondingPoid = 'PO-DONE' "
                  "OR (CorespondingPoid = 'PO-PART' AND ProductID = ?)",
                  {kProdA});
        addDeliveryLine(db(), "00000001", "PO-DONE", kProdA, 5);
        addDeliveryLine(db(), "00000002", "PO-PART", kProdA, 3);
        addDeliveryLine(db(), "00000003", "PO-PART", kProdA, 2);
        db().exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000003')");
    }

    void order(const QString& id, const QString& po, const QDate& day, const QString& cust,
               std::vector<std::pair<QString, double>> lines) {
        sales::HeaderInput h;
        h.orderId = id;
        h.po = po;
        h.kdCust = cust;
        h.orderDate = QDateTime(day, QTime(0, 0));
        sales::saveOrderHeader(db(), h, {QStringLiteral("sales1"), QDateTime(day, QTime(9, 0))});
        for (const auto& [product, qty] : lines) {
            sales::LineInput l;
            l.orderId = id;
            l.po = po;
            l.productId = product;
            l.quantity = qty;
            l.estDeliveryDate = day.addDays(7);
            sales::addOrderLine(db(), l);
        }
    }

    static QStringList column(const db::Result& r, int c = 0) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, c).toString();
        return out;
    }
};

TEST_F(PoLists, PickerLists) {
    using L = sales::PoList;
    struct Case {
        L list;
        QString text;
        QDate day;
        QStringList pos;
    };
    const Case cases[] = {
        // Open POs only, newest order first; a PO of two orders is listed twice.
        {L::Domestic, {}, {}, {"PO-TWO", "PO-TWO", "PO-PART", "PO-OPEN"}},
        // The searches find delivered POs too.
        {L::ByPo, "DONE", {}, {"PO-DONE"}},
        {L::ByPo, "%", {}, {}},
        {L::ByPo, "", {}, {"PO-TWO", "PO-TWO", "PO-PART", "PO-DONE", "PO-OPEN"}},
        {L::ByCompany, "warna", {}, {"PO-DONE"}},
        {L::ByDate, {}, QDate(2026, 1, 12), {"PO-PART"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column(sales::poPickList(db(), c.list, c.text, c.day)), c.pos) << c.text.toStdString();
    const auto r = sales::poPickList(db(), L::Domestic);
    EXPECT_EQ(r.columnCount(), 5);
    EXPECT_EQ(r.value(2, "Perusahaan").toString(), "PT Benang Jaya");
}

TEST_F(PoLists, StatusLists) {
    using S = sales::StatusList;
    EXPECT_EQ(column(sales::poStatusList(db(), true, S::Opening)),
              (QStringList{"PO-TWO", "PO-TWO", "PO-PART", "PO-OPEN"}));
    // Delivered: once per D.O, a cancelled D.O included in the opening list ...
    QStringList dos = column(sales::poStatusList(db(), false, S::Opening), 4);
    dos.sort();
    EXPECT_EQ(dos, (QStringList{"00000001", "00000002", "00000003"}));
    // ... but not in a search, which lists each D.O line.
    const auto found = sales::poStatusList(db(), false, S::ByPo, "PO-");
    EXPECT_EQ(column(found, 3), (QStringList{"00000002", "00000001"}));
    EXPECT_EQ(found.columnCount(), 9);
    EXPECT_EQ(column(sales::poStatusList(db(), false, S::ByCompany, "Benang")), QStringList{"PO-PART"});
    // The outstanding list shows the delivered quantity beside the ordered one.
    const auto out = sales::outstandingPoList(db(), sales::OutstandingList::ByPo, "PART");
    EXPECT_EQ(out.size(), 2);
    EXPECT_EQ(column(sales::outstandingPoList(db(), sales::OutstandingList::Opening)).size(), 4);
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('02', 'Bandung'), ('01', 'Jakarta')");
    EXPECT_EQ(sales::areaList(db()), (QStringList{"All AREA", "01Jakarta", "02Bandung"}));
}

// A window that asks for a PO: it records each box as it is written, with its flag at that moment.
class Receiver : public platform::Form {
public:
    Receiver() {
        auto* l = new QVBoxLayout(this);
        for (const char* name : {"TxtPO", "TxtDelivery", "TxtPoId", "TxtKd_Cust_Priroritas", "TxtDesc"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            l->addWidget(e);
            connect(e, &QLineEdit::textChanged, this, [this, name](const QString& t) {
                log << QStringLiteral("%1=%2 flag=%3")
                           .arg(QLatin1String(name), t, property("BrowsePO").toString());
            });
        }
        setProperty("BrowsePO", false);
    }
    QStringList log;
};

TEST_F(PoLists, PickerHandsTheChoiceToTheAsker) {
    struct Case {
        int code;
        QStringList log;
    };
    const Case cases[] = {
        {1, {"TxtPO=PO-TWO flag=true"}},
        {2, {"TxtDelivery=PO-TWO flag=true"}},
        {3,
         {"TxtPoId=PO-TWO flag=false", "TxtKd_Cust_Priroritas=1-C0001 flag=false",
          "TxtDesc=PT Benang Jaya flag=false"}},
        {5, {"TxtPO=PO-TWO flag=true"}},
        {6, {"TxtDelivery=PO-TWO flag=true"}},
        {8, {"TxtDelivery=PO-TWO flag=true"}},
        {7, {}},
    };
    for (const auto& c : cases) {
        Receiver asker;
        auto* picker = windows().form<sales::FrmBrowsePO>("FrmBrowsePO");
        picker->presetVariable("FormRequest", c.code);
        picker->setAsker(&asker);
        picker->ensureLoaded();
        pickRow(picker, "DataGrid1", 0);
        click(picker, "CmdOk");
        EXPECT_EQ(asker.log, c.log) << "request " << c.code;
    }
}

TEST_F(PoLists, PickerEdgeCases) {
    // Export list on opening; a search lists domestic POs and hands them to the export window.
    db().exec("INSERT INTO SOrderEXP (OrderID, OrderDate, OrgID) VALUES ('EXP/260115-001', ?, 7)", {kNow});
    db().exec(
        "INSERT INTO SOrganizationEXP (OrgID, PersonID) VALUES (7, (SELECT PersonID FROM SPartyDetail WHERE "
        "KD_Cust = 'C0002'))");
    db().exec("INSERT INTO SOrderItemEXP (OrderID, CorespondingPoid) VALUES ('EXP/260115-001', 'EXPO-1')");
    {
        Receiver asker;
        auto* picker = windows().form<sales::FrmBrowsePO>("FrmBrowsePO");
        picker->presetVariable("FormRequest", 9);
        picker->setAsker(&asker);
        picker->ensureLoaded();
        auto* grid = control<QAbstractItemView>(picker, "DataGrid1");
        EXPECT_EQ(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "EXPO-1");
        type(picker, "Text1", "OPEN");
        pressKey(picker, "Text1", Qt::Key_Return);
        pickRow(picker, "DataGrid1", 0);
        click(picker, "CmdOk");
        EXPECT_EQ(asker.log, QStringList{"TxtPO=PO-OPEN flag=true"});
    }
    // From the main window: the order window opens first and shows the first order of the PO.
    {
        windows().showModeless(QStringLiteral("FrmMain"));
        auto* picker = windows().form("FrmBrowsePO");
        picker->presetVariable("FormRequest", 4);
        windows().onShow("FrmBrowsePO", [](platform::Form& p) {
            pickRow(&p, "DataGrid1", 0);
            click(&p, "CmdOk");
        });
        windows().showModal(picker);
        auto* order = windows().existing("FrmSOrderItem");
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(text(order, "TxtPO"), "PO-TWO");
        EXPECT_EQ(text(order, "TxtOrderID"), "SO/260113-001");
        EXPECT_FALSE(order->property("BrowsePO").toBool());
        order->unloadForm();
    }
    // OK without a pick: the notice, then an empty PO for the asker.
    {
        Receiver asker;
        asker.findChild<QLineEdit*>("TxtPO")->setText("OLD");
        asker.log.clear();
        auto* picker = windows().form<sales::FrmBrowsePO>("FrmBrowsePO");
        picker->presetVariable("FormRequest", 1);
        picker->setAsker(&asker);
        picker->ensureLoaded();
        click(picker, "CmdOk");
        EXPECT_EQ(messages(), QStringList{"No Code Selected..!"});
        EXPECT_EQ(asker.log, QStringList{"TxtPO= flag=true"});
    }
}

// Browse PO opens with every column in sight beside its vertical scroll bar:
// paging down a list of long POs and long company names never scrolls it
// sideways nor cuts its first column. Narrowed as far as it goes, its bar spans
// the grid; the date stands beside its caption.
TEST_F(PoLists, BrowsePoKeepsItsColumnsInSightThroughTheList) {
    addCustomer(db(), "C0009", "PT LESTARI GEMILANG BERSAMA TEXTILE INDONESIA");
    for (int i = 1; i <= 40; ++i)
        order(QStringLiteral("SO/260105-%1").arg(i, 3, 10, QLatin1Char('0')),
              QStringLiteral("C0009/2601/%1-LONG").arg(i, 4, 10, QLatin1Char('0')), QDate(2026, 1, 5),
              "C0009", {{kProdA, 1}});
    auto* picker = windows().form<sales::FrmBrowsePO>("FrmBrowsePO");
    picker->presetVariable("FormRequest", 1);
    picker->ensureLoaded();
    showOnScreen(picker);
    auto* grid = control<QTableView>(picker, "DataGrid1");
    ASSERT_GE(grid->model()->rowCount(), 40);
    ASSERT_TRUE(grid->verticalScrollBar()->isVisible()) << "more POs than the grid shows";
    const testsupport::WindowShape opened = testsupport::shapeOf(*picker);
    const QString first = grid->model()->headerData(0, Qt::Horizontal).toString();

    grid->setFocus();
    pickRow(picker, "DataGrid1", 0);
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Right,
                        Qt::Key_Right, Qt::Key_PageUp}) {
        QTest::keyClick(grid, key);
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
            << "the columns need more than " << grid->width();
        EXPECT_EQ(grid->horizontalScrollBar()->value(), 0);
        EXPECT_EQ(grid->columnViewportPosition(0), 0) << "the first column starts where the grid does";
        EXPECT_GE(grid->columnWidth(0), grid->fontMetrics().horizontalAdvance(first));
    }
    const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("paging down"), opened, *picker);
    EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();

    QLabel* date = nullptr;
    for (QLabel* l : picker->findChildren<QLabel*>())
        if (l->text() == QLatin1String("Date")) date = l;
    ASSERT_NE(date, nullptr);
    auto* box = control(picker, "DTPicker1");
    EXPECT_LE(box->x() - (date->x() + date->sizeHint().width()), 12) << "\"Date\" and its box";

    picker->resize(picker->minimumSize());
    QCoreApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QRect track(bar->mapTo(grid, QPoint(0, 0)), bar->size());
    const QRect cells(grid->viewport()->mapTo(grid, QPoint(0, 0)), grid->viewport()->size());
    EXPECT_LE(track.left(), cells.left());
    EXPECT_GE(track.right(), cells.right());
    picker->forceUnload();
}

} // namespace
