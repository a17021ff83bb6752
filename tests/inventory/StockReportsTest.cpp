// The failed-product list and the prints of both report windows: which
// template, which selection, and the whole last day of the period.
#include "inventory/StockReports.h"
#include "AppTest.h"
#include "WindowChecks.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

using namespace testsupport;
using namespace inventory;

namespace {

// Seeds six rejects and checks them on two paths: straight through failedProducts and
// failedProductFormula, and through the windows that use them. Each test gets the rows from the
// constructor, so the ids it expects follow from those dates, reasons and products. The window
// tests fill in the fields, click a button and then read either the grid or the print requests
// collected in reports(). The print requests are compared as plain text, template path and
// selection formula, so no report is rendered here.
class FailedProducts : public AppTest {
protected:
    FailedProducts() {
        db().exec("INSERT INTO SReason (ReasonID, Description) VALUES ('R1', 'Belang')");
        db().exec("INSERT INTO SProduct (ProductID, Type, Name, ConID, Color) VALUES "
                  "('P0000001', 1, 'Thread A', '12', 'RED'), ('P0000002', 1, 'Thread B', '07', 'BLU')");
        // Dyeing and inspection rejects, the last one late on the last day; then
        // one before the period, one with an unknown reason, one of no product.
        reject(QDateTime(QDate(2014, 3, 1), QTime(0, 0)), "AR00001", "P0000001", "R1", "A00001");
        // This reject is dated after AR00001 but is listed before it, because its product P0000002
        // has ConID '07' and P0000001 has '12'. It shows that the list is not in date order.
        reject(QDateTime(QDate(2014, 3, 10), QTime(0, 0)), "CR00001", "P0000002", "R1", "C00002");
        // At 23:15 on the last day this row drops out as soon as the period ends at midnight at
        // the start of March 31st.
        reject(QDateTime(QDate(2014, 3, 31), QTime(23, 15)), "CR00002", "P0000001", "R1", "C00003");
        reject(QDateTime(QDate(2014, 2, 28), QTime(12, 0)), "CR00003", "P0000001", "R1", "C00004");
        reject(QDateTime(QDate(2014, 3, 11), QTime(0, 0)), "CR00004", "P0000001", "R9", "C00005");
        reject(QDateTime(QDate(2014, 3, 12), QTime(0, 0)), "CR00005", "INV001", "R1", "");
    }
    // The bound values follow the column list, not the parameter order: reason comes before
    // product, and id goes into ForProductID, the column whose first two letters tell the
    // divisions apart.
    void reject(const QDateTime& when, const QString& id, const QString& product, const QString& reason,
                const QString& we) {
        db().exec("INSERT INTO SInventoryItemVariance (PhysicalInventoryDate, ReasonID, ProductID, Quantity, "
                  "Comment, ForProductID, FromWE) VALUES (?, ?, ?, 3, 'c', ?, ?)",
                  {when, reason, product, id, we});
    }
    // Reduces a result to its reject ids, in row order, so that one comparison checks both the
    // filter and the sorting. It relies on ForProductID being column 7; a column added before it
    // shifts every expected list.
    static QStringList ids(const db::Result& r) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 7).toString();
        return out;
    }
};

TEST_F(FailedProducts, ThePeriodTakesItsWholeLastDayAndTheDivisionItsPrefix) {
    const QDate from(2014, 3, 1), to(2014, 3, 31);
    // Ordered by ConID, Color, work effort; joins drop the unknown reason and the item that is no product.
    EXPECT_EQ(ids(failedProducts(db(), from, to, {})), QStringList({"CR00001", "AR00001", "CR00002"}));
    EXPECT_EQ(ids(failedProducts(db(), from, to, rejectPrefix("Inspeksi"))),
              QStringList({"CR00001", "CR00002"}));
    EXPECT_EQ(ids(failedProducts(db(), from, to, rejectPrefix("Dyeing"))), QStringList({"AR00001"}));
    // A period whose first and last day are the same covers that one day: AR00001, dated midnight
    // of March 1st, is in it.
    EXPECT_EQ(ids(failedProducts(db(), from, from, rejectPrefix("ALL"))), QStringList({"AR00001"}));
    EXPECT_EQ(failedProductFormula(from, to, "CR"),
              "{SInventoryItemVariance.PhysicalInventoryDate} in Date(2014,03,01) to Date(2014,03,31) and "
              "{SInventoryItemVariance.ForProductID} Like 'CR%'");
    EXPECT_EQ(failedProductFormula(from, to, {}),
              "{SInventoryItemVariance.PhysicalInventoryDate} in Date(2014,03,01) to Date(2014,03,31)");
}

