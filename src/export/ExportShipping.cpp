/*
 * Builds the export shipping list as rows of ShippTMPEXP and keeps it in step with the order lines
 * while a clerk works on it. fillExportShippingList must run first: it copies the open lines under
 * a RunKey and spreads the stock over them into TMP. The other functions then read, hide, override
 * or re-date those rows, and the RunKey in their conditions keeps one run out of another's list.
 * Of these changes, just moving a due date reaches the order line itself. Packing-list numbers,
 * the month's figures against target and the report request are worked out here as well.
 */
#include "export/ExportShipping.h"

#include "db/RowAsRead.h"
#include "delivery/ShippingList.h"

#include "controls/DateBox.h"

#include "util/DateKeys.h"
#include "util/Numbers.h"

#include <cmath>

namespace exporting {

namespace {
// Gives 26-03 for March 2026, the form inside packing-list numbers. TargetEXP is keyed without the
// dash, so monthFigures formats its own key.
QString monthKey(const QDate& d) {
    return d.toString(QStringLiteral("yy-MM"));
}
// Makes a LIKE pattern that matches the prefix literally; the query must say ESCAPE '\'. The
// backslash is replaced first, as otherwise the backslashes added for % and _ would be doubled in
// turn. A prefix of a_b becomes a\_b%.
QString likePrefix(const QString& prefix) {
    QString p = prefix;
    p.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return p + QLatin1Char('%');
}
} // namespace

// Adds up Kode over the month's headers and takes the next number: in March 2026 a sum of 0 gives
// ZQ26-03-01 and a sum of 3 gives ZQ26-03-04. The 0 after the dash is fixed text, not padding, so
// a sum of 9 gives ZQ26-03-010. Nothing is reserved here; the unique PackPO of the header table
// stops two postings from both storing the same number.
QString packingListNumber(db::Database& db, const QDate& today) {
    const QString prefix = QStringLiteral("ZQ") + monthKey(today);
    const qint64 s = db.value(QStringLiteral("SELECT COALESCE(SUM(Kode), 0) FROM SOrderDeliverableEXP "
                                             "WHERE PackPO LIKE ? ESCAPE '\\'"),
                              {likePrefix(prefix)})
                         .toLongLong();
    if (s < 1) return prefix + QStringLiteral("-01");
    return prefix + QStringLiteral("-0") + QString::number(s + 1);
}

// Replaces the run's earlier rows, so hidden rows and overridden stock from the last fill are
// lost. An invalid dueFrom means no lower limit on the due date. Returns the number of lines
// copied, including those that later get no stock.
int fillExportShippingList(db::Database& db, const QString& runKey, const QDate& listDate,
                           const QDate& dueFrom) {
    return db.transact([&] {
        db.exec(QStringLiteral("DELETE FROM ShippTMPEXP WHERE RunKey = ?"), {runKey});
        // The order follows the placeholders in the statement: the RunKey stands in the SELECT
        // list, ahead of the date in the WHERE clause.
        db::Params params{runKey};
        if (dueFrom.isValid()) params.push_back(QDateTime(dueFrom, QTime(0, 0)));
        const QString due = dueFrom.isValid() ? QStringLiteral("AND i.EstDeliveryDate >= ? ") : QString();
        // The quantity test keeps products with at least one full box in QuantityTMP: at 24 per
        // box, 24 gives 24 - 24 + 1 = 1 and passes, 23 gives 0 and does not. Without a box size,
        // one cone is enough. The Stock column is filled from Quantity, a different figure. The
        // inner joins leave out lines whose organisation, customer or product row is missing.
        const int n = db.exec(
            QStringLiteral("INSERT INTO ShippTMPEXP (EstDeliveryDate, Quantity, CorespondingPoid, deliver, "
                           "Ndeliver, Stock, "
                           "PersonID, Perusahaan, ProductID, TglSp_List, KdLBL, OrderItemSeqID, RunKey) "
                           "SELECT i.EstDeliveryDate, i.Quantity, i.CorespondingPoid, i.deliver, i.Ndeliver, "
                           "p.Quantity, "
                           "CAST(g.PersonID AS TEXT), c.Perusahaan, i.ProductID, NULL, '0', "
                           "CAST(i.OrderItemSeqID AS TEXT), ? "
                           "FROM SOrderItemEXP i INNER JOIN SOrderEXP o ON o.OrderID = i.OrderID "
                           "INNER JOIN SOrganizationEXP g ON g.OrgID = o.OrgID "
                           "INNER JOIN SPartyDetail c ON c.PersonID = g.PersonID "
                           "INNER JOIN SProduct p ON p.ProductID = i.ProductID "
                           "WHERE i.OrderID LIKE 'EXP%' AND i.Status = 0 AND %1 > 0 ")
                    .arg(db.roundedQuantity(QStringLiteral("COALESCE(p.QuantityTMP, 0) - (CASE WHEN "
                                                           "COALESCE(p.QtyPerBoxB, 0) > 0 THEN p.QtyPerBoxB "
                                                           "ELSE 1 END) + 1"))) +
                due + QStringLiteral("ORDER BY g.PersonID, i.OrderItemSeqID"),
            params);
        // The list date is set apart: a bound value in a SELECT list has no column type to take.
        db.exec(QStringLiteral("UPDATE ShippTMPEXP SET TglSp_List = ? WHERE RunKey = ?"), {listDate, runKey});
        // The walk, as the domestic list's: per product by due date, the first
        // line offered the whole stock, each later one what the open quantities
        // (ordered less packed) of the lines before it leave.
        const db::Result rows =
            db.query(QStringLiteral("SELECT NO, ProductID, Stock, Quantity, Ndeliver FROM ShippTMPEXP "
                                    "WHERE RunKey = ? ORDER BY ProductID, EstDeliveryDate, NO"),
                     {runKey});
        std::vector<delivery::ShippingLine> lines;
        for (int r = 0; r < rows.size(); ++r)
            lines.push_back({rows.at(r, 1).toString(), rows.at(r, 2).toDouble(), rows.at(r, 3).toDouble(),
                             rows.at(r, 4).toDouble(), 0});
        delivery::distribute(lines);
        // Results are matched to rows by position, so the lines must keep the order of the query
        // from loading through to this loop.
        for (int r = 0; r < rows.size(); ++r)
            db.exec(QStringLiteral("UPDATE ShippTMPEXP SET TMP = ? WHERE NO = ?"),
                    {lines[size_t(r)].tmp, rows.at(r, 0)});
        return n;
    });
}

// Shows what is due up to the end of the day after the list date: for 10 March the limit is before
// 12 March 00:00, which includes 11 March at noon. Hidden rows (Status 0) and rows without stock
// drop out. shippingTotals reads this result by column position, so a changed SELECT list has to
// agree with the kShip constants.
db::Result exportShippingRows(db::Database& db, const QString& runKey, const QDate& listDate) {
    return db.query(
        QStringLiteral(
            "SELECT s.NO, s.EstDeliveryDate, s.CorespondingPoid, s.Perusahaan, s.ProductID, s.Status, "
            "p.ConID, p.Panjang AS panjang, p.Color, s.Quantity, s.TMP, p.Berat, p.QtyPerBoxB, "
            "s.OrderItemSeqID FROM ShippTMPEXP s INNER JOIN SProduct p ON p.ProductID = s.ProductID "
            "WHERE s.RunKey = ? AND s.Status = 1 AND s.EstDeliveryDate < ? AND s.TMP > 0 "
            "ORDER BY s.CorespondingPoid, p.ConID, p.Color, s.NO"),
        {runKey, QDateTime(listDate.addDays(2), QTime(0, 0))});
}

// Totals the quantity column, not the stock offered in TMP. Weight is summed in grams and divided
// once at the end: 96 cones of 250 grams add 24 kg. No rows give zero totals.
ShippingTotals shippingTotals(const db::Result& rows) {
    util::QuantitySum cones, grams;
    for (int r = 0; r < rows.size(); ++r) {
        const double q = rows.at(r, kShipQuantity).toDouble();
        cones.add(q);
        grams.add(q * rows.at(r, kShipBerat).toDouble());
    }
    ShippingTotals t;
    t.cones = cones.value();
    t.kg = grams.value() / 1000;
    return t;
}

// Changes the list row alone; the order line stays open, and the next fill brings it back because
// Status defaults to 1.
void hideExportShippingRow(db::Database& db, const QString& runKey, qint64 no) {
    db.exec(QStringLiteral("UPDATE ShippTMPEXP SET Status = 0 WHERE NO = ? AND RunKey = ?"), {no, runKey});
}

// Rounds first, so that a tiny value that rounds to 0 takes the second branch. A row set to 0 or
// less is marked in Satus and disappears from exportShippingRows, which wants TMP above 0. The
// stock offered to the product's other lines is not worked out again.
void overrideExportShippingStock(db::Database& db, const QString& runKey, qint64 no, double value) {
    const double free = util::roundQuantity(value);
    if (free > 0)
        db.exec(QStringLiteral("UPDATE ShippTMPEXP SET TMP = ? WHERE NO = ? AND RunKey = ?"),
                {free, no, runKey});
    else
        db.exec(QStringLiteral("UPDATE ShippTMPEXP SET TMP = ?, Satus = 1 WHERE NO = ? AND RunKey = ?"),
                {free, no, runKey});
}

// Compares the due date in the list with the one stored on the order line before writing, so a
// date changed by someone else since the fill is not overwritten unseen. Gone means that either
// the list row or the order line no longer exists.
DueDateMove moveExportDueDate(db::Database& db, const QString& runKey, qint64 no, const QDate& day) {
    using K = DueDateMove::Kind;
    QString lineDate = QStringLiteral("SELECT EstDeliveryDate FROM SOrderItemEXP WHERE OrderItemSeqID = ?");
    if (db.isPostgreSQL()) lineDate += QStringLiteral(" FOR UPDATE"); // held until the move is written
    return db.transact([&] {
        DueDateMove out;
        const db::Result row = db.query(
            QStringLiteral("SELECT OrderItemSeqID, EstDeliveryDate FROM ShippTMPEXP WHERE NO = ? AND "
                           "RunKey = ?"),
            {no, runKey});
        if (row.empty()) {
            out.kind = K::Gone;
            return out;
        }
        const qint64 seq = row.at(0, 0).toString().toLongLong();
        const db::Result line = db.query(lineDate, {seq});
        if (line.empty()) {
            out.kind = K::Gone;
            return out;
        }
        // Here the order line is left alone and its date is copied into the list; a repeated call
        // then finds both equal and goes through, unless the line has changed again.
        if (!db::sameStoredValue(line.at(0, 0), row.at(0, 1))) {
            // The list shows the line as it is stored now; the clerk decides again.
            db.exec(QStringLiteral("UPDATE ShippTMPEXP SET EstDeliveryDate = ? WHERE NO = ?"),
                    {line.at(0, 0), no});
            out.kind = K::ChangedMeanwhile;
            return out;
        }
        // Noon falls clear of the midnight limits used by the fill and by exportShippingRows, so
        // the line counts for exactly this day.
        const QDateTime due(day, QTime(12, 0, 0));
        db.exec(QStringLiteral("UPDATE SOrderItemEXP SET EstDeliveryDate = ? WHERE OrderItemSeqID = ?"),
                {due, seq});
        // The list gets the very value written to the order line; otherwise the next move of this
        // row would be taken for a change by someone else.
        db.exec(QStringLiteral("UPDATE ShippTMPEXP SET EstDeliveryDate = ? WHERE NO = ?"), {due, no});
        return out;
    });
}

std::optional<QDate> parseDueDate(const QString& text) {
    // Read as every date a clerk types (04/12/2026, 04122026, 4/12/26), or as the
    // database writes one (2026-12-04).
    const QString t = text.trimmed();
    // Tried before the ISO form, so text that both could read takes the typed meaning.
    if (const auto d = controls::typedDate(t)) return d;
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    if (iso.isValid()) return iso;
    return std::nullopt;
}

// The target row follows today, while the packed figures follow the month within packNo; the two
// agree as long as packNo belongs to the current month. Without a target row hasTarget is not set
// and the ratios are left as they were initialised.
MonthFigures monthFigures(db::Database& db, const QDate& today, const QString& packNo) {
    MonthFigures f;
    const db::Result t = db.query(QStringLiteral("SELECT Mg1, Mg2, Mg3, Mg4 FROM TargetEXP WHERE Bulan = ?"),
                                  {today.toString(QStringLiteral("yyMM"))});
    if (!t.empty()) {
        f.hasTarget = true;
        for (int i = 0; i < 4; ++i)
            f.mg[i] = t.at(0, i).toDouble();
    }
    const db::Result ready = db.query(
        QStringLiteral(
            "SELECT COALESCE(SUM(Quantity), 0), COALESCE(SUM(kg), 0) FROM SOrderItemEXPReady WHERE PO = ?"),
        {packNo});
    f.readyCones = ready.at(0, 0).toDouble();
    f.readyKg = ready.at(0, 1).toDouble();
    // The first 7 characters of ZQ26-03-04 are ZQ26-03, which matches every packing list of that
    // month. Weight is computed anew from Berat, since the kg column of these lines is in grams.
    const db::Result month = db.query(
        QStringLiteral("SELECT COALESCE(SUM(d.Jumlah), 0), COALESCE(SUM(d.Jumlah * p.Berat), 0) "
                       "FROM SOrderDeliveryDetailEXP d INNER JOIN SProduct p ON p.ProductID = d.ProductID "
                       "WHERE d.PackPO LIKE ? ESCAPE '\\'"),
        {likePrefix(packNo.left(7))});
    f.monthCones = month.at(0, 0).toDouble();
    f.monthKg = month.at(0, 1).toDouble() / 1000;
    const double all = f.mg[0] + f.mg[1] + f.mg[2] + f.mg[3];
    // Guarded against a target of 0. Four weeks of 2000 kg and 6000 kg packed give 0.75; the ready
    // ratio is set against Mg1 alone, so 500 kg ready gives 0.25.
    if (all > 0) f.monthRatio = f.monthKg / all;
    if (f.mg[0] > 0) f.readyRatio = f.readyKg / f.mg[0];
    return f;
}

// The limit is the day after the list date, the last day exportShippingRows shows too; changing
// one calls for changing the other.
report::ReportRequest exportShippingListReport(const QDate& listDate) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\SpListExp.rpt");
    r.selectionFormula = QStringLiteral("{ShippTMPEXP.EstDeliveryDate} <= Date(") +
                         report::FormulaDate(listDate.addDays(1)) + QStringLiteral(")");
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

} // namespace exporting
