#include "export/ExportOrders.h"

#include "db/NumberAllocator.h"
#include "masterdata/Parties.h"
#include "masterdata/StockBook.h"
#include "util/DateKeys.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace exporting {

namespace {

void requirePosting(db::Database& db, const char* what) {
    if (!db.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A %1 was asked for outside a posting").arg(QLatin1String(what)));
}

QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

bool validQuantity(double q) {
    return std::isfinite(q) && q > 0;
}

void requireHeader(db::Database& db, const QString& orderId) {
    const QString sql = db.isPostgreSQL()
                            ? QStringLiteral("SELECT 1 FROM SOrderEXP WHERE OrderID = ? FOR SHARE")
                            : QStringLiteral("SELECT 1 FROM SOrderEXP WHERE OrderID = ?");
    if (!db.value(sql, {orderId}).isValid()) throw PostingRefused(PostingRefused::Reason::NoOrderHeader);
}

bool productExists(db::Database& db, const QString& productId) {
    return db.value(QStringLiteral("SELECT 1 FROM SProduct WHERE ProductID = ?"), {productId}).isValid();
}

QDateTime atNoon(const QDate& d) {
    return QDateTime(d, QTime(12, 0, 0));
}

double openQuantity(double ordered, double delivered) {
    return std::max(0.0, ordered - delivered);
}

void releaseFromOrder(db::Database& db, const QString& productId, double qty) {
    if (qty == 0) return;
    try {
        masterdata::StockBook(db).orderLineRemoved(productId, qty);
    } catch (const masterdata::ProductNotFound&) {
        // A product that no longer exists has nothing to lower.
    }
}

// A proposal ("EXP/yymmdd-nnn") is saved under its day's next number at this moment.
QString numberForNewOrder(db::Database& db, const QString& typed) {
    static const QRegularExpression series(QStringLiteral("^EXP/(\\d\\d)(\\d\\d)(\\d\\d)-\\d{3}$"));
    const auto m = series.match(typed);
    if (!m.hasMatch()) return typed;
    const QDate day(2000 + m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!day.isValid()) return typed;
    return nextExportOrderNumber(db, day);
}

const QString kLineJoin = QStringLiteral(
    " FROM (((SPartyDetail INNER JOIN SOrganizationEXP ON SPartyDetail.PersonID = SOrganizationEXP.PersonID) "
    "INNER JOIN SOrderEXP ON SOrganizationEXP.OrgID = SOrderEXP.OrgID) "
    "INNER JOIN SOrderItemEXP ON SOrderEXP.OrderID = SOrderItemEXP.OrderID) "
    "INNER JOIN SProduct ON SOrderItemEXP.ProductID = SProduct.ProductID ");

const QString kLineCommon = QStringLiteral(
    "SOrderItemEXP.OrderItemSeqID, SOrderItemEXP.ProductID, SOrderItemEXP.Quantity, SOrderItemEXP.UnitPrice, "
    "SPartyDetail.KD_Cust, SPartyDetail.Perusahaan, SProduct.BahanBarang, SProduct.Jenis, SProduct.Panjang, "
    "SProduct.Satuan, SProduct.Color, ");

} // namespace

// ---- Numbers --------------------------------------------------------------------

db::NumberSeries exportOrderSeries(const QDate& day) {
    return {QStringLiteral("SOrderEXP"),
            QStringLiteral("OrderID"),
            QStringLiteral("EXP/") + util::yymmdd(day) + QLatin1Char('-'),
            3,
            {},
            {}};
}

QString proposedExportOrderNumber(db::Database& db, const QDate& day) {
    return db::NumberAllocator::proposed(db, exportOrderSeries(day));
}

QString nextExportOrderNumber(db::Database& db, const QDate& day) {
    return db::NumberAllocator::next(db, exportOrderSeries(day));
}

qint64 nextExportOrgId(db::Database& db) {
    const db::NumberSeries s{QStringLiteral("SOrganizationEXP"), QStringLiteral("OrgID"), {}, 0, {}, {}};
    const qint64 n = db::NumberAllocator::nextValue(db, s);
    if (n == 1 && !db.value(QStringLiteral("SELECT 1 FROM SOrganizationEXP")).isValid()) return 0;
    return n;
}

qint64 nextExportLineNumber(db::Database& db) {
    requirePosting(db, "line number");
    const db::NumberSeries s{
        QStringLiteral("SOrderItemEXP"), QStringLiteral("ProductFeatureId"), {}, 0, {}, {}};
    return db::NumberAllocator::nextValue(db, s);
}

// ---- Header ---------------------------------------------------------------------

HeaderSaved saveExportHeader(db::Database& db, const HeaderInput& in, const PostingUser& user) {
    return db.transact([&] {
        const auto person = masterdata::customerPersonId(db, in.kdCust);
        if (!person) throw PostingRefused(PostingRefused::Reason::UnknownCustomer);
        HeaderSaved out;
        const bool exists =
            !in.proposal &&
            db.value(QStringLiteral("SELECT 1 FROM SOrderEXP WHERE OrderID = ?"), {in.orderId}).isValid();
        out.isNew = !exists;
        out.orderId = in.proposal ? numberForNewOrder(db, in.orderId) : in.orderId;
        out.orgId = nextExportOrgId(db);
        db.exec(QStringLiteral("INSERT INTO SOrganizationEXP (OrgID, PersonID, Type) VALUES (?, ?, '1')"),
                {out.orgId, *person});
        if (exists) {
            db.exec(QStringLiteral("UPDATE SOrderEXP SET PO = ?, OrderDate = ?, EntryDate = ?, OrgID = ?, "
                                   "DivisiCode = ?, pbb = ? WHERE OrderID = ?"),
                    {in.po, in.orderDate, QDateTime(user.now.date(), QTime(0, 0)), out.orgId, in.divisi,
                     in.pbb, out.orderId});
            db.exec(QStringLiteral(
                        "UPDATE UserTrans SET CorespondingPoid = ?, UserName = ? WHERE CorespondingPoid = ?"),
                    {in.po, user.userId.toUpper(), in.po});
        } else {
            const QDateTime orderDate(in.orderDate.date(), user.now.time());
            db.exec(
                QStringLiteral("INSERT INTO SOrderEXP (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, "
                               "pbb, UserEntry) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {out.orderId, in.po, orderDate, user.now, out.orgId, in.divisi, orNull(in.pbb),
                 user.userId.toUpper()});
        }
        if (in.retur &&
            !db.value(QStringLiteral("SELECT 1 FROM SOrderReturEXP WHERE CorespondingPoid = ?"), {in.po})
                 .isValid())
            db.exec(QStringLiteral("INSERT INTO SOrderReturEXP (CorespondingPoid) VALUES (?)"), {in.po});
        return out;
    });
}

bool deleteEmptyExportHeader(db::Database& db, const QString& orderId) {
    return db.transact([&] {
        if (db.isPostgreSQL() &&
            !db.value(QStringLiteral("SELECT 1 FROM SOrderEXP WHERE OrderID = ? FOR UPDATE"), {orderId})
                 .isValid())
            return false;
        return db.exec(QStringLiteral("DELETE FROM SOrderEXP WHERE OrderID = ? AND NOT EXISTS "
                                      "(SELECT 1 FROM SOrderItemEXP WHERE SOrderItemEXP.OrderID = "
                                      "SOrderEXP.OrderID)"),
                       {orderId}) > 0;
    });
}

// ---- Lines ----------------------------------------------------------------------

LineAdded addExportLine(db::Database& db, const LineInput& in) {
    return db.transact([&] {
        if (!validQuantity(in.quantity)) throw PostingRefused(PostingRefused::Reason::BadQuantity);
        requireHeader(db, in.orderId);
        if (!productExists(db, in.productId)) throw PostingRefused(PostingRefused::Reason::UnknownProduct);
        if (db.value(
                  QStringLiteral("SELECT 1 FROM SOrderItemEXP WHERE CorespondingPoid = ? AND ProductID = ?"),
                  {in.po, in.productId})
                .isValid())
            throw PostingRefused(PostingRefused::Reason::DuplicateProduct);
        LineAdded out;
        out.lineNumber = nextExportLineNumber(db);
        out.orderItemSeqId = sales::insertOrderLine(db, QStringLiteral("SOrderItemEXP"), in, out.lineNumber);
        masterdata::StockBook(db).orderLineAdded(in.productId, in.quantity);
        return out;
    });
}

std::optional<StoredLine> storedExportLine(db::Database& db, qint64 orderItemSeqId) {
    return sales::storedLineIn(db, QStringLiteral("SOrderItemEXP"), orderItemSeqId);
}

void changeExportLine(db::Database& db, qint64 orderItemSeqId, const LineInput& in, const QString& kdCust,
                      const PostingUser& user) {
    db.transact([&] {
        const auto old = storedExportLine(db, orderItemSeqId);
        if (!old) throw PostingRefused(PostingRefused::Reason::LineNotFound);
        if (!validQuantity(in.quantity) || in.quantity < old->delivered)
            throw PostingRefused(PostingRefused::Reason::BadQuantity);
        const bool sameProduct = old->productId.compare(in.productId, Qt::CaseInsensitive) == 0;
        // What has been packed belongs to the product it was packed as.
        if (!sameProduct && old->delivered > 0) throw PostingRefused(PostingRefused::Reason::LineDelivered);
        requireHeader(db, in.orderId);
        if (!productExists(db, in.productId)) throw PostingRefused(PostingRefused::Reason::UnknownProduct);

        db.exec(QStringLiteral(
                    "INSERT INTO SOrderItemEdit (OrderID, CorespondingPoid, KD_Cust, ProductID, Quantity, "
                    "toproductid, toquantity, UserEntry, editdate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {in.orderId, in.po, kdCust, old->productId, old->quantity, in.productId, in.quantity,
                 user.userId.toUpper(), user.now});
        db.exec(QStringLiteral(
                    "UPDATE SOrderItemEXP SET OrderID = ?, Type = ?, ProductID = ?, PartId = ?, "
                    "Quantity = ?, EstDeliveryDate = ?, ShippingInstructions = ?, CorespondingPoid = ?, "
                    "ItemDescription = ?, Comment = ?, Protect = 1 WHERE OrderItemSeqID = ?"),
                {in.orderId, in.type, in.productId, in.partId, in.quantity, atNoon(in.estDeliveryDate),
                 in.shippingInstructions, in.po, in.itemDescription, in.comment, orderItemSeqId});

        // Only what is still open stands in QuantityInOrder.
        masterdata::StockBook book(db);
        const double oldOpen = openQuantity(old->quantity, old->delivered);
        const double newOpen = openQuantity(in.quantity, old->delivered);
        if (!sameProduct && !productExists(db, old->productId))
            book.orderLineAdded(in.productId, newOpen);
        else
            book.orderLineChanged(old->productId, oldOpen, in.productId, newOpen);
    });
}

bool removeExportLine(db::Database& db, qint64 orderItemSeqId, const QString& kdCust,
                      const PostingUser& user) {
    return db.transact([&] {
        const auto l = storedExportLine(db, orderItemSeqId);
        if (!l) return false;
        if (l->delivered > 0) throw PostingRefused(PostingRefused::Reason::LineDelivered);
        releaseFromOrder(db, l->productId, openQuantity(l->quantity, l->delivered));
        db.exec(QStringLiteral(
                    "INSERT INTO SOrderItemDelete (OrderID, ProductID, PartId, Quantity, EstDeliveryDate, "
                    "CorespondingPoid, KD_Cust, UserEntry, DeleteDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {l->orderId, l->productId, l->partId, l->quantity, l->estDeliveryDate, l->po, kdCust,
                 user.userId.toUpper(), user.now});
        db.exec(QStringLiteral("DELETE FROM SOrderItemEXP WHERE OrderItemSeqID = ?"), {orderItemSeqId});
        return true;
    });
}

void cancelExportOrder(db::Database& db, const CancelInput& in, const PostingUser& user) {
    db.transact([&] {
        const db::Result lines = db.query(
            QStringLiteral("SELECT ProductID, Quantity, Ndeliver FROM SOrderItemEXP WHERE OrderID = ?"),
            {in.orderId});
        if (lines.empty()) throw PostingRefused(PostingRefused::Reason::NoLinesForPo);
        db.exec(QStringLiteral(
                    "INSERT INTO SOrderCancel (OrderID, OrderDate, PO, UserEntry, CancelDate, KD_Cust) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {in.orderId, in.orderDate, in.po, user.userId.toUpper(), user.now, in.kdCust});
        db.exec(QStringLiteral("DELETE FROM SOrderEXP WHERE OrderID = ?"), {in.orderId});
        for (int i = 0; i < lines.size(); ++i)
            releaseFromOrder(db, lines.at(i, 0).toString(),
                             openQuantity(lines.at(i, 1).toDouble(), lines.at(i, 2).toDouble()));
        db.exec(QStringLiteral("DELETE FROM SOrderItemEXP WHERE OrderID = ?"), {in.orderId});
    });
}

// ---- What the window reads -----------------------------------------------------------

db::Result exportOrderLines(db::Database& db, LineLookup how, const QString& key) {
    QString first = QStringLiteral("SELECT SOrderEXP.OrderID, ");
    QString tail = QStringLiteral("SOrderItemEXP.Type, SOrderItemEXP.CorespondingPoid, "
                                  "SOrderItemEXP.EstDeliveryDate, SOrderItemEXP.Protect");
    QString where = QStringLiteral("WHERE SOrderItemEXP.OrderID = ?");
    switch (how) {
    case LineLookup::ByNumber:
        break;
    case LineLookup::ByNumberOnActivation:
        tail = QStringLiteral("SOrderItemEXP.EstDeliveryDate, SOrderItemEXP.Protect");
        break;
    case LineLookup::ByPickedPo:
        first = QStringLiteral("SELECT SOrderEXP.OrderID AS OrderNo, ");
        where = QStringLiteral("WHERE SOrderItemEXP.CorespondingPoid = ?");
        break;
    case LineLookup::ByPoOnEnter:
        first = QStringLiteral("SELECT SOrderEXP.OrderID AS OrderNo, ");
        tail = QStringLiteral("SOrderItemEXP.Type, SOrderItemEXP.CorespondingPoid, SOrderItemEXP.Protect");
        where = QStringLiteral("WHERE SOrderItemEXP.CorespondingPoid = ?");
        break;
    }
    return db.query(first + kLineCommon + tail + kLineJoin + where +
                        QStringLiteral(" ORDER BY SOrderEXP.OrderID ASC, SOrderItemEXP.OrderItemSeqID ASC"),
                    {key});
}

std::optional<OrderHeader> exportOrderHeader(db::Database& db, const QString& orderId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT SOrderEXP.OrderID, SOrderEXP.OrderDate, SOrderEXP.DivisiCode, SOrderEXP.pbb, "
            "SOrganizationEXP.PersonID, SOrderEXP.PO, SOrderEXP.Currency FROM SOrderEXP INNER JOIN "
            "SOrganizationEXP ON SOrderEXP.OrgID = SOrganizationEXP.OrgID WHERE SOrderEXP.OrderID = ?"),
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

bool exportPoInUse(db::Database& db, const QString& po, const QString& exceptOrderId) {
    return db
        .value(QStringLiteral(
                   "SELECT 1 FROM SOrderItemEXP WHERE CorespondingPoid = ? AND COALESCE(OrderID, '') <> ?"),
               {po, exceptOrderId.isEmpty() ? QStringLiteral("")
                                            : exceptOrderId}) // never NULL: NULL matches nothing
        .isValid();
}

bool exportPoMarkedRetur(db::Database& db, const QString& po) {
    return db
        .value(QStringLiteral("SELECT 1 FROM SOrderEXP WHERE PO = ? AND PO IN "
                              "(SELECT CorespondingPoid FROM SOrderReturEXP)"),
               {po})
        .isValid();
}

QVariant exportLineNumberOf(db::Database& db, qint64 orderItemSeqId) {
    return db.value(QStringLiteral("SELECT ProductFeatureId FROM SOrderItemEXP WHERE OrderItemSeqID = ?"),
                    {orderItemSeqId});
}

} // namespace exporting
