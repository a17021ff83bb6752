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

// The order-to-customer path of every PO list. The lists want the newest 100
// distinct rows: starting from the orders, newest first along the order-date
// index, lets the engine stop after 100 rows instead of joining and sorting
// every line. CROSS JOIN fixes that order on SQLite; PostgreSQL plans it as the
// inner join it is.
const QString kPoTables =
    QStringLiteral(" FROM SOrder CROSS JOIN SOrderItem CROSS JOIN SOrganization CROSS JOIN SPartyDetail");
const QString kPoJoin =
    QStringLiteral(" WHERE SOrder.OrderID = SOrderItem.OrderID AND SOrder.OrgID = SOrganization.OrgID "
                   "AND SOrganization.PersonID = SPartyDetail.PersonID");
const QString kNewestFirst = QStringLiteral(" ORDER BY SOrder.OrderDate DESC LIMIT 100");
const QString kPoLike = QStringLiteral(" AND SOrderItem.CorespondingPoid LIKE ? ESCAPE '\\'");
const QString kCompanyLike = QStringLiteral(" AND SPartyDetail.Perusahaan LIKE ? ESCAPE '\\'");
const QString kOrderedOnDay = QStringLiteral(" AND SOrder.OrderDate >= ? AND SOrder.OrderDate < ?");

} // namespace

const OrderTables& domesticTables() {
    static const OrderTables t{QStringLiteral("SOrder"), QStringLiteral("SOrderItem"),
                               QStringLiteral("SOrganization"), QStringLiteral("SOrderRetur")};
    return t;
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
        .value(QStringLiteral("SELECT 1 FROM %1 WHERE CorespondingPoid = ? AND COALESCE(OrderID, '') <> ?")
                   .arg(t.item),
               {po, exceptOrderId.isEmpty() ? QStringLiteral("")
                                            : exceptOrderId}) // never NULL: NULL matches nothing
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
        return db.query(QStringLiteral(
            "SELECT DISTINCT SOrderItemEXP.CorespondingPoid, SOrderEXP.OrderDate, SPartyDetail.Perusahaan "
            "FROM SOrderEXP CROSS JOIN SOrderItemEXP CROSS JOIN SOrganizationEXP CROSS JOIN SPartyDetail "
            "WHERE SOrderEXP.OrderID = SOrderItemEXP.OrderID AND SOrderEXP.OrgID = SOrganizationEXP.OrgID "
            "AND SOrganizationEXP.PersonID = SPartyDetail.PersonID ORDER BY SOrderEXP.OrderDate DESC LIMIT "
            "100"));
    const QString select =
        QStringLiteral("SELECT DISTINCT SOrderItem.CorespondingPoid, SOrder.OrderDate, "
                       "SPartyDetail.Perusahaan, SPartyDetail.KD_Cust, SPartyDetail.Status") +
        kPoTables + kPoJoin;
    switch (list) {
    case PoList::ByPo:
        return db.query(select + kPoLike + kNewestFirst, {db::likeContains(text)});
    case PoList::ByCompany:
        return db.query(select + kCompanyLike + kNewestFirst, {db::likeContains(text)});
    case PoList::ByDate:
        return db.query(select + kOrderedOnDay + kNewestFirst, {util::dayStart(day), util::dayAfter(day)});
    default:
        return db.query(select + QStringLiteral(" AND SOrderItem.Status = 0") + kNewestFirst);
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
        return db.query(four + kPoTables + kPoJoin + like + QStringLiteral(" AND SOrderItem.Status = 0") +
                            kNewestFirst,
                        params);
    const QString delivered = QStringLiteral(
        " AND SOrderItem.CorespondingPoid IN (SELECT CorespondingPoid FROM SOrderDeliverable)");
    if (list == StatusList::Opening)
        return db.query(
            four + QStringLiteral(", SOrderDeliverable.DeliverableID") + kPoTables +
            QStringLiteral(" CROSS JOIN SOrderDeliverable") + kPoJoin +
            QStringLiteral(" AND SOrderDeliverable.CorespondingPoid = SOrderItem.CorespondingPoid") +
            delivered + kNewestFirst);
    // The searches list each line of each D.O of the PO, leaving out cancelled D.Os.
    return db.query(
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
            delivered + kNewestFirst,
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
        return db.query(select + kPoLike + kNewestFirst, {db::likeContains(text)});
    case OutstandingList::ByCompany:
        return db.query(select + kCompanyLike + kNewestFirst, {db::likeContains(text)});
    case OutstandingList::ByDate:
        return db.query(select + kOrderedOnDay + kNewestFirst, {util::dayStart(day), util::dayAfter(day)});
    default:
        // The window is the outstanding list: it opens on the lines still open.
        return db.query(select + QStringLiteral(" AND SOrderItem.Status = 0") + kNewestFirst);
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
