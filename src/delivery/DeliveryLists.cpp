/*
 * Queries delivery lines for lists, reads and updates one line's box counts, fills a packing table
 * and builds report requests. The four list functions differ in columns, filter and order, and all
 * fetch through firstWithTies, whose tie keys must lead the query's ORDER BY. boxLine and
 * saveBoxCounts are two halves of one edit: the row snapshot taken by the first is handed to the
 * second, which checks it before writing. The report functions touch no database; they return
 * templates and selection formulas for the caller to run.
 */
#include "delivery/DeliveryLists.h"

#include "util/DateKeys.h"

#include <limits>

namespace delivery {

namespace {

// Every list joins its line to the product: a line without one is not listed.
const QString kFrom =
    QStringLiteral(" FROM SOrderDeliveryDetail d JOIN SProduct p ON p.ProductID = d.ProductID");

// Reads the rows in the query's order up to `limit`, then the rows that tie with
// the last of them on `keys`; the rest is never fetched.
db::Result firstWithTies(db::Database& db, const QString& sql, const db::Params& params,
                         const QStringList& keys, int limit) {
    // Ties are recognised only between neighbouring rows, so the query has to sort by the keys
    // before anything else. With a limit of 2 and keys A, A, A, B the result is the three A rows.
    db::Cursor c = db.cursor(sql, params);
    db::Result r;
    r.columns = c.columns();
    std::vector<int> keyCols;
    // Keys are looked up by result column name, so each must be selected, under its alias if it
    // has one.
    for (const QString& k : keys)
        keyCols.push_back(c.column(k));
    std::vector<QVariant> last;
    int n = 0;
    while (c.next()) {
        std::vector<QVariant> key;
        for (int k : keyCols)
            key.push_back(c.value(k));
        // The limit is tested before the row is stored, so the first row with a new key is read
        // but not kept. With a limit of 0 the first row already differs from the empty last key,
        // and the result has columns but no cells.
        if (n >= limit && key != last) break;
        // Cells go into one flat vector row after row, so a row must be added whole or not at all.
        for (int i = 0; i < c.columnCount(); ++i)
            r.cells.push_back(c.value(i));
        last = std::move(key);
        ++n;
    }
    c.close();
    return r;
}

// Leaves the destination at the request's default; a caller that wants another one sets it
// afterwards.
report::ReportRequest request(const QString& templ, const QString& formula, const char* control) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\") + templ;
    r.selectionFormula = formula;
    r.control = QLatin1String(control);
    return r;
}

// FormulaDate supplies only what stands between the parentheses of Date( ). Both end days belong
// to the range.
QString dateRange(const QDate& from, const QDate& to) {
    return QStringLiteral("{SOrderDeliveryDetail.TglCetak} In Date(") + report::FormulaDate(from) +
           QStringLiteral(") To Date(") + report::FormulaDate(to) + QStringLiteral(")");
}

} // namespace

std::optional<BoxLine> boxLine(db::Database& db, qint64 no) {
    BoxLine l;
    // The boxes show the line's own columns as read here; the product only describes it.
    l.asRead =
        db::RowAsRead::read(db, QStringLiteral("SOrderDeliveryDetail"), {QStringLiteral("No")}, {no},
                            {QStringLiteral("DeliverableID"), QStringLiteral("ProductID"),
                             QStringLiteral("Quantity"), QStringLiteral("BoxK"), QStringLiteral("BoxB")});
    if (!l.asRead.exists()) return std::nullopt;
    const db::Result p = db.query(QStringLiteral("SELECT ConID, Color FROM SProduct WHERE ProductID = ?"),
                                  {l.asRead.value(QStringLiteral("ProductID"))});
    // A line whose product is gone counts as not found, in step with the lists, whose join drops
    // such lines too.
    if (p.empty()) return std::nullopt;
    l.no = no;
    l.deliverableId = l.asRead.value(QStringLiteral("DeliverableID")).toString();
    l.conId = p.at(0, 0).toString();
    l.color = p.at(0, 1).toString();
    // A NULL quantity or box count converts to 0 here.
    l.quantity = l.asRead.value(QStringLiteral("Quantity")).toDouble();
    l.boxK = l.asRead.value(QStringLiteral("BoxK")).toLongLong();
    l.boxB = l.asRead.value(QStringLiteral("BoxB")).toLongLong();
    return l;
}

// Blank text means zero boxes, while an empty optional means the text was refused; callers must
// keep the two apart.
std::optional<qint64> parseBoxCount(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Ten digits is the length of 2147483647, the largest count accepted. Stopping longer texts
    // here keeps the conversion below from overflowing, and also refuses a small number padded
    // with zeros beyond ten characters.
    if (t.size() > 10) return std::nullopt;
    for (QChar ch : t)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return std::nullopt; // no sign, no fraction
    const qint64 v = t.toLongLong();
    // Ten digits can still be too many: 2147483647 passes, 2147483648 is refused.
    if (v > std::numeric_limits<qint32>::max()) return std::nullopt; // the column's width
    return v;
}

