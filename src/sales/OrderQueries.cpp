#include "sales/OrderQueries.h"

#include "util/DateKeys.h"

namespace sales {

namespace {

const QString kLineJoin = QStringLiteral(
    " FROM (((SPartyDetail INNER JOIN SOrganization ON SPartyDetail.PersonID = SOrganization.PersonID) "
    "INNER JOIN SOrder ON SOrganization.OrgID = SOrder.OrgID) "
    "INNER JOIN SOrderItem ON SOrder.OrderID = SOrderItem.OrderID) "
    "INNER JOIN SProduct ON SOrderItem.ProductID = SProduct.ProductID ");

const QString kLineCommon = QStringLiteral(
    "SOrderItem.OrderItemSeqID, SOrderItem.ProductID, SOrderItem.Quantity, SOrderItem.UnitPrice, "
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

db::Result orderLines(db::Database& db, LineLookup how, const QString& key) {
    QString first = QStringLiteral("SELECT SOrder.OrderID, ");
    QString tail = QStringLiteral(
        "SOrderItem.Type, SOrderItem.CorespondingPoid, SOrderItem.EstDeliveryDate, SOrderItem.Protect");
    QString where = QStringLiteral("WHERE SOrderItem.OrderID = ?");
    switch (how) {
    case LineLookup::ByNumber:
        break;
    case LineLookup::ByNumberOnActivation:
        tail = QStringLiteral("SOrderItem.EstDeliveryDate, SOrderItem.Protect");
        break;
    case LineLookup::ByPickedPo:
        first = QStringLiteral("SELECT SOrder.OrderID AS OrderNo, ");
        where = QStringLiteral("WHERE SOrderItem.CorespondingPoid = ?");
        break;
    case LineLookup::ByPoOnEnter:
        first = QStringLiteral("SELECT SOrder.OrderID AS OrderNo, ");
        tail = QStringLiteral("SOrderItem.Type, SOrderItem.CorespondingPoid, SOrderItem.Protect");
        where = QStringLiteral("WHERE SOrderItem.CorespondingPoid = ?");
        break;
    }
    return db.query(first + kLineCommon + tail + kLineJoin + where +
                        QStringLiteral(" ORDER BY SOrder.OrderID ASC, SOrderItem.OrderItemSeqID ASC"),
                    {key});
}

std::optional<OrderHeader> orderHeader(db::Database& db, const QString& orderId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT SOrder.OrderID, SOrder.OrderDate, SOrder.DivisiCode, SOrder.pbb, "
                       "SOrganization.PersonID, SOrder.PO, SOrder.Currency FROM SOrder INNER JOIN "
                       "SOrganization ON SOrder.OrgID = SOrganization.OrgID WHERE SOrder.OrderID = ?"),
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
    return db
        .value(QStringLiteral(
                   "SELECT 1 FROM SOrderItem WHERE CorespondingPoid = ? AND COALESCE(OrderID, '') <> ?"),
               {po, exceptOrderId})
        .isValid();
}

bool poMarkedRetur(db::Database& db, const QString& po) {
    return db
        .value(QStringLiteral(
                   "SELECT 1 FROM SOrder WHERE PO = ? AND PO IN (SELECT CorespondingPoid FROM SOrderRetur)"),
               {po})
        .isValid();
}

bool poHasProduct(db::Database& db, const QString& po, const QString& productId) {
    return db
        .value(QStringLiteral("SELECT 1 FROM SOrderItem WHERE CorespondingPoid = ? AND ProductID = ?"),
               {po, productId})
        .isValid();
}

QVariant lineNumberOf(db::Database& db, qint64 orderItemSeqId) {
    return db.value(QStringLiteral("SELECT ProductFeatureId FROM SOrderItem WHERE OrderItemSeqID = ?"),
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
