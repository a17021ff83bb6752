/*
 * Refills one of four MySQL tables from the main database. sourceOf chooses the select and its
 * parameters, mySqlSourceRows counts its rows, and copyToMySql reads them all before it empties
 * and fills the target in one transaction. Rows MySQL refuses are collected in the result while
 * the others go in, but a lost connection fails the whole copy.
 */
#include "exchange/MySqlTransfer.h"
#include "util/Numbers.h"

namespace exchange {

namespace {

const char* kOrderJoin =
    "FROM SPartyDetail P INNER JOIN SOrganization G ON P.PersonID = G.PersonID "
    "INNER JOIN SOrder O ON G.OrgID = O.OrgID INNER JOIN SOrderItem I ON O.OrderID = I.OrderID "
    "INNER JOIN SProduct S ON I.ProductID = S.ProductID ";
const char* kNoReturn =
    "NOT EXISTS (SELECT 1 FROM SOrderRetur R WHERE R.CorespondingPoid = I.CorespondingPoid)";

struct Source {
    QString sql;
    db::Params params;
};

Source sourceOf(MySqlCopy copy, const QDate& day) {
    // The range is half open: for the 5th it runs from the 5th 00:00 up to, but not including, the
    // 6th 00:00, so a time such as 23:59:59.9 still counts. Customers and Outstanding do not
    // depend on the day.
    const db::Params range{QDateTime(day, QTime(0, 0)), QDateTime(day.addDays(1), QTime(0, 0))};
    switch (copy) {
    case MySqlCopy::Customers:
        return {QStringLiteral("SELECT Perusahaan, Kd_Cust, Status FROM SPartyDetail WHERE PartyID = '8' "
                               "AND Status > 0 ORDER BY Kd_Cust"),
                {}};
    case MySqlCopy::Outstanding:
        return {
            QStringLiteral("SELECT P.Kd_Cust, I.CorespondingPoid, O.OrderDate, I.EstDeliveryDate, S.Grup, "
                           "S.ConID, S.Panjang, S.Color, I.Quantity, I.Ndeliver ") +
                QLatin1String(kOrderJoin) +
                QStringLiteral("WHERE I.Status = 0 AND I.Type = 1 AND I.OrderID LIKE 'SO%' AND ") +
                QLatin1String(kNoReturn) + QStringLiteral(" ORDER BY I.OrderItemSeqID"),
            {}};
    case MySqlCopy::Orders:
        return {QStringLiteral("SELECT P.KD_Cust, I.CorespondingPoid, S.Grup, S.ConID, S.Panjang, S.Color, "
                               "I.Quantity, I.EstDeliveryDate ") +
                    QLatin1String(kOrderJoin) +
                    QStringLiteral("WHERE I.Type = 1 AND O.OrderDate >= ? AND O.OrderDate < ? AND ") +
                    QLatin1String(kNoReturn) + QStringLiteral(" ORDER BY I.OrderItemSeqID"),
                range};
    // A PO can have several order lines, and joining them would repeat the delivery line for each.
    // The subquery with MIN gives one customer per line instead, and EXISTS drops lines whose PO
    // is on no order.
    case MySqlCopy::Deliveries:
        break;
    }
    // Each D.O line once, with the customer of the order its PO belongs to.
    return {
        QStringLiteral(
            "SELECT (SELECT MIN(P.KD_Cust) FROM SOrder O INNER JOIN SOrderItem I ON O.OrderID = I.OrderID "
            "INNER JOIN SOrganization G ON O.OrgID = G.OrgID INNER JOIN SPartyDetail P ON G.PersonID = "
            "P.PersonID WHERE I.CorespondingPoid = L.CorespondingPoid), L.CorespondingPoid, L.DeliverableID, "
            "S.Grup, S.ConID, S.Panjang, S.Color, L.Quantity FROM SOrderDeliveryDetail L "
            "INNER JOIN SOrderDeliverable D ON D.DeliverableID = L.DeliverableID "
            "INNER JOIN SProduct S ON S.ProductID = L.ProductID "
            "WHERE EXISTS (SELECT 1 FROM SOrderItem I WHERE I.CorespondingPoid = L.CorespondingPoid) "
            "AND NOT EXISTS (SELECT 1 FROM DeliverCancel C WHERE C.DeliverableID = L.DeliverableID) "
            "AND L.TglCetak >= ? AND L.TglCetak < ? ORDER BY L.DeliverableID, L.No"),
        range};
}

// Formats the 5th of March 2024 as 03/05/24. A null or unreadable date gives a null string.
QString shortDate(const QVariant& v) {
    const QDateTime d = v.toDateTime();
    return v.isNull() || !d.isValid() ? QString() : d.date().toString(QStringLiteral("MM/dd/yy"));
}

} // namespace

int mySqlSourceRows(db::Database& main, MySqlCopy copy, const QDate& day) {
    const Source s = sourceOf(copy, day);
    return main.value(QStringLiteral("SELECT COUNT(*) FROM (") + s.sql + QStringLiteral(") x"), s.params)
        .toInt();
}

MySqlCopyResult copyToMySql(db::Database& main, db::Database& mysql, MySqlCopy copy, const QDate& day,
                            const QDateTime& now, const std::function<void(int, int)>& progress) {
    const Source s = sourceOf(copy, day);
    // Read in full before the MySQL transaction starts, so an error in the main database leaves
    // the MySQL table as it was.
    const db::Result rows = main.query(s.sql, s.params);
    static const char* tables[] = {"member", "os", "po", "del"};
    // Indexed by the numeric value of copy, so the array must keep the order of the enum.
    const QString table = QLatin1String(tables[int(copy)]);
    QString insert;
    switch (copy) {
    case MySqlCopy::Customers:
        insert =
            QStringLiteral("INSERT INTO member (member_id, member_pass, Name, Status) VALUES (?, ?, ?, ?)");
        break;
    case MySqlCopy::Outstanding:
        insert = QStringLiteral(
            "INSERT INTO os (Kd_Cust, CorespondingPoid, OrderDate, EstDeliveryDate, Grup, ConID, "
            "Panjang, Color, Quantity, Ndeliver, Outstanding, TglTransfer) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        break;
    case MySqlCopy::Orders:
        insert = QStringLiteral(
            "INSERT INTO po (Kd_Cust, CorespondingPoid, Grup, ConID, Panjang, Color, Quantity, "
            "OrderDate, EstDeliveryDate, TglTransfer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        break;
    case MySqlCopy::Deliveries:
        insert =
            QStringLiteral("INSERT INTO del (Kd_Cust, CorespondingPoid, DeliverableID, Grup, ConID, Panjang, "
                           "Color, Quantity, TglTransfer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        break;
    }
    // Supplies the values in the order of the placeholders above, reading source columns by
    // position. A change to a select in sourceOf has to be followed here.
    auto valuesOf = [&](int r) -> db::Params {
        auto v = [&](int c) { return rows.at(r, c); };
        switch (copy) {
        case MySqlCopy::Customers:
            return {v(0).toString().left(4), v(1), v(0), v(2)};
        case MySqlCopy::Outstanding:
            // The Outstanding column is computed as Quantity less Ndeliver: 100 ordered and 30
            // delivered give 70. A null counts as 0 in this sum.
            return {v(0),
                    v(1),
                    shortDate(v(2)),
                    shortDate(v(3)),
                    v(4),
                    v(5),
                    v(6),
                    v(7),
                    v(8),
                    v(9),
                    v(8).toDouble() - v(9).toDouble(),
                    now};
        case MySqlCopy::Orders:
            // The query admits only orders of this day, so the day itself serves as OrderDate,
            // without the time.
            return {v(0), v(1), v(2), v(3), v(4), v(5), v(6), QDateTime(day, QTime(0, 0)), shortDate(v(7)),
                    now};
        case MySqlCopy::Deliveries:
            break;
        }
        return {v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), now};
    };

    MySqlCopyResult result;
    mysql.transact(
        [&] {
            // Starts the counts afresh, so they stay right should the body be run more than once.
            result = {};
            // DELETE can be rolled back with the transaction, whereas TRUNCATE commits implicitly
            // in MySQL and would lose the old rows if the copy failed.
            mysql.exec(QStringLiteral("DELETE FROM ") + table);
            for (int r = 0; r < rows.size(); ++r) {
                try {
                    // A savepoint per row: a refused row leaves the others standing.
                    mysql.transact([&] { mysql.exec(insert, valuesOf(r)); });
                    ++result.copied;
                } catch (const db::Error& e) {
                    // A lost connection is no refused row: the whole copy failed.
                    if (e.kind() == db::Error::Kind::Connection) throw;
                    // Identifies the refused row by its first values, up to three, followed by the
                    // database's message.
                    QStringList shown;
                    for (int c = 0; c < std::min(3, rows.columnCount()); ++c)
                        shown << util::valueText(rows.at(r, c));
                    result.refused << shown.join(QStringLiteral(", ")) + QStringLiteral(": ") + e.message();
                }
                // Refused rows count as progress too, so the last call reaches the total.
                if (progress) progress(r + 1, rows.size());
            }
        },
        1);
    return result;
}

} // namespace exchange
