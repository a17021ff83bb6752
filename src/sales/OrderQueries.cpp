#include "sales/OrderQueries.h"
#include "db/BadValue.h"

#include "util/DateKeys.h"

namespace sales {

namespace {

// %1 the header table, %2 the line table, %3 the link table.
const QString kLineJoin =
    QStringLiteral(" FROM (((SPartyDetail INNER JOIN %3 ON SPartyDetail.PersonID = %3.PersonID) "
                   "INNER JOIN %1 ON %3.OrgID = %1.OrgID) "
                   "INNER JOIN %2 ON %1.OrderID = %2.OrderID) "
                   "INNER JOIN SProduct ON %2.ProductID = SProduct.ProductID ");

const QString kLineCommon = QStringLiteral(
    "%2.OrderItemSeqID, %2.ProductID, %2.Quantity, %2.UnitPrice, "
    "SPartyDetail.KD_Cust, SPartyDetail.Perusahaan, SProduct.BahanBarang, SProduct.Jenis, SProduct.Panjang, "
    "SProduct.Satuan, SProduct.Color, ");

// The order-to-customer path of every PO list. CROSS JOIN keeps SQLite on the
// orders first; PostgreSQL plans it as the inner join it is.
const QString kPoTables =
    QStringLiteral(" FROM SOrder CROSS JOIN SOrderItem CROSS JOIN SOrganization CROSS JOIN SPartyDetail");
const QString kPoJoin =
    QStringLiteral(" WHERE SOrder.OrderID = SOrderItem.OrderID AND SOrder.OrgID = SOrganization.OrgID "
                   "AND SOrganization.PersonID = SPartyDetail.PersonID");
const QString kNewestFirst = QStringLiteral(" ORDER BY SOrder.OrderDate DESC LIMIT 100");
const QString kPoLike = QStringLiteral(" AND SOrderItem.CorespondingPoid LIKE ? ESCAPE '\\'");
const QString kCompanyLike = QStringLiteral(" AND SPartyDetail.Perusahaan LIKE ? ESCAPE '\\'");
const QString kOrderedOnDay = QStringLiteral(" AND SOrder.OrderDate >= ? AND SOrder.OrderDate < ?");

// The newest 100 distinct rows of `sql` (SELECT DISTINCT ... WHERE ..., its
// header table `header`). Under DISTINCT neither engine can stop after a page
// of rows, so the statement is first run on the newest orders only, widened
// until the page is full; at the end the whole book. Every row of an order is
// newer than every row of an older order, so a full page of the newest orders
// is the page of the whole book.
db::Result newestHundred(db::Database& db, const QString& header, const QString& sql,
                         const db::Params& params) {
    const QString newest = QStringLiteral(" ORDER BY %1.OrderDate DESC LIMIT 100").arg(header);
    for (const int orders : {2000, 20000}) {
        const QVariant since =
            db.value(QStringLiteral("SELECT OrderDate FROM %1 ORDER BY OrderDate DESC LIMIT 1 OFFSET %2")
                         .arg(header)
                         .arg(orders - 1));
        if (since.isNull()) break; // fewer orders than that: the whole book
        db::Params p = params;
        p.push_back(since);
        db::Result r = db.query(sql + QStringLiteral(" AND %1.OrderDate >= ?").arg(header) + newest, p);
        if (r.size() >= 100) return r;
    }
    return db.query(sql + newest, params);
}

db::Result newestHundred(db::Database& db, const QString& sql, const db::Params& params = {}) {
    return newestHundred(db, QStringLiteral("SOrder"), sql, params);
}

// Orders to take the page from: the newest `orders` of those `qualifies` (a
// condition on SOrder, with its parameters) accepts.
struct Take {
    QString qualifies;
    db::Params params;
    int orders;
};

// The newest 100 distinct rows of `sql` (SELECT DISTINCT ... WHERE ..., over
// SOrder) when its rows come from orders far apart, as the delivered lists' do:
// the newest orders have no D.O yet, so a window of the newest orders finds
// nothing and the next one joins a year of lines. Here the orders are walked
// newest first through the date index, a take's condition (met by every order
// with a row) probed for each through its indexes, and the list is read from
// the orders taken only. Every order newer than the last one taken is in, so a
// full page of them is the page of the whole book; so is any page when fewer
// orders than asked qualify. Otherwise the next take, at the end the whole book.
db::Result newestHundredOf(db::Database& db, std::initializer_list<Take> takes, const QString& sql,
                           const db::Params& params) {
    for (const Take& t : takes) {
        const db::Result taken = db.query(
            QStringLiteral("SELECT SOrder.OrderID FROM SOrder WHERE %1 ORDER BY SOrder.OrderDate DESC "
                           "LIMIT %2")
                .arg(t.qualifies)
                .arg(t.orders),
            t.params);
        // As many marks as asked, the unused ones NULL, so each size is one prepared statement.
        db::Params p = params;
        for (int i = 0; i < t.orders; ++i)
            p.push_back(i < taken.size() ? taken.at(i, 0) : QVariant());
        QStringList marks(t.orders, QStringLiteral("?"));
        db::Result r = db.query(
            sql + QStringLiteral(" AND SOrder.OrderID IN (%1)").arg(marks.join(u',')) + kNewestFirst, p);
        if (r.size() >= 100 || taken.size() < t.orders) return r;
    }
    return db.query(sql + kNewestFirst, params);
}

} // namespace

const OrderTables& domesticTables() {
    static const OrderTables t{QStringLiteral("SOrder"), QStringLiteral("SOrderItem"),
                               QStringLiteral("SOrganization"), QStringLiteral("SOrderRetur")};
    return t;
}

db::Money linesTotal(const db::Result& lines) {
    db::Money total;
    for (int i = 0; i < lines.size(); ++i)
        total += db::Money::fromVariant(lines.at(i, kLinePriceColumn))
                     .times(lines.at(i, kLineQuantityColumn).toDouble());
    return total;
}

db::Result orderLines(db::Database& db, LineLookup how, const QString& key) {
    return orderLines(db, domesticTables(), how, key);
}

db::Result orderLines(db::Database& db, const OrderTables& t, LineLookup how, const QString& key) {
    QString first = QStringLiteral("SELECT %1.OrderID, ");
    QString tail = QStringLiteral("%2.Type, %2.CorespondingPoid, %2.EstDeliveryDate, %2.Protect");
    QString where = QStringLiteral("WHERE %2.OrderID = ?");
    switch (how) {
    case LineLookup::ByNumber:
        break;
    case LineLookup::ByNumberOnActivation:
        tail = QStringLiteral("%2.EstDeliveryDate, %2.Protect");
        break;
    case LineLookup::ByPickedPo:
        first = QStringLiteral("SELECT %1.OrderID AS OrderNo, ");
        where = QStringLiteral("WHERE %2.CorespondingPoid = ?");
        break;
    case LineLookup::ByPoOnEnter:
        first = QStringLiteral("SELECT %1.OrderID AS OrderNo, ");
        tail = QStringLiteral("%2.Type, %2.CorespondingPoid, %2.Protect");
        where = QStringLiteral("WHERE %2.CorespondingPoid = ?");
        break;
    }
    return db.query((first + kLineCommon + tail + kLineJoin + where +
                     QStringLiteral(" ORDER BY %1.OrderID ASC, %2.OrderItemSeqID ASC"))
                        .arg(t.order, t.item, t.organization),
                    {key});
}

std::optional<QString> partName(db::Database& db, const QString& partId) {
    try {
        const QVariant name = db.value(QStringLiteral("SELECT Name FROM SPart WHERE PartID = ?"), {partId});
        if (name.isValid()) return name.toString();
    } catch (const db::Error& dbErr) {
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    return std::nullopt;
}

std::optional<OrderHeader> orderHeader(db::Database& db, const QString& orderId) {
    return orderHeader(db, domesticTables(), orderId);
}

std::optional<OrderHeader> orderHeader(db::Database& db, const OrderTables& t, const QString& orderId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT %1.OrderID, %1.OrderDate, %1.DivisiCode, %1.pbb, %2.PersonID, %1.PO, "
                       "%1.Currency FROM %1 INNER JOIN %2 ON %1.OrgID = %2.OrgID WHERE %1.OrderID = ?")
            .arg(t.order, t.organization),
        {orderId});
    if (r.empty()) return std::nullopt;
    return OrderHeader{r.at(0, 0).toString(),
                       r.at(0, 1).toDateTime(),
                       r.at(0, 2).toString(),
                       r.at(0, 3).toString(),
                       r.at(0, 4),
                       r.at(0, 5).toString(),
                       r.at(0, 6).toString()};
}