// The comparison with the row as read and the update share one transaction. The result is true
// only when exactly one row was updated, so a line number that no longer exists gives false. An
// unset snapshot skips the comparison.
bool saveBoxCounts(db::Database& db, qint64 no, qint64 small, qint64 big, const db::RowAsRead& asRead) {
    return db.transact([&] {
        if (asRead.isSet()) asRead.requireAsRead(db);
        // The values follow the placeholders: small goes to BoxK and big to BoxB.
        return db.exec(QStringLiteral("UPDATE SOrderDeliveryDetail SET BoxK = ?, BoxB = ? WHERE No = ?"),
                       {small, big, no}) == 1;
    });
}

// Tying on DeliverableID keeps the last delivery whole: if row 100 of a limit of 100 has three
// more lines in its delivery, 103 rows come back. The line number only fixes the order within a
// delivery and is no tie key.
db::Result openingList(db::Database& db, int limit) {
    return firstWithTies(
        db,
        QStringLiteral("SELECT d.No, d.DeliverableID, d.CorespondingPoid AS CorespondingPoId, "
                       "d.KD_Cust AS Kd_Cust, d.Quantity, d.ProductID, p.Grup, p.Panjang, "
                       "p.Berat AS berat, p.Color, d.TglCetak") +
            kFrom + QStringLiteral(" ORDER BY d.DeliverableID DESC, d.No"),
        {}, {QStringLiteral("DeliverableID")}, limit);
}

// The delivery is fixed by the filter, so the ties are on product ConID and colour, the leading
// sort columns; a group of equal ones is not cut at the limit.
db::Result oneDeliveryList(db::Database& db, const QString& deliverableId, int limit) {
    return firstWithTies(
        db,
        QStringLiteral("SELECT d.No, d.DeliverableID, d.KD_Cust AS Kd_Cust, "
                       "d.CorespondingPoid AS CorespondingPoId, d.ProductID, p.ConID, p.Panjang, "
                       "p.Color, d.Quantity, d.TglCetak") +
            kFrom + QStringLiteral(" WHERE d.DeliverableID = ? ORDER BY p.ConID, p.Color, d.No"),
        {deliverableId}, {QStringLiteral("ConID"), QStringLiteral("Color")}, limit);
}

// The condition stays in the query even for an empty filter, and since LIKE is not true for NULL,
// lines without a KD_Cust are left out.
db::Result customerList(db::Database& db, const QString& kdCustContains, int limit) {
    return firstWithTies(
        db,
        QStringLiteral("SELECT d.DeliverableID, d.CorespondingPoid AS CorespondingPoId, "
                       "d.KD_Cust AS Kd_Cust, d.Quantity, d.ProductID, p.Grup, p.Panjang, "
                       "p.Berat AS berat, p.Color, d.TglCetak") +
            kFrom + QStringLiteral(" WHERE d.KD_Cust LIKE ? ESCAPE '\\' ORDER BY d.DeliverableID DESC, d.No"),
        {db::likeContains(kdCustContains)}, {QStringLiteral("DeliverableID")}, limit);
}

db::Result dateRangeList(db::Database& db, const QString& conIdContains, const QString& poContains,
                         const QDate& from, const QDate& to, int limit) {
    // The upper bound is exclusive and lies at the day after `to`, so lines stamped with a time
    // during the last day are still included.
    QString where = QStringLiteral(" WHERE d.TglCetak >= ? AND d.TglCetak < ?");
    db::Params params{util::dayStart(from), util::dayAfter(to)};
    // Placeholders are positional: each optional condition must append its text and its parameter
    // together, in the same order, or later values bind to the wrong column.
    if (!conIdContains.isEmpty()) {
        where += QStringLiteral(" AND p.ConID LIKE ? ESCAPE '\\'");
        params.push_back(db::likeContains(conIdContains));
    }
    if (!poContains.isEmpty()) {
        where += QStringLiteral(" AND d.CorespondingPoid LIKE ? ESCAPE '\\'");
        params.push_back(db::likeContains(poContains));
    }
    return firstWithTies(db,
                         QStringLiteral("SELECT d.DeliverableID, d.CorespondingPoid AS CorespondingPoId, "
                                        "d.KD_Cust AS Kd_Cust, d.Quantity, d.ProductID, p.Grup, p.Panjang, "
                                        "p.Berat AS berat, p.Color, d.TglCetak, p.ConID") +
                             kFrom + where + QStringLiteral(" ORDER BY d.DeliverableID DESC, d.No"),
                         params, {QStringLiteral("DeliverableID")}, limit);
}

// Returns the number of lines copied. Deleting and inserting in one transaction lets a run be
// repeated under the same key without doubling its rows, and leaves other keys' rows alone. A
// delivery without lines gives 0 and leaves the key with no rows.
int fillPackingList(db::Database& db, const QString& runKey, const QString& deliverableId) {
    return db.transact([&] {
        db.exec(QStringLiteral("DELETE FROM Packing_Temp WHERE RunKey = ?"), {runKey});
        // The run key is bound first because its placeholder stands in the SELECT list, ahead of
        // the one in WHERE. There is no product join, so lines without a product are copied too.
        return db.exec(QStringLiteral("INSERT INTO Packing_Temp (DeliverableID, CorespondingPoid, KD_Cust, "
                                      "Quantity, TglCetak, Unitprice, BoxK, BoxB, ProductID, RunKey) "
                                      "SELECT DeliverableID, CorespondingPoid, KD_Cust, Quantity, TglCetak, "
                                      "Unitprice, BoxK, BoxB, ProductID, ? FROM SOrderDeliveryDetail "
                                      "WHERE DeliverableID = ?"),
                       {runKey, deliverableId});
    });
}