TEST_F(FailedProducts, WindowListsWithoutTheCommentAndPrintsListThenRecap) {
    auto* w = open("FrmSProductFailed");
    EXPECT_EQ(text(w, "CBOdiv"), "ALL");
    control<QDateTimeEdit>(w, "DTPicker1")->setDate(QDate(2014, 3, 1));
    control<QDateTimeEdit>(w, "DTPicker2")->setDate(QDate(2014, 3, 31));
    // The division has to be chosen before OK, since that click fills the grid. "Inspeksi" stands
    // for prefix CR, so AR00001 drops out and two of the three valid rejects remain.
    type(w, "CBOdiv", "Inspeksi");
    click(w, "CmdOK");
    auto* grid = control<QTableView>(w, "DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->model()->index(1, 7).data().toString(), "CR00002");
    // The comment column is hidden in the view but stays in the model, which is why the id is
    // still read from column 7 above.
    EXPECT_TRUE(grid->isColumnHidden(6));
    click(w, "CmdPrint");
    // An ASSERT, because the next lines index both requests and would read past the end if one
    // were not made.
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\ProductFailed.rpt");
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\RekapProductFailed.rpt");
    for (const auto& r : reports().requests)
        EXPECT_EQ(r.selectionFormula, failedProductFormula(QDate(2014, 3, 1), QDate(2014, 3, 31), "CR"));
}

// The list's rows come with OK: the window opens as wide as its columns will
// need, OK lists them in sight without moving anything, and in a window made
// as narrow as it goes the list scrolls with a bar across its whole width.
TEST_F(FailedProducts, TheListOpensWithItsColumnsInSightAndItsScrollBarSpansIt) {
    // A long product name widens its column, so the test does not pass merely because the seeded
    // names are short.
    db().exec("UPDATE SProduct SET Name = 'Rejected Product From INSPECTION'");
    auto* w = open("FrmSProductFailed");
    showOnScreen(w);
    control<QDateTimeEdit>(w, "DTPicker1")->setDate(QDate(2014, 3, 1));
    control<QDateTimeEdit>(w, "DTPicker2")->setDate(QDate(2014, 3, 31));
    // Taken after the dates are set and before OK, so that a difference found later comes from the
    // click alone.
    const WindowShape opened = shapeOf(*w);
    click(w, "CmdOK");
    QCoreApplication::processEvents();
    EXPECT_EQ(shapeChangedBy(QStringLiteral("OK"), opened, *w).join('\n').toStdString(), "");
    auto* grid = control<QTableView>(w, "DataGrid1");
    // No division was typed, so the window's initial "ALL" lists both AR and CR rejects: three
    // rows.
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "every column in sight";
    EXPECT_EQ(textFaults(*w).join('\n').toStdString(), "");

    w->resize(w->minimumSize());
    QCoreApplication::processEvents();
    QScrollBar* bar = grid->horizontalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    // The bar is mapped into the grid's coordinates because the viewport's geometry is already
    // given in them; otherwise the edges could not be compared. One pixel of difference is allowed
    // at either end.
    const QRect track(bar->mapTo(grid, QPoint(0, 0)), bar->size());
    const QRect rows = grid->viewport()->geometry();
    EXPECT_LE(track.left(), rows.left() + 1);
    EXPECT_GE(track.right(), rows.right() - 1)
        << "the scroll bar is " << bar->width() << " px of " << rows.width();
}

TEST_F(FailedProducts, StockTakingButtonsPrintTheirTemplates) {
    struct Case {
        const char* button;
        const char* templ;
        const char* formula;
    };
    // The two fields get different values, 12 and 99, so a button that reads the wrong one shows
    // up in its formula.
    auto* w = open("FrmStockOpname");
    type(w, "TxtStock", "12");
    type(w, "TxtStockSP", "99");
    const Case cases[] = {
        {"Cmd_Vur", "\\report\\StockOpnameVUR.rpt", "{SProduct.ConID}='12'"},
        {"CmdStockConID", "\\report\\StockOpname.rpt", "{SProduct.ConID}='12'"},
        {"Cmd_RekapSTD", "\\report\\RekapStockOpnameVUR.rpt", ""},
        {"CmdStock", "\\report\\StockOpname.rpt", ""},
        {"Cmd_stoksmr", "\\report\\StockOpname_smr.rpt", "{SProduct.ConID}='12'"},
        {"Cmd_RekapSMG", "\\report\\RekapStockOpnameVUR_smr.rpt", ""},
        {"Cmd_Vur2", "\\report\\StkOpnameSPCKBN.rpt", "{SProduct.ConID}='99'"},
        {"CmdStockConIDSP", "\\report\\StockOpnameSPColor.rpt", "{SProduct.ConID}= '99'"},
        {"CmdStockSP", "\\report\\StockOpnameSPColor.rpt", ""},
        {"Cmd_RekapSpc", "\\report\\RkStkOpnSPCKBN.rpt", ""},
    };
    for (const Case& c : cases) {
        // Emptied before each click, so that a size of one proves this button made exactly one
        // request.
        reports().requests.clear();
        click(w, c.button);
        ASSERT_EQ(reports().requests.size(), 1u) << c.button;
        EXPECT_EQ(reports().requests[0].templatePath, c.templ) << c.button;
        // Compared character for character: the blank after the equals sign in the formula of
        // CmdStockConIDSP counts.
        EXPECT_EQ(reports().requests[0].selectionFormula, c.formula) << c.button;
        EXPECT_EQ(reports().requests[0].destination, report::Destination::Preview);
    }
    // An emptied field still gives a selection on an empty ConID; it does not turn into the
    // unfiltered print that CmdStock makes.
    type(w, "TxtStock", "");
    reports().requests.clear();
    click(w, "CmdStockConID");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{SProduct.ConID}=''");
}

} // namespace
