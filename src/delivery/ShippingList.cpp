/*
 * Computes and stores the shipping list, one set of rows per run key. fillShippingList() copies
 * open order lines into ShippTMP and has distribute() work out how much stock is left for each
 * one. The other functions read or change those stored rows, so they need an earlier fill with the
 * same key.
 */
#include "delivery/ShippingList.h"

#include "util/DateKeys.h"
#include "util/Numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace delivery {

// Lines must arrive grouped by product and in order of priority, since each is compared only with
// the one before. A line's figure is the stock left before its own need is taken: with a stock of
// 100 and open needs of 50, 30 and 40, the lines get 100, 50 and 20. It can fall below zero once
// the stock is used up.
void distribute(std::vector<ShippingLine>& lines) {
    const ShippingLine* previous = nullptr;
    double free = 0;
    for (ShippingLine& l : lines) {
        if (!previous || previous->productId.compare(l.productId, Qt::CaseInsensitive) != 0)
            free = l.stock;
        else
            free = util::roundQuantity(free - (previous->quantity - previous->ndeliver));
        l.tmp = free;
        previous = &l;
    }
}

int fillShippingList(db::Database& db, const QString& runKey, const QDate& listDate) {
    return db.transact([&] {
        // Only this run's rows are removed, so lists under other keys are untouched.
        db.exec(QStringLiteral("DELETE FROM ShippTMP WHERE RunKey = ?"), {runKey});
        // Open domestic lines ("SO" orders) of products in stock; No follows this order.
        const int n = db.exec(
            QStringLiteral(
                "INSERT INTO ShippTMP (EstDeliveryDate, Quantity, CorespondingPoid, deliver, Ndeliver, "
                "Stock, "
                "PersonID, Perusahaan, ProductID, TglSp_List, OrderDate, RunKey) "
                "SELECT i.EstDeliveryDate, i.Quantity, i.CorespondingPoid, i.deliver, i.Ndeliver, "
                "p.Quantity, "
                "c.PersonID, c.Perusahaan, i.ProductID, ?, o.OrderDate, ? "
                "FROM SOrderItem i JOIN SOrder o ON o.OrderID = i.OrderID "
                "JOIN SOrganization g ON g.OrgID = o.OrgID JOIN SPartyDetail c ON c.PersonID = g.PersonID "
                "JOIN SProduct p ON p.ProductID = i.ProductID "
                "WHERE %1 > 0 AND i.Status = 0 AND i.OrderID LIKE 'SO%' "
                "ORDER BY c.PersonID, i.OrderItemSeqID")
                .arg(db.roundedQuantity(QStringLiteral("p.Quantity"))),
            {listDate, runKey});

        // Lines of one product due the same day keep the order they were added in (No).
        db::Cursor c =
            db.cursor(QStringLiteral("SELECT No, ProductID, Stock, Quantity, Ndeliver FROM ShippTMP "
                                     "WHERE RunKey = ? ORDER BY ProductID, EstDeliveryDate, No"),
                      {runKey});
        // keys and lines run in parallel: the same index means the same stored row, so neither may
        // be sorted or filtered alone.
        std::vector<qint64> keys;
        std::vector<ShippingLine> lines;
        while (c.next()) {
            keys.push_back(c.integer(0));
            lines.push_back({c.text(1), c.number(2), c.number(3), c.number(4), 0});
        }
        // All rows are read and the cursor closed before the updates write to the same table.
        c.close();
        distribute(lines);
        for (size_t i = 0; i < lines.size(); ++i)
            db.exec(QStringLiteral("UPDATE ShippTMP SET TMP = ? WHERE No = ?"), {lines[i].tmp, keys[i]});
        return n;
    });
}

// The strict comparison with the following day keeps the whole cut-off day: for 5 March, a line
// due on 5 March at 14:30 is still listed. Lines with no stock left for them are omitted.
db::Result shippingListRows(db::Database& db, const QString& runKey, const QDate& cutoff) {
    return db.query(
        QStringLiteral("SELECT s.No, s.EstDeliveryDate, s.CorespondingPoid, s.Perusahaan, s.ProductID, "
                       "p.ConID, p.Color, s.Quantity, s.Ndeliver, s.TMP, s.Status "
                       "FROM ShippTMP s JOIN SProduct p ON p.ProductID = s.ProductID "
                       "WHERE s.RunKey = ? AND s.Status <> 0 AND s.EstDeliveryDate < ? AND s.TMP > 0 "
                       "ORDER BY s.Perusahaan, p.ConID, p.Color, s.No"),
        {runKey, util::dayAfter(cutoff)});
}

void hideShippingLine(db::Database& db, const QString& runKey, qint64 no) {
    db.exec(QStringLiteral("UPDATE ShippTMP SET Status = 0 WHERE No = ? AND RunKey = ?"), {no, runKey});
}

void setDistribution(db::Database& db, const QString& runKey, qint64 no, double value) {
    const double free = util::roundQuantity(value);
    if (free <= 0)
        db.exec(QStringLiteral("UPDATE ShippTMP SET TMP = ?, Satus = 1 WHERE No = ? AND RunKey = ?"),
                {free, no, runKey});
    else
        db.exec(QStringLiteral("UPDATE ShippTMP SET TMP = ? WHERE No = ? AND RunKey = ?"),
                {free, no, runKey});
}

// Accepts plain decimals with an optional sign, such as "12", "12.", ".5" or "-3". "1,5", "1e3"
// and empty text give nullopt, so the caller can tell bad input from zero.
std::optional<double> parseDistribution(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch()) return std::nullopt;
    return util::readQuantity(t);
}

report::ReportRequest shippingListReport() {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\SpList.rpt");
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

} // namespace delivery