QString deliveryListFormula(const QDate& from, const QDate& to, const QString& deliverableContains,
                            const QString& kdCustContains) {
    // The date range always applies; an empty filter adds no condition, and a filled one matches
    // anywhere in the field, so 12 becomes the pattern %12%.
    QString f = dateRange(from, to);
    if (!deliverableContains.isEmpty())
        f += QStringLiteral(" And {SOrderDeliveryDetail.DeliverableID} like ") +
             report::FormulaText(QLatin1Char('%') + deliverableContains + QLatin1Char('%'));
    if (!kdCustContains.isEmpty())
        f += QStringLiteral(" And {SOrderDeliveryDetail.Kd_Cust} like ") +
             report::FormulaText(QLatin1Char('%') + kdCustContains + QLatin1Char('%'));
    return f;
}

std::vector<report::ReportRequest> deliveryListReports(const QDate& from, const QDate& to,
                                                       const QString& deliverableContains,
                                                       const QString& kdCustContains) {
    // Both reports share one formula so that they cover the same lines.
    const QString f = deliveryListFormula(from, to, deliverableContains, kdCustContains);
    return {request(QStringLiteral("SuratJalanAll.rpt"), f, "CrystalReport1"),
            request(QStringLiteral("RekapSuratJalanAll.rpt"), f, "CrystalReport2")};
}

report::ReportRequest packingListReport() {
    report::ReportRequest r = request(QStringLiteral("PackingList.rpt"), {}, "CrystalReport1");
    // The one request here that sets its destination; its formula is empty, so it selects nothing
    // by itself.
    r.destination = report::Destination::Printer;
    return r;
}

report::ReportRequest deliveryOrderPrint(const QString& number, const QString& po, bool secondSite) {
    QString f = QStringLiteral("{SOrderDeliverable.DeliverableID}=") + report::FormulaText(number);
    // The order number is always required; `po` is used only for the second site, where its
    // condition is put in front of the number's.
    if (secondSite)
        f = QStringLiteral("{SOrderItem.CorespondingPoid}=") + report::FormulaText(po) +
            QStringLiteral(" And ") + f;
    return request(QStringLiteral("SuratJalan.rpt"), f, "CrystalReport1");
}

report::ReportRequest deliveryOrderReprint(const QString& number) {
    return request(QStringLiteral("SuratJalan_Ulang.rpt"),
                   QStringLiteral("{SOrderDeliveryDetail.DeliverableID}=") + report::FormulaText(number),
                   "CrystalReport1");
}

// Filters on the ship date of SOrderDeliveryBack, so dateRange, which names the print date of
// another table, cannot serve.
report::ReportRequest returnedDeliveriesPrint(const QDate& from, const QDate& to) {
    return request(QStringLiteral("SuratJalanBack.rpt"),
                   QStringLiteral("{SOrderDeliveryBack.ShipDate}  In Date(") + report::FormulaDate(from) +
                       QStringLiteral(") To Date(") + report::FormulaDate(to) + QStringLiteral(")"),
                   "CrystalReport1");
}

QString monthlyFormula(const QDate& from, const QDate& to, const QString& kdCust) {
    // The blank at the end separates the range from the "and" that may follow.
    const QString dates = QStringLiteral("{SOrderDeliveryDetail.TglCetak}In Date(") +
                          report::FormulaDate(from) + QStringLiteral(") To Date(") + report::FormulaDate(to) +
                          QStringLiteral(") ");
    // Only the exact capitals ALL lift the customer condition. Any other text, an empty one
    // included, must equal the code in full, unlike the contains match of deliveryListFormula.
    if (kdCust == QLatin1String("ALL")) return dates;
    return dates + QStringLiteral("and {SOrderDeliveryDetail.Kd_Cust}= ") + report::FormulaText(kdCust) +
           QStringLiteral(" ");
}

std::vector<report::ReportRequest> monthlyReports(const QString& caption, const QDate& from, const QDate& to,
                                                  const QString& kdCust) {
    const QString f = monthlyFormula(from, to, kdCust);
    // The caption alone picks the first template and has no effect on the formula, so it and
    // `kdCust` have to be chosen to agree by the caller.
    const QString first = caption == kMonthlyCaptionAll ? QStringLiteral("SuratJalanAll_Month.rpt")
                                                        : QStringLiteral("SuratJalanHarianPerCust.rpt");
    return {request(first, f, "CrystalReport1"),
            request(QStringLiteral("RekapSuratJalanAll_Month.rpt"), f, "CrystalReport1")};
}

} // namespace delivery
