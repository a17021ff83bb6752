// Figures as clerks work them out, stored as earlier versions' binary
// arithmetic left them: parts that complete a line, remainders of subtraction,
// round hundred-thousands, the scale's least unit and amounts of 14 digits (of
// the 15 significant digits every engine holds).
// The walks read them wherever the records show: each must show at its scale.
#include "Records.h"

#include "db/Money.h"

namespace testsupport {

namespace {

// The product the product check opens on, then the next ones by code.
QStringList productsShown(db::Database& db) {
    // The product with the longest name comes first, so it takes the first pair of figures. It is
    // skipped when it turns up again among the four by code, so the list ends with four or five
    // products where there are enough.
    QStringList out;
    out << firstValue(db,
                      QStringLiteral("SELECT ProductID FROM SProduct ORDER BY LENGTH(Name) DESC, ProductID "
                                     "LIMIT 1"));
    const db::Result r =
        db.query(QStringLiteral("SELECT ProductID FROM SProduct WHERE Type = 1 ORDER BY ProductID LIMIT 4"));
    for (int i = 0; i < r.size(); ++i)
        if (!out.contains(r.at(i, 0).toString())) out << r.at(i, 0).toString();
    return out;
}

} // namespace

// Opens no window: the first list stays empty, and the second holds steps that overwrite figures
// in the database. The steps write to different tables and none picks its rows by a figure another
// has written, so they do not depend on their order. Rows are picked by longest name, lowest code
// or most purchase lines, with ties settled by a key.
Records figureRecords() {
    return {
        {},
        {
            {"stock and open orders left by subtraction, a round hundred-thousand and the least unit",
             [](db::Database& db) {
                 const QStringList ids = productsShown(db);
                 // Each pair is a quantity and a quantity on order. The subtractions are left to
                 // run in double on purpose: 10.2 - 10.1 gives 0.09999999999999964, not 0.1, and
                 // 150.7 - 100.5 - 50.2 leaves a tiny remainder where decimal arithmetic gives 0.
                 // Writing the results as plain literals would lose those tails.
                 const std::pair<double, double> figures[] = {
                     {150.7 - 150, 12345.6 - 12345}, // 0.7 and 0.6 with their binary tails
                     {150.7 - 100.5 - 50.2, 10.2 - 10.1},
                     {500000, 25.3 * 36},
                     {0.0001, 1000000},
                 };
                 // Stops at the shorter of the two lists, so a fifth product keeps its own figures
                 // and a small table leaves some pairs unused.
                 for (qsizetype i = 0; i < ids.size() && i < qsizetype(std::size(figures)); ++i)
                     db.exec(QStringLiteral("UPDATE SProduct SET Quantity = ?, QuantityInOrder = ? "
                                            "WHERE ProductID = ?"),
                             {figures[i].first, figures[i].second, ids[i]});
             }},
            {"purchase lines received in parts that complete them, a good left by a variance",
             [](db::Database& db) {
                 const QString order = firstValue(
                     db,
                     QStringLiteral("SELECT p.OrderID FROM Purchase p JOIN SUPP s ON s.KD_SUPP = p.SuppID "
                                    "ORDER BY LENGTH(s.COMPANY) DESC, p.OrderID DESC LIMIT 1"));
                 const db::Result lines = db.query(
                     QStringLiteral("SELECT LineID FROM PurchaseDetail WHERE OrderID = ? ORDER BY LineID"),
                     {order});
                 // In decimal each received sum equals what was ordered: 0.4 + 99.9 = 100.3, 40.1
                 // + 40.2 + 40.2 = 120.5, 0.3 + 49.9 = 50.2. The additions are done in double, so
                 // a sum may differ from its order in the last bits. Prices are text, so Money
                 // reads their decimal digits and no double comes between; each must be one parse
                 // accepts, as its result is dereferenced at once.
                 const struct {
                     double ordered, received;
                     const char* price;
                 } parts[] = {{100.3, 0.4 + 99.9, "500000"},
                              {120.5, 40.1 + 40.2 + 40.2, "0.0001"},
                              {50.2, 0.3 + 49.9, "12345678901234.5"}};
                 for (int i = 0; i < lines.size() && i < int(std::size(parts)); ++i)
                     db.exec(
                         QStringLiteral("UPDATE PurchaseDetail SET Quantity = ?, Masuk = ?, Unitprice = ? "
                                        "WHERE LineID = ?"),
                         {parts[i].ordered, parts[i].received,
                          db::Money::parse(QLatin1String(parts[i].price))->toVariant(), lines.at(i, 0)});
                 // The product found on the most purchase lines; its code is matched to KD_BARANG
                 // below.
                 const QString good =
                     firstValue(db, QStringLiteral("SELECT ProductID FROM PurchaseDetail GROUP BY ProductID "
                                                   "ORDER BY COUNT(*) DESC, ProductID LIMIT 1"));
                 // 10 - 9.9 stores 0.09999999999999964, which reads as 0.1 only once rounded to
                 // scale.
                 db.exec(QStringLiteral("UPDATE INVENT SET Qty = ?, HARGA = ? WHERE KD_BARANG = ?"),
                         {10 - 9.9, db::Money::parse(QStringLiteral("100000"))->toVariant(), good});
             }},
            {"an order line priced at a round hundred-thousand, a rupiah invoice of 14 digits",
             [](db::Database& db) {
                 const QString order = firstValue(
                     db, QStringLiteral(
                             "SELECT o.OrderID FROM SOrder o JOIN SOrganization g ON g.OrgID = o.OrgID "
                             "JOIN SPartyDetail s ON s.PersonID = g.PersonID "
                             "ORDER BY LENGTH(s.Perusahaan) DESC, o.OrderID DESC LIMIT 1"));
                 // Matched by OrderID alone, so every line of the order takes this price.
                 db.exec(QStringLiteral("UPDATE SOrderItem SET UnitPrice = ? WHERE OrderID = ?"),
                         {db::Money::fromInt(500000).toVariant(), order});
                 const QString invoice = firstValue(
                     db, QStringLiteral(
                             "SELECT i.NoFaktur FROM SalesInvoice i JOIN SPartyDetail s ON s.KD_Cust = "
                             "i.CustID ORDER BY LENGTH(s.Perusahaan) DESC, i.NoFaktur DESC LIMIT 1"));
                 // Both totals have 14 digits, and the amount due is the total plus a tenth:
                 // 12345678901230 + 1234567890123 = 13580246791353. They are built from whole
                 // numbers, so they carry no binary tail.
                 db.exec(QStringLiteral(
                             "UPDATE SalesInvoice SET Valuta = '1', Kurs = NULL, Total = ?, TotalDue = ? "
                             "WHERE NoFaktur = ?"),
                         {db::Money::fromInt(12345678901230).toVariant(),
                          db::Money::fromInt(13580246791353).toVariant(), invoice});
             }},
        }};
}

} // namespace testsupport
