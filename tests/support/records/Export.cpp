// The records the windows of this part of the program are opened on.
#include "Records.h"

#include <QAbstractItemView>

namespace testsupport {

// Pairs each export window with the steps that bring its widest record on screen. One window needs
// a single value typed; the other two carry their own steps, since one takes a buyer and a PO and
// the other a line handed over before it opens and then a double-click. Those steps return false
// when the database holds no fitting record.
Records exportRecords() {
    return {{
                {"FrmSOrderItem_Exp", "the export order of the buyer with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     // Buyer and PO are read from one row, so the order typed belongs to the buyer
                     // typed. Names of equal length fall to the lowest OrderID, which keeps the
                     // choice the same from run to run.
                     const db::Result r = db.query(QStringLiteral(
                         "SELECT s.KD_Cust, o.PO FROM SOrderEXP o "
                         "JOIN SOrganizationEXP g ON g.OrgID = o.OrgID "
                         "JOIN SPartyDetail s ON s.PersonID = g.PersonID "
                         "WHERE o.PO IS NOT NULL ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderID LIMIT 1"));
                     if (r.size() == 0) return false;
                     // The buyer comes from the opener; the clerk brings up the order by its PO.
                     typeInto(f, "TxtSupplier", r.at(0, 0).toString());
                     typeInto(f, "TxtPO", r.at(0, 1).toString(), true);
                     return true;
                 }},
                {"FrmSOrderItemDetailsEXP", "the product with the longest name",
                 typeFirstValue("TxtProductID",
                                QStringLiteral("SELECT ProductID FROM SProduct WHERE LENGTH(ProductID) >= 8 "
                                               "ORDER BY LENGTH(Name) DESC, ProductID LIMIT 1"))},
                {"FrmShippEXPReady", "the open export line of the longest PO, a receipt chosen",
                 [](platform::Form& f, db::Database& db) {
                     // As the shipping list opens it on a line; the clerk then
                     // double-clicks the first free receipt of its product.
                     const QString line = firstValue(
                         db, QStringLiteral(
                                 "SELECT i.OrderItemSeqID FROM SOrderItemEXP i WHERE i.Status = 0 "
                                 "AND EXISTS (SELECT 1 FROM WEForReportDiv w WHERE w.ProductID = "
                                 "i.ProductID AND w.Flag = 0 AND w.WorkEffortID LIKE 'D%') "
                                 "ORDER BY LENGTH(i.CorespondingPoid) DESC, i.OrderItemSeqID LIMIT 1"));
                     if (line.isEmpty()) return false;
                     // Set before activate(), so the line is already on the form when it runs.
                     f.setProperty("StrOrderSeqIDTmp", line);
                     f.activate();
                     auto* receipts = f.findChild<QAbstractItemView*>(QStringLiteral("DataGrid1"));
                     // Without a row there is no receipt to choose, and index(0, 0) would be
                     // invalid.
                     if (!receipts || !receipts->model() || receipts->model()->rowCount() == 0) return false;
                     receipts->setCurrentIndex(receipts->model()->index(0, 0));
                     // The signal is emitted directly, with no mouse event, so it carries the
                     // current index set just before: the first row.
                     emit receipts->doubleClicked(receipts->currentIndex());
                     return true;
                 }},
            },
            {}};
}

} // namespace testsupport