QString customerCode(db::Database& db, const QVariant& personId) {
    if (personId.isNull()) return {};
    return db.value(QStringLiteral("SELECT KD_Cust FROM SPartyDetail WHERE PersonID = ?"), {personId})
        .toString();
}

std::optional<QString> companyName(db::Database& db, const QString& kdCust) {
    const QVariant v = db.value(
        QStringLiteral("SELECT Perusahaan FROM SPartyDetail WHERE KD_Cust = ? ORDER BY PersonID"), {kdCust});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

bool poInUse(db::Database& db, const QString& po, const QString& exceptOrderId) {
    return poInUse(db, domesticTables(), po, exceptOrderId);
}

bool poInUse(db::Database& db, const OrderTables& t, const QString& po, const QString& exceptOrderId) {
    return db
        .value(QStringLiteral("SELECT 1 FROM %1 WHERE CorespondingPoid = ? AND %2 <> ?")
                   .arg(t.item, db.caseBlind(QStringLiteral("COALESCE(OrderID, '')"))),
               {po, exceptOrderId})
        .isValid();
}

bool poMarkedRetur(db::Database& db, const QString& po) {
    return poMarkedRetur(db, domesticTables(), po);
}

bool poMarkedRetur(db::Database& db, const OrderTables& t, const QString& po) {
    return db
        .value(QStringLiteral("SELECT 1 FROM %1 WHERE PO = ? AND PO IN (SELECT CorespondingPoid FROM %2)")
                   .arg(t.order, t.retur),
               {po})
        .isValid();
}

bool poHasProduct(db::Database& db, const QString& po, const QString& productId) {
    return poHasProduct(db, domesticTables(), po, productId);
}

bool poHasProduct(db::Database& db, const OrderTables& t, const QString& po, const QString& productId) {
    return db
        .value(QStringLiteral("SELECT 1 FROM %1 WHERE CorespondingPoid = ? AND ProductID = ?").arg(t.item),
               {po, productId})
        .isValid();
}

QVariant lineNumberOf(db::Database& db, qint64 orderItemSeqId) {
    return lineNumberOf(db, domesticTables(), orderItemSeqId);
}

QVariant lineNumberOf(db::Database& db, const OrderTables& t, qint64 orderItemSeqId) {
    return db.value(QStringLiteral("SELECT ProductFeatureId FROM %1 WHERE OrderItemSeqID = ?").arg(t.item),
                    {orderItemSeqId});
}

db::Result poPickList(db::Database& db, PoList list, const QString& text, const QDate& day) {
    if (list == PoList::Export)
        return newestHundred(
            db, QStringLiteral("SOrderEXP"),
            QStringLiteral(
                "SELECT DISTINCT SOrderItemEXP.CorespondingPoid, SOrderEXP.OrderDate, "
                "SPartyDetail.Perusahaan "
                "FROM SOrderEXP CROSS JOIN SOrderItemEXP CROSS JOIN SOrganizationEXP CROSS JOIN SPartyDetail "
                "WHERE SOrderEXP.OrderID = SOrderItemEXP.OrderID AND SOrderEXP.OrgID = "
                "SOrganizationEXP.OrgID "
                "AND SOrganizationEXP.PersonID = SPartyDetail.PersonID"),
            {});
    const QString select =
        QStringLiteral("SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, "
                       "SPartyDetail.Perusahaan, SPartyDetail.KD_Cust, SPartyDetail.Status") +
        kPoTables + kPoJoin;
    switch (list) {
    case PoList::ByPo:
        return newestHundred(db, select + kPoLike, {db::likeContains(text)});
    case PoList::ByCompany:
        return newestHundred(db, select + kCompanyLike, {db::likeContains(text)});
    case PoList::ByDate:
        // One day's orders: the date index serves the range itself.
        return db.query(select + kOrderedOnDay + kNewestFirst, {util::dayStart(day), util::dayAfter(day)});
    default:
        return newestHundred(db, select + QStringLiteral(" AND SOrderItem.Status = 0"));
    }
}

db::Result poStatusList(db::Database& db, bool notDelivered, StatusList list, const QString& text) {
    const QString like = list == StatusList::ByPo        ? kPoLike
                         : list == StatusList::ByCompany ? kCompanyLike
                                                         : QString();
    const db::Params params = list == StatusList::Opening ? db::Params{} : db::Params{db::likeContains(text)};
    const QString four = QStringLiteral(
        "SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, SPartyDetail.Perusahaan, "
        "SOrderItem.EstDeliveryDate");
    if (notDelivered)
        return newestHundred(
            db, four + kPoTables + kPoJoin + like + QStringLiteral(" AND SOrderItem.Status = 0"), params);
    // Each row is of a line whose PO has a D.O: the orders with such a line are
    // the ones to take. A search takes the newest 500 of them first, as the text
    // typed may be in most POs, whose matches PostgreSQL would take for a few and
    // plan a join of every line for; then the ones with a line that matches.
    const QString delivered = QStringLiteral(
        " AND SOrderItem.CorespondingPoid IN (SELECT CorespondingPoid FROM SOrderDeliverable)");
    const QString hasDelivered =
        QStringLiteral("EXISTS (SELECT 1 FROM SOrderItem WHERE SOrderItem.OrderID = SOrder.OrderID%1") +
        delivered + u')';
    QString matching = hasDelivered.arg(list == StatusList::ByPo ? like : QString());
    if (list == StatusList::ByCompany)
        matching += QStringLiteral(" AND EXISTS (SELECT 1 FROM SOrganization CROSS JOIN SPartyDetail WHERE "
                                   "SOrganization.OrgID = SOrder.OrgID AND SOrganization.PersonID = "
                                   "SPartyDetail.PersonID") +
                    like + u')';
    const std::initializer_list<Take> takes{
        {hasDelivered.arg(QString()), {}, list == StatusList::Opening ? 100 : 500}, {matching, params, 2000}};
    if (list == StatusList::Opening)
        return newestHundredOf(
            db, takes,
            four + QStringLiteral(", SOrderDeliverable.DeliverableID") + kPoTables +
                QStringLiteral(" CROSS JOIN SOrderDeliverable") + kPoJoin +
                QStringLiteral(" AND SOrderDeliverable.CorespondingPoid = SOrderItem.CorespondingPoid") +
                delivered,
            params);
    // The searches list each line of each D.O of the PO, leaving out cancelled D.Os.
    return newestHundredOf(
        db, takes,
        QStringLiteral(
            "SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, SPartyDetail.Perusahaan, "
            "SOrderDeliveryDetail.DeliverableID, SOrderDeliveryDetail.ProductID, SProduct.ConID, "
            "SProduct.Color, SOrderDeliveryDetail.Quantity, SOrderDeliveryDetail.TglCetak") +
            kPoTables + QStringLiteral(" CROSS JOIN SOrderDeliveryDetail CROSS JOIN SProduct") + kPoJoin +
            QStringLiteral(" AND SOrderDeliveryDetail.CorespondingPoid = SOrderItem.CorespondingPoid "
                           "AND SOrderDeliveryDetail.ProductID = SProduct.ProductID") +
            like +
            QStringLiteral(
                " AND SOrderDeliveryDetail.DeliverableID NOT IN (SELECT DeliverableID FROM DeliverCancel)") +
            delivered,
        params);
}

db::Result outstandingPoList(db::Database& db, OutstandingList list, const QString& text, const QDate& day) {
    const QString select =
        QStringLiteral("SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, "
                       "SPartyDetail.Perusahaan, SOrderItem.ProductID, SOrderItem.Quantity, "
                       "SOrderItem.Ndeliver, SOrderItem.EstDeliveryDate") +
        kPoTables + kPoJoin;
    switch (list) {
    case OutstandingList::ByPo:
        return newestHundred(db, select + kPoLike, {db::likeContains(text)});
    case OutstandingList::ByCompany:
        return newestHundred(db, select + kCompanyLike, {db::likeContains(text)});
    case OutstandingList::ByDate:
        // One day's orders: the date index serves the range itself.
        return db.query(select + kOrderedOnDay + kNewestFirst, {util::dayStart(day), util::dayAfter(day)});
    default:
        // The window is the outstanding list: it opens on the lines still open.
        return newestHundred(db, select + QStringLiteral(" AND SOrderItem.Status = 0"));
    }
}

QStringList areaList(db::Database& db) {
    QStringList out{QStringLiteral("All AREA")};
    const db::Result r = db.query(QStringLiteral("SELECT KdWil, Wilayah FROM Wilayah ORDER BY KdWil ASC"));
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString() + r.at(i, 1).toString();
    return out;
}

} // namespace sales
