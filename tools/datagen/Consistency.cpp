/*
 * Audits a filled database: it recomputes stored totals and states from the rows they summarise
 * and reports where the two disagree. Most of the rules are data, held in two tables of SQL;
 * checkConsistency runs first the stored-figure rules, then the queries that list offending rows,
 * and last the invoice check, which needs money arithmetic in C++. Each check hands its count and
 * a few sample rows to add, which keeps a rule only when something broke it, so an empty result
 * means that every rule held. The statements here are SELECTs, and describe turns the findings
 * into text.
 */
#include "Consistency.h"

#include "delivery/DeliveryOrders.h"
#include "util/Numbers.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <functional>

namespace datagen {

namespace {

// Caps the example rows kept per rule, not the count: a rule broken by 300 rows still reports 300,
// with five of them shown.
constexpr int kSamples = 5;

// A rule whose query lists the rows that break it: the first column names the
// row, the others give the figures. A query that compares quantities does so
// on `rounded`, a difference of them at their scale, in place of %1.
struct RowsRule {
    const char* rule;
    const char* sql;
    // Left null when the rule compares no quantities, and the SQL then runs exactly as written.
    // Otherwise the SQL must contain %1, which becomes this expression after the database has
    // wrapped it in its own rounding. Without rounding, sums of fractions could break a rule by a
    // residue: in binary floating point 0.1 + 0.2 - 0.3 is slightly above zero.
    const char* rounded = nullptr;
};

// A rule over a stored figure and what its rows make of it: the query gives
// the row's name, the stored figure and the expected one; they must agree.
struct FigureRule {
    // Shown in the report and listed by consistencyRules, so the wording doubles as the rule's
    // identity.
    const char* rule;
    // The column order is fixed, because checkConsistency reads columns 0, 1 and 2 by position.
    // The query returns the rows that agree as well; the comparison happens in C++.
    const char* sql;
};

// The open quantity of an order line as the order postings book it.
#define OPEN_QTY(alias)                                                                                      \
    "CASE WHEN COALESCE(" alias ".Quantity, 0) > COALESCE(" alias ".Ndeliver, 0) THEN COALESCE(" alias       \
    ".Quantity, 0) - COALESCE(" alias ".Ndeliver, 0) ELSE 0 END"

// Sums per key, joined to the rows they stand for (grouped first, so a year of
// lines is read once, not once per product).
#define SUM_BY(key, expr, from)                                                                              \
    "LEFT JOIN (SELECT " key " AS k, SUM(" expr ") AS s FROM " from " GROUP BY " key ")"

// The joins are LEFT joins and the sums are coalesced to 0, so a product without any receipts is
// still checked and must store 0. In the Ndeliver rules the delivered total is joined to each
// order line of the same PO and product, hence SUM on the stored side and MAX on the joined one.
// With two lines that store 60 and 40 and D.O lines totalling 100, the join repeats 100 twice; MAX
// gives 100 and agrees, where SUM would give 200.
const FigureRule kFigures[] = {
    // A reject product (Type 4) is made by the reject posting holding the quantity rejected;
    // no opening stock, receipt or D.O makes that figure, so the rule leaves it out.
    {"SProduct.Quantity = StokAwal + Masuk - Keluar + the signed adjustments (but a reject product's)",
     "SELECT p.ProductID, COALESCE(p.Quantity, 0), COALESCE(p.StokAwal, 0) + COALESCE(p.Masuk, 0) - "
     "COALESCE(p.Keluar, 0) + COALESCE(a.s, 0) FROM SProduct p " SUM_BY(
         "ProductID", "Quantity * Direction", "SProductAdjust") " a ON a.k = p.ProductID WHERE "
                                                                "COALESCE(p.Type, 1) <> 4"},
    {"SProduct.Masuk = the warehouse receipts of the product",
     "SELECT p.ProductID, COALESCE(p.Masuk, 0), COALESCE(w.s, 0) FROM SProduct p " SUM_BY(
         "ProductID", "Qty", "WEforWIPdiv") " w ON w.k = p.ProductID"},
    {"SProduct.Keluar = the main site's D.O lines and the export packing lines of the product",
     "SELECT p.ProductID, COALESCE(p.Keluar, 0), COALESCE(d.s, 0) + COALESCE(x.s, 0) FROM SProduct "
     "p " SUM_BY(
         "l.ProductID", "l.Quantity",
         "SOrderDeliveryDetail l JOIN SOrderDeliverable h ON h.DeliverableID = l.DeliverableID WHERE "
         "l.DeliverableID NOT LIKE 'S%' AND COALESCE(h.StokSmr, 0) <> 1") " d ON d.k = "
                                                                          "p.ProductID " SUM_BY(
                                                                              "ProductI"
                                                                              "D",
                                                                              "Jumlah",
                                                                              "SOrderDe"
                                                                              "liveryDe"
                                                                              "tailEXP") " x ON x.k = "
                                                                                         "p.ProductID"},
    {"SProduct.QuantityInOrder = the open quantity of the product's order lines (domestic and export)",
     "SELECT p.ProductID, COALESCE(p.QuantityInOrder, 0), COALESCE(i.s, 0) + COALESCE(e.s, 0) FROM "
     "SProduct "
     "p " SUM_BY("i.ProductID", OPEN_QTY("i"),
                 "SOrderItem i WHERE i.OrderID NOT LIKE 'SB/%'") " i ON i.k = "
                                                                 "p.ProductID " SUM_BY(
                                                                     "e.ProductID", OPEN_QTY("e"),
                                                                     "SOrderItemEXP e") " e ON e.k = "
                                                                                        "p.ProductID"},
    {"SProduct.QuantityInProduce = the cones to produce of the product's open work efforts",
     "SELECT p.ProductID, COALESCE(p.QuantityInProduce, 0), COALESCE(w.s, 0) FROM SProduct p " SUM_BY(
         "ip.ProductID", "w.QtyToProduce",
         "SWorkEffort w JOIN SWorkEffortInventoryProduced ip ON ip.WorkEffortID = w.WorkEffortID WHERE "
         "w.PartOfWorkEffort IS NULL AND w.Finish = 0") " w ON w.k = p.ProductID"},
    {"SProduct.QuantityTMP = Quantity less the cones on ready rows not yet packed (but a reject product's)",
     "SELECT p.ProductID, COALESCE(p.QuantityTMP, 0), COALESCE(p.Quantity, 0) - COALESCE(y.s, 0) FROM "
     "SProduct p " SUM_BY("ProductID", "Quantity", "SOrderItemEXPReady") " y ON y.k = p.ProductID WHERE "
                                                                         "COALESCE(p.Type, 1) <> 4"},
    {"SOrderItem.Ndeliver = the D.O lines of its PO and product",
     "SELECT i.CorespondingPoid || ' ' || i.ProductID, SUM(COALESCE(i.Ndeliver, 0)), MAX(COALESCE(d.s, "
     "0)) "
     "FROM SOrderItem i LEFT JOIN (SELECT CorespondingPoid AS po, ProductID AS pr, SUM(Quantity) AS s "
     "FROM "
     "SOrderDeliveryDetail GROUP BY CorespondingPoid, ProductID) d ON d.po = i.CorespondingPoid AND d.pr "
     "= "
     "i.ProductID GROUP BY i.CorespondingPoid, i.ProductID"},
    {"SOrderItemEXP.Ndeliver = the packing lines of its PO and product",
     "SELECT e.CorespondingPoid || ' ' || e.ProductID, SUM(COALESCE(e.Ndeliver, 0)), MAX(COALESCE(x.s, "
     "0)) "
     "FROM SOrderItemEXP e LEFT JOIN (SELECT CorespondingPoid AS po, ProductID AS pr, SUM(Jumlah) AS s "
     "FROM "
     "SOrderDeliveryDetailEXP GROUP BY CorespondingPoid, ProductID) x ON x.po = e.CorespondingPoid AND "
     "x.pr = "
     "e.ProductID GROUP BY e.CorespondingPoid, e.ProductID"},
    {"A closed work effort's QtyProduced = its warehouse receipts",
     "SELECT w.WorkEffortID, COALESCE(w.QtyProduced, 0), COALESCE(r.s, 0) FROM SWorkEffort w " SUM_BY(
         "PartOfWorkEffort", "Qty",
         "WEforWIPdiv") " r ON r.k = w.WorkEffortID WHERE w.PartOfWorkEffort IS NULL "
                        "AND w.Finish = 1 AND w.Name IS NULL"},
    // An order may hold a product on several lines; a receipt row names the
    // order and product only, so the lines' received totals are summed.
    {"PurchaseDetail.Masuk of an order's lines of a product = the receipts of its order and product",
     "SELECT l.o || ' ' || l.pr, l.s, COALESCE(m.s, 0) FROM (SELECT OrderID AS o, ProductID AS pr, "
     "SUM(COALESCE(Masuk, 0)) AS s FROM PurchaseDetail GROUP BY OrderID, ProductID) l "
     "LEFT JOIN (SELECT OrderID AS o, ProductID AS pr, SUM(Quantity) AS s FROM PurchaseMasuk GROUP BY "
     "OrderID, ProductID) m ON m.o = l.o AND m.pr = l.pr"},
};

// An empty answer means the rule holds. Rules written as (difference >= 0) <> (state = 1) catch
// both directions: with Quantity 100, Ndeliver 100 gives 0 and demands Status 1, while Ndeliver 90
// gives -10 and demands that Status is not 1. The rule on taken receipts compares whole-table
// counts, so it yields at most one row whatever the gap: 13 flagged receipts against 7 ready and 5
// packed rows give "taken receipts | 13 | 12".
const RowsRule kRows[] = {
    {"No order line delivered past its quantity (Ndeliver <= Quantity)",
     "SELECT OrderItemSeqID, Quantity, Ndeliver FROM SOrderItem WHERE %1 > 0",
     "COALESCE(Ndeliver, 0) - COALESCE(Quantity, 0)"},
    {"An order line is closed (Status 1) once delivered in full, and open before",
     "SELECT OrderItemSeqID, Quantity, Ndeliver, Status FROM SOrderItem WHERE (%1 >= 0) <> (COALESCE(Status, "
     "0) = 1)",
     "COALESCE(Ndeliver, 0) - COALESCE(Quantity, 0)"},
    {"No D.O line without the order line it delivers",
     "SELECT l.po || ' ' || l.pr FROM (SELECT DISTINCT CorespondingPoid AS po, ProductID AS pr FROM "
     "SOrderDeliveryDetail) l LEFT JOIN (SELECT DISTINCT CorespondingPoid AS po, ProductID AS pr FROM "
     "SOrderItem) i ON i.po = l.po AND i.pr = l.pr WHERE i.po IS NULL"},
    {"No D.O line of another PO than its D.O's",
     "SELECT l.DeliverableID || ' ' || l.ProductID, l.CorespondingPoid, h.CorespondingPoid FROM "
     "SOrderDeliveryDetail l JOIN SOrderDeliverable h ON h.DeliverableID = l.DeliverableID WHERE "
     "h.CorespondingPoid <> l.CorespondingPoid"},
    {"Every D.O has lines",
     "SELECT h.DeliverableID FROM SOrderDeliverable h WHERE NOT EXISTS (SELECT 1 FROM SOrderDeliveryDetail "
     "l WHERE l.DeliverableID = h.DeliverableID) AND NOT EXISTS (SELECT 1 FROM DeliverCancel c WHERE "
     "c.DeliverableID = h.DeliverableID)"},
    {"No export line packed past its quantity, nor made ready past what is left of it",
     "SELECT e.OrderItemSeqID, e.Quantity, e.Ndeliver, (SELECT COALESCE(SUM(y.Quantity), 0) FROM "
     "SOrderItemEXPReady y WHERE y.OrderItemSeqID = e.OrderItemSeqID) FROM SOrderItemEXP e WHERE %1 > 0",
     "COALESCE(e.Ndeliver, 0) + (SELECT COALESCE(SUM(y.Quantity), 0) FROM SOrderItemEXPReady y WHERE "
     "y.OrderItemSeqID = e.OrderItemSeqID) - COALESCE(e.Quantity, 0)"},
    {"No ready row without an open export line of its product",
     "SELECT y.ID, y.OrderItemSeqID, y.ProductID FROM SOrderItemEXPReady y WHERE NOT EXISTS (SELECT 1 FROM "
     "SOrderItemEXP e WHERE e.OrderItemSeqID = y.OrderItemSeqID AND e.ProductID = y.ProductID AND "
     "COALESCE(e.Status, 0) = 0)"},
    {"Every warehouse receipt taken for export is on a ready row or a packing line",
     "SELECT 'taken receipts', (SELECT COUNT(*) FROM WEForReportDiv WHERE Flag = 1), (SELECT COUNT(*) FROM "
     "SOrderItemEXPReady) + (SELECT COUNT(*) FROM SOrderDeliveryDetailEXP) WHERE (SELECT COUNT(*) FROM "
     "WEForReportDiv WHERE Flag = 1) <> (SELECT COUNT(*) FROM SOrderItemEXPReady) + (SELECT COUNT(*) FROM "
     "SOrderDeliveryDetailEXP)"},
    {"One invoice per D.O, of a D.O that exists",
     "SELECT f.NoFaktur, f.NoSuratJln FROM SalesInvoice f WHERE NOT EXISTS (SELECT 1 FROM SOrderDeliverable "
     "h WHERE h.DeliverableID = f.NoSuratJln) OR (SELECT COUNT(*) FROM SalesInvoice g WHERE g.NoSuratJln = "
     "f.NoSuratJln) > 1"},
    {"Every work effort has its four stages",
     "SELECT w.WorkEffortID, (SELECT COUNT(*) FROM SWorkEffort s WHERE s.PartOfWorkEffort = w.WorkEffortID) "
     "FROM SWorkEffort w WHERE w.PartOfWorkEffort IS NULL AND w.WorkEffortID LIKE 'W%' AND (SELECT COUNT(*) "
     "FROM SWorkEffort s WHERE s.PartOfWorkEffort = w.WorkEffortID) <> 4"},
    {"Every open work effort has its schedule dates (the parent's SchedStartDate and SchedCompDate, its "
     "stages' Startdate and CompleteDate)",
     "SELECT w.WorkEffortID FROM SWorkEffort w WHERE w.PartOfWorkEffort IS NULL AND w.Finish = 0 AND "
     "(w.SchedStartDate IS NULL OR w.SchedCompDate IS NULL OR EXISTS (SELECT 1 FROM SWorkEffort s WHERE "
     "s.PartOfWorkEffort = w.WorkEffortID AND (s.Startdate IS NULL OR s.CompleteDate IS NULL)))"},
    {"A closed work effort has its four stages finished",
     "SELECT w.WorkEffortID, COALESCE(f.n, 0) FROM SWorkEffort w LEFT JOIN (SELECT PartOfWorkEffort AS k, "
     "COUNT(*) AS n FROM SWorkEffort WHERE PartOfWorkEffort IS NOT NULL AND Finish = 1 GROUP BY "
     "PartOfWorkEffort) f ON f.k = w.WorkEffortID WHERE w.PartOfWorkEffort IS NULL AND w.WorkEffortID LIKE "
     "'W%' AND w.Finish = 1 AND w.Name IS NULL AND COALESCE(f.n, 0) <> 4"},
    {"No purchase line received past its quantity, and finished exactly when all is there",
     "SELECT l.OrderID || ' ' || l.ProductID, l.Quantity, l.Masuk, l.Finish FROM PurchaseDetail l WHERE "
     "%1 > 0 OR (COALESCE(l.Finish, 0) = 1) <> (%1 >= 0)",
     "COALESCE(l.Masuk, 0) - COALESCE(l.Quantity, 0)"},
};

QString rowText(const db::Result& r, int row) {
    QStringList cells;
    // A NULL becomes an empty cell and is not dropped, so the figures stay in the order of the
    // query's columns.
    for (int c = 0; c < r.columnCount(); ++c)
        cells << r.at(row, c).toString();
    return cells.join(QStringLiteral(" | "));
}

void add(std::vector<Inconsistency>& out, const QString& rule, int count, const QStringList& samples) {
    // Rules that held leave no entry, so callers can pass a count of zero without testing it
    // first.
    if (count > 0) out.push_back({rule, count, samples});
}

// Each invoice's total is the total of its D.O's lines (read once for all
// invoices, in invoice order), and the amount due adds a tenth for VAT where
// the invoice carries it.
void checkInvoices(db::Database& db, std::vector<Inconsistency>& out) {
    // The same text stands in consistencyRules. Change both together, or a finding will carry a
    // name that the list of rules does not have.
    const QString rule = QStringLiteral("An invoice's Total is its D.O lines' total, TotalDue adds VAT");
    // The order by invoice number is what makes the single pass work: the lines of one invoice
    // must arrive together, since a change of number ends the group. The LEFT JOIN keeps an
    // invoice whose D.O has no lines; it comes as one row with a NULL quantity.
    db::Cursor c = db.cursor(QStringLiteral(
        "SELECT f.NoFaktur, f.NoSuratJln, f.Total, f.TotalDue, f.PajakBM, l.Quantity, l.Unitprice FROM "
        "SalesInvoice f LEFT JOIN SOrderDeliveryDetail l ON l.DeliverableID = f.NoSuratJln ORDER BY "
        "f.NoFaktur, l.No"));
    int count = 0;
    QStringList samples;
    QString no, doNo, pajak;
    db::Money total, due, lines;
    // Judges the invoice gathered so far. It captures the variables by reference, so it must run
    // before they are overwritten with the next invoice's values.
    const auto close = [&] {
        // Nothing has been gathered yet when the first row arrives, so that first call has no
        // invoice to judge.
        if (no.isEmpty()) return;
        // Spaces and case are ignored, so " y" counts as carrying VAT; a NULL or any other text
        // means none.
        const bool vat = pajak.trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
        // Both figures must match exactly. A Total of 1000 with VAT needs D.O lines of 1000 and a
        // TotalDue of 1100; without VAT the TotalDue must be 1000 as well. An invoice wrong in
        // both counts once.
        if (total == lines && due == (vat ? total + total.times(0.1) : total)) return;
        // The count goes up before the test, so it runs on past the samples.
        if (++count <= kSamples)
            samples << QStringLiteral("%1 (D.O %2): Total %3, D.O lines %4, TotalDue %5")
                           .arg(no, doNo, total.toString(), lines.toString(), due.toString());
    };
    while (c.next()) {
        const QString invoice = c.value(0).toString();
        // The header columns repeat on each joined line, so they are taken from the first row of
        // the invoice only.
        if (invoice != no) {
            close();
            no = invoice;
            doNo = c.value(1).toString();
            total = db::Money::fromVariant(c.value(2));
            due = db::Money::fromVariant(c.value(3));
            pajak = c.value(4).toString();
            // Starts the sum again from zero; otherwise the previous invoice's lines would be
            // carried into this one.
            lines = db::Money();
        }
        // Skips the empty row of an invoice without lines, whose sum stays zero, so such an
        // invoice passes only with a zero Total. Other lines go one at a time through the delivery
        // module's own total function, which keeps the pricing arithmetic in one place.
        if (!c.value(5).isNull())
            lines +=
                delivery::invoiceTotal({{doNo, QString(), c.value(5).toDouble(), c.value(6).toString()}});
    }
    // The loop judges an invoice only when the next one begins, so the last one has to be judged
    // here.
    close();
    add(out, rule, count, samples);
}

} // namespace

// Gives the names in the order checkConsistency runs the rules, whether or not they hold. It needs
// no database. A rule added to either table appears here by itself, but one coded in C++ must be
// added by hand.
QStringList consistencyRules() {
    QStringList rules;
    for (const auto& f : kFigures)
        rules << QString::fromLatin1(f.rule);
    for (const auto& r : kRows)
        rules << QString::fromLatin1(r.rule);
    rules << QStringLiteral("An invoice's Total is its D.O lines' total, TotalDue adds VAT");
    return rules;
}

// Broken rules do not stop the run: each one is recorded and the next is tried, so one call gives
// the whole picture.
std::vector<Inconsistency> checkConsistency(db::Database& db) {
    std::vector<Inconsistency> out;
    for (const auto& f : kFigures) {
        const db::Result r = db.query(QString::fromLatin1(f.sql));
        int count = 0;
        QStringList samples;
        for (int i = 0; i < r.size(); ++i) {
            const double stored = r.at(i, 1).toDouble(), expected = r.at(i, 2).toDouble();
            // Compared through the quantity helper and not with ==, because the expected figure is
            // a sum of doubles. For example, an opening stock of 100, 40 received, 30 delivered
            // and an adjustment of 5 with direction -1 make 105, which the stored Quantity has to
            // equal.
            if (util::compareQuantities(stored, expected) == 0) continue;
            if (++count <= kSamples)
                samples << QStringLiteral("%1: stored %2, its rows make %3")
                               .arg(r.at(i, 0).toString())
                               .arg(stored, 0, 'g', 12)
                               .arg(expected, 0, 'g', 12);
        }
        add(out, QString::fromLatin1(f.rule), count, samples);
    }
    for (const auto& rule : kRows) {
        QElapsedTimer t;
        t.start();
        QString sql = QString::fromLatin1(rule.sql);
        // QString::arg replaces each %1 in the text, so a rule that uses the difference twice,
        // like the purchase line rule, gets the same expression in both places. Rules without a
        // rounded expression skip this step.
        if (rule.rounded) sql = sql.arg(db.roundedQuantity(QString::fromLatin1(rule.rounded)));
        const db::Result r = db.query(sql);
        // Setting the variable is enough, even to an empty value. The times go to stderr, apart
        // from anything printed to standard output, and cover the row rules only.
        if (qEnvironmentVariableIsSet("RUROZI_CHECK_TIMES"))
            std::fprintf(stderr, "%lld ms %s\n", t.elapsed(), rule.rule);
        QStringList samples;
        // The query has already selected the offenders, so its size is the count and this loop
        // merely picks the first few to show.
        for (int i = 0; i < r.size() && i < kSamples; ++i)
            samples << rowText(r, i);
        add(out, QString::fromLatin1(rule.rule), r.size(), samples);
    }
    checkInvoices(db, out);
    return out;
}

// An empty list gives an empty string. A rule broken by 12 rows gives a heading with 12 and, below
// it, the five indented samples that were kept.
QString describe(const std::vector<Inconsistency>& found) {
    QString text;
    for (const auto& f : found) {
        text += QStringLiteral("%1: %2 row(s)\n").arg(f.rule).arg(f.count);
        for (const auto& s : f.samples)
            text += QStringLiteral("    %1\n").arg(s);
    }
    return text;
}

} // namespace datagen
