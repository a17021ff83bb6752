/*
 * Searches for delivery orders whose signed copy has not come back and records a copy's return.
 * returnList starts from one query and adds conditions according to the kind of search. A row
 * written by recordReturn takes that order out of every later list, whichever kind is asked for.
 */
#include "delivery/DeliveryReturns.h"

#include "util/DateKeys.h"

namespace delivery {

db::Result returnList(db::Database& db, const ReturnSearch& s) {
    // DISTINCT folds the detail lines: three lines for one customer and PO give one row, while a
    // D.O over two POs gives two.
    QString sql = QStringLiteral(
        "SELECT DISTINCT h.DeliverableID, c.KD_Cust, d.CorespondingPoid, c.Perusahaan "
        "FROM SOrderDeliveryDetail d JOIN SPartyDetail c ON c.KD_Cust = d.KD_Cust "
        "JOIN SOrderDeliverable h ON h.DeliverableID = d.DeliverableID "
        "WHERE NOT EXISTS (SELECT 1 FROM SOrderDeliveryBack b WHERE b.DeliverableID = h.DeliverableID)");
    db::Params p;
    const auto contains = [&](const char* column, const QString& text) {
        // The column name becomes part of the SQL, so pass only literals; the text is bound. Each
        // condition pushes its value at once, keeping values in placeholder order.
        sql += QStringLiteral(" AND %1 LIKE ? ESCAPE '\\'").arg(QLatin1String(column));
        p.push_back(db::likeContains(text));
    };
    bool ascending = false;
    switch (s.kind) {
    case ReturnSearch::Kind::Opening:
        // The invoicing series ("S...") is not signed for here; cancelled D.O are not awaited.
        sql +=
            QStringLiteral(" AND h.DeliverableID NOT LIKE 'S%' AND NOT EXISTS (SELECT 1 FROM DeliverCancel x "
                           "WHERE x.DeliverableID = h.DeliverableID)");
        ascending = true;
        break;
    case ReturnSearch::Kind::Number:
        contains("h.DeliverableID", s.number);
        break;
    case ReturnSearch::Kind::Po:
        contains("d.CorespondingPoid", s.po);
        break;
    case ReturnSearch::Kind::Dates:
        if (!s.number.isEmpty()) contains("h.DeliverableID", s.number);
        if (!s.po.isEmpty()) contains("d.CorespondingPoid", s.po);
        // The end is exclusive: 1 to 31 March takes everything before 1 April 00:00, whatever the
        // time of day.
        sql += QStringLiteral(" AND h.DeliveryDate >= ? AND h.DeliveryDate < ?");
        p.push_back(util::dayStart(s.from));
        p.push_back(util::dayAfter(s.to));
        break;
    }
    sql += ascending ? QStringLiteral(" ORDER BY 1, 2, 3, 4") : QStringLiteral(" ORDER BY 1 DESC, 2, 3, 4");
    return db.query(sql, p);
}

bool recordReturn(db::Database& db, const QString& deliverableId, const QDate& day) {
    return db.transact([&] {
        // A repeated return changes nothing, so the day first recorded stays.
        if (db.value(QStringLiteral("SELECT 1 FROM SOrderDeliveryBack WHERE DeliverableID = ?"),
                     {deliverableId})
                .isValid())
            return false;
        db.exec(QStringLiteral("INSERT INTO SOrderDeliveryBack (DeliverableID, ShipDate) VALUES (?, ?)"),
                {deliverableId, day});
        return true;
    });
}

} // namespace delivery
