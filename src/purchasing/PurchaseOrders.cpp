/*
 * Stores and reads purchase orders, their lines and the recap sums in plain SQL. The header has to
 * be saved first, because a line is accepted only for an order that has one. The line postings
 * turn the typed texts into values, lock the stored line and hold it against what the user last
 * saw before they write. A posting that cannot go on throws PurchaseRefused from inside its
 * transaction, and the reason and figures it carries become the user's message. The lists and
 * look-ups only read, and join the supplier and item tables for their names.
 */
#include "purchasing/PurchaseOrders.h"

#include "lookup/RequestCodes.h"
#include "purchasing/PurchaseNumbers.h"
#include "util/DateKeys.h"
#include "util/Numbers.h"

#include <cmath>

namespace purchasing {

namespace {

// An empty text becomes a null parameter, so an order without a request number stores NULL in Pbb
// and not an empty string.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}
// An invalid date becomes a null parameter. The header update relies on it: COALESCE(?, OrderDate)
// falls back to the stored date only when the parameter is null.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// Must run inside the transaction that writes the line, since the lock ends with it. FOR SHARE
// lets two users add lines to one order at the same time, yet it conflicts with the FOR UPDATE
// that deleteEmptyPurchase takes.
void requireHeader(db::Database& db, const QString& orderId) {
    // On a server the header stays locked until the line is in, so a drop of the
    // empty header waits and then sees the line.
    const QString sql = db.isPostgreSQL()
                            ? QStringLiteral("SELECT 1 FROM Purchase WHERE OrderID = ? FOR SHARE")
                            : QStringLiteral("SELECT 1 FROM Purchase WHERE OrderID = ?");
    if (orderId.isEmpty() || !db.value(sql, {orderId}).isValid())
        throw PurchaseRefused(PurchaseRefused::Reason::NoOrderHeader);
}

// The texts of a LineInput once they are read, ready to be bound; the quantity is above 0 here.
struct CheckedLine {
    db::Money price;
    double quantity = 0;
    double discount = 0;
};

// The first box that fails decides the message: item, then price, quantity and discount. Price,
// quantity and discount refusals carry the text as typed, because refusalMessage looks at it again
// to say what is wrong with it.
CheckedLine checkLine(db::Database& db, const LineInput& in) {
    if (in.productId.isEmpty() || !inventItem(db, in.productId))
        throw PurchaseRefused(PurchaseRefused::Reason::UnknownItem);
    CheckedLine c;
    const auto price = db::Money::parse(in.unitPrice.trimmed());
    if (!price) throw PurchaseRefused(PurchaseRefused::Reason::BadPrice, 0, in.unitPrice);
    c.price = *price;
    const auto qty = util::readQuantity(in.quantity);
    // Written as !(x > 0) so that a NaN is refused too: every comparison with NaN is false, and x
    // <= 0 would let it through.
    if (!qty || !(*qty > 0)) throw PurchaseRefused(PurchaseRefused::Reason::BadQuantity, 0, in.quantity);
    c.quantity = *qty;
    const auto discount = discountOf(in.discount);
    // An empty box passes, because discountOf returns a set 0 for it; only a text that cannot be
    // read ends here.
    if (!discount) throw PurchaseRefused(PurchaseRefused::Reason::BadDiscount, 0, in.discount);
    c.discount = *discount;
    return c;
}

// The line by its own key, locked for the posting: its order, its item and
// what was received of it.
struct LineRef {
    // The LineID as the database returned it; the later UPDATE and DELETE bind this value and not
    // the caller's.
    QVariant address;
    QString orderId;
    QString productId;
    // From Masuk; a NULL there reads as 0, nothing received.
    double received = 0;
};
// On PostgreSQL the row stays locked until the transaction ends, so the received quantity cannot
// change between the caller's check and its write. A null key is answered like a missing line,
// without a query.
std::optional<LineRef> lockedLine(db::Database& db, const QVariant& lineId) {
    const QString sql = QStringLiteral("SELECT LineID, OrderID, ProductID, Masuk FROM PurchaseDetail "
                                       "WHERE LineID = ?") +
                        (db.isPostgreSQL() ? QStringLiteral(" FOR UPDATE") : QString());
    const db::Result r = lineId.isValid() && !lineId.isNull() ? db.query(sql, {lineId}) : db::Result();
    if (r.empty()) return std::nullopt;
    return LineRef{r.at(0, 0), r.at(0, 1).toString(), r.at(0, 2).toString(), r.at(0, 3).toDouble()};
}
// Goes at the end of a statement, so the line's key has to be the last parameter bound.
const QString kAddressed = QStringLiteral(" WHERE LineID = ?");

// All joins are inner: a line whose item, item kind or supplier is missing drops out of the lists
// built on this. The text ends in a space so that a WHERE can follow directly.
const QString kLinesFrom =
    QStringLiteral(" FROM PurchaseDetail INNER JOIN INVENT ON INVENT.KD_BARANG = PurchaseDetail.ProductID "
                   "INNER JOIN Purchase ON PurchaseDetail.OrderID = Purchase.OrderID "
                   "INNER JOIN JNS_INV ON INVENT.KD_JENIS = JNS_INV.KD_JENIS "
                   "INNER JOIN SUPP ON Purchase.SuppID = SUPP.KD_SUPP ");

} // namespace

// The switch has no default, which lets the compiler warn when a new Reason gets no text. The
// empty text after it is for a value outside the enum.
QString refusalMessage(const PurchaseRefused& r) {
    using R = PurchaseRefused::Reason;
    switch (r.reason()) {
    case R::UnknownSupplier:
        return QStringLiteral("Supplier ID Not Found");
    case R::RequestNumberTaken:
        return QStringLiteral("Request Number is already used by another order");
    case R::BadPayInDays:
        return QStringLiteral("Payment In must be a number of days");
    case R::NoOrderHeader:
        return QStringLiteral("Save the order first: press DETAIL, then add its lines");
    case R::UnknownItem:
        return QStringLiteral("Item Not Found, choose an item from the list");
    case R::BadPrice:
        // A text that is no number says why; an empty box is asked for.
        if (r.typed().trimmed().isEmpty()) return QStringLiteral("Unit Price must be a number");
        return util::notANumber(QStringLiteral("Unit Price"), r.typed());
    case R::BadQuantity:
        // A figure that reads (0, below 0) is asked for above 0; any other text is told why.
        if (util::notANumberReason(r.typed()).isEmpty() && util::quantityRefusal(r.typed(), {}).isEmpty())
            return QStringLiteral("Quantity must be a number more than 0");
        return util::typedQuantityRefusal(QStringLiteral("Quantity"), r.typed());
    case R::BadDiscount: {
        // Trimmed and stripped of one "%" just as discountOf does it, so the message judges the
        // same text that was refused: "abc%" is explained as "abc".
        QString typed = r.typed().trimmed();
        if (typed.endsWith(QLatin1Char('%'))) typed.chop(1);
        return util::typedQuantityRefusal(QStringLiteral("Discount"), typed);
    }
    case R::BelowReceived:
        return QStringLiteral("Quantity cannot be less than the quantity already received (%1)")
            .arg(util::quantityText(r.received()));
    case R::ItemReceived:
        return QStringLiteral("Goods of this line have been received (%1): the line keeps its item and "
                              "cannot be deleted")
            .arg(util::quantityText(r.received()));
    }
    return {};
}

const QStringList& divisionEntries() {
    // Built at the first call and shared by all later ones, so the returned reference stays valid.
    static const QStringList list = {
        QStringLiteral("PGA Personalia"),      QStringLiteral("PUR Purchasing"),
        QStringLiteral("SAL Sales/Marketing"), QStringLiteral("PCN Production Control"),
        QStringLiteral("ACC Accounting"),      QStringLiteral("DYN Dyeing"),
        QStringLiteral("WIN Winding"),         QStringLiteral("INS Inspeksi"),
        QStringLiteral("GDN Gudang"),          QStringLiteral("MTC Maintenance"),
        QStringLiteral("LAB Laboratorium"),    QStringLiteral("ISO ISO & QA"),
        QStringLiteral("VUR Kawasan Berikat"), QStringLiteral("FHG FINISH GOOD"),
        QStringLiteral("RTW RT.WINDER"),       QStringLiteral("TWT Twisting")};
    return list;
}

// Checks come before writes: the payment days, the header as the window read it, the supplier,
// then the numbers. After that an existing order is updated and a new one gets its link row,
// header and user row. The update leaves ShipDate, Immediate and PayInDays as they are stored.
HeaderSaved savePurchaseHeader(db::Database& db, const HeaderInput& in, const QString& userId,
                               const QDate& today) {
    // Stays null for an empty box, so the column tells "not given" from 0 days. It is read before
    // the transaction starts, so a bad text costs no database work.
    QVariant pay;
    if (!in.payInDays.trimmed().isEmpty()) {
        const auto v = util::readQuantity(in.payInDays);
        if (!v) throw PurchaseRefused(PurchaseRefused::Reason::BadPayInDays);
        pay = *v;
    }
    return db.transact([&] {
        // Not set for a proposed number, which has no stored header to compare with.
        if (in.asRead.isSet()) in.asRead.requireAsRead(db);
        if (!supplierCompany(db, in.suppId)) throw PurchaseRefused(PurchaseRefused::Reason::UnknownSupplier);
        HeaderSaved out;
        // A proposal is never looked up. Another user may have saved an order under the shown
        // number meanwhile, and finding it would turn this new order into an update of theirs.
        const bool exists =
            !in.orderProposal &&
            db.value(QStringLiteral("SELECT 1 FROM Purchase WHERE OrderID = ?"), {in.orderId}).isValid();
        out.isNew = !exists;
        // Taken inside the transaction because the number's lock has to hold until the row is
        // stored. The year part comes from today, not from the order date: with 41 as the highest
        // counter, a save in 2013 gives "013-000042".
        out.orderId = in.orderProposal ? nextPurchaseOrderNumber(db, today) : in.orderId;

        out.pbb = in.pbbProposal ? nextRequestNumber(db, in.divisiCode, today) : in.pbb;
        // A number just drawn is checked like a typed one. The order's own row is left out, so
        // saving it again under its request number passes, and orders without a request number
        // never clash.
        if (!out.pbb.isEmpty() &&
            db.value(QStringLiteral("SELECT 1 FROM Purchase WHERE Pbb = ? AND OrderID <> ?"),
                     {out.pbb, out.orderId})
                .isValid())
            throw PurchaseRefused(PurchaseRefused::Reason::RequestNumberTaken);

        if (exists) {
            // The order keeps its stored date unless the box holds one.
            db.exec(QStringLiteral("UPDATE Purchase SET SuppID = ?, DivisiCode = ?, Pbb = ?, Kurs = ?, "
                                   "OrderDate = COALESCE(?, OrderDate) WHERE OrderID = ?"),
                    {in.suppId, in.divisiCode, orNull(out.pbb), orNull(in.kurs), dateOrNull(in.orderDate),
                     out.orderId});
            // Read back in the same transaction, so the window's next save compares with what this
            // one stored.
            out.asRead = purchaseHeaderAsRead(db, out.orderId);
            return out;
        }
        // The lowest PersonID of the supplier. When there is none the value is invalid and the
        // link row is stored with a null person.
        const QVariant person = db.value(
            QStringLiteral("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = ? ORDER BY PersonID LIMIT 1"),
            {in.suppId});
        // The link row goes in before the order that carries its OrgID. 0 is a real OrgID, so
        // HeaderSaved keeps -1 for a save that made no link row, as after an update.
        out.orgId = nextPurchaseOrgId(db);
        db.exec(QStringLiteral("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)"),
                {out.orgId, person});
        // Immediate is stored as 1 or NULL, never 0; purchaseHeader reads anything but 1 as not
        // set.
        db.exec(
            QStringLiteral(
                "INSERT INTO Purchase (OrderID, SuppID, OrderDate, ShipDate, OrgID, DivisiCode, Pbb, Kurs, "
                "Immediate, PayInDays) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {out.orderId, in.suppId, in.orderDate.isValid() ? in.orderDate : today, dateOrNull(in.shipDate),
             out.orgId, in.divisiCode, orNull(out.pbb), orNull(in.kurs),
             in.immediate ? QVariant(1) : QVariant(), pay});
        // The user row names the order it was made for.
        db.exec(QStringLiteral("INSERT INTO UserTrans (CorespondingPoid, UserName) VALUES (?, ?)"),
                {out.orderId, userId});
        out.asRead = purchaseHeaderAsRead(db, out.orderId);
        return out;
    });
}

// Only the columns named here are compared at the save, so a new box of the window needs its
// column added. OrgID is not among them.
db::RowAsRead purchaseHeaderAsRead(db::Database& db, const QString& orderId) {
    return db::RowAsRead::read(db, QStringLiteral("Purchase"), {QStringLiteral("OrderID")}, {orderId},
                               {QStringLiteral("SuppID"), QStringLiteral("OrderDate"),
                                QStringLiteral("ShipDate"), QStringLiteral("DivisiCode"),
                                QStringLiteral("Pbb"), QStringLiteral("Kurs"), QStringLiteral("Immediate"),
                                QStringLiteral("PayInDays")});
}

// False both when the order is missing and when it has lines. The lock is a statement of its own:
// it waits for line postings that hold the header in requireHeader, and the DELETE that follows
// then looks for lines afresh.
bool deleteEmptyPurchase(db::Database& db, const QString& orderId) {
    return db.transact([&] {
        if (db.isPostgreSQL() &&
            !db.value(QStringLiteral("SELECT 1 FROM Purchase WHERE OrderID = ? FOR UPDATE"), {orderId})
                 .isValid())
            return false;
        return db.exec(QStringLiteral("DELETE FROM Purchase WHERE OrderID = ? AND NOT EXISTS (SELECT 1 FROM "
                                      "PurchaseDetail WHERE PurchaseDetail.OrderID = Purchase.OrderID)"),
                       {orderId}) > 0;
    });
}

std::optional<StoredHeader> purchaseHeader(db::Database& db, const QString& orderId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT Purchase.OrderID, SUPP.KD_SUPP, Purchase.OrderDate, Purchase.ShipDate, "
            "Purchase.DivisiCode, Purchase.Pbb, Purchase.Kurs, Purchase.Immediate, Purchase.PayInDays "
            "FROM SUPP INNER JOIN Purchase ON SUPP.KD_SUPP = Purchase.SuppID WHERE Purchase.OrderID = ?"),
        {orderId});
    if (r.empty()) return std::nullopt;
    StoredHeader h;
    h.orderId = r.at(0, 0).toString();
    h.suppId = r.at(0, 1).toString();
    // Only the day is kept of a stored date and time. A NULL gives an invalid date, which is how
    // the header save recognises an empty box.
    h.orderDate = r.at(0, 2).toDateTime().date();
    h.shipDate = r.at(0, 3).toDateTime().date();
    h.divisiCode = r.at(0, 4).toString();
    h.pbb = r.at(0, 5).toString();
    h.kurs = util::valueText(r.at(0, 6));
    h.immediate = !r.at(0, 7).isNull() && r.at(0, 7).toInt() == 1;
    // Kept as a variant so that NULL stays distinct from 0 days.
    h.payInDays = r.at(0, 8);
    return h;
}

// A supplier whose COMPANY is NULL still gives a set optional with an empty text. The header save
// tests only whether the optional is set, so it accepts such a supplier.
std::optional<QString> supplierCompany(db::Database& db, const QString& code) {
    if (code.isEmpty()) return std::nullopt;
    const db::Result r = db.query(
        QStringLiteral("SELECT COMPANY FROM SUPP WHERE KD_SUPP = ? ORDER BY KD_SUPP LIMIT 1"), {code});
    if (r.empty()) return std::nullopt;
    return r.at(0, 0).toString();
}

// LineID as second sort key keeps several lines of one item in a steady order.
db::Result purchaseLines(db::Database& db, const QString& orderId) {
    return db.query(
        QStringLiteral("SELECT Purchase.OrderID, PurchaseDetail.ProductID, INVENT.NM_BARANG, "
                       "PurchaseDetail.Unitprice AS UnitPrice, PurchaseDetail.Quantity, INVENT.SATUAN, "
                       "PurchaseDetail.LineID") +
            kLinesFrom +
            QStringLiteral("WHERE Purchase.OrderID = ? ORDER BY PurchaseDetail.ProductID, "
                           "PurchaseDetail.LineID"),
        {orderId});
}

// Serves as the look-up of an item and as checkLine's test that the item exists, where the fields
// go unused.
std::optional<Item> inventItem(db::Database& db, const QString& code) {
    const db::Result r = db.query(
        QStringLiteral("SELECT KD_BARANG, NM_BARANG, SATUAN, HARGA FROM INVENT WHERE KD_BARANG = ?"), {code});
    if (r.empty()) return std::nullopt;
    return Item{r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString(),
                db::Money::fromVariant(r.at(0, 3))};
}

std::optional<StoredLine> purchaseLine(db::Database& db, const QVariant& lineId) {
    if (!lineId.isValid() || lineId.isNull()) return std::nullopt;
    // What the editor shows is what it compares when it saves: one read.
    StoredLine l;
    // Masuk is part of what is compared, so goods received while the editor is open make the save
    // stop as changed meanwhile, even if no box of the line differs.
    l.asRead = db::RowAsRead::read(db, QStringLiteral("PurchaseDetail"), {QStringLiteral("LineID")}, {lineId},
                                   {QStringLiteral("ProductID"), QStringLiteral("Unitprice"),
                                    QStringLiteral("Quantity"), QStringLiteral("Discount"),
                                    QStringLiteral("PPN"), QStringLiteral("Masuk")});
    if (!l.asRead.exists()) return std::nullopt;
    l.productId = l.asRead.value(QStringLiteral("ProductID")).toString();
    l.unitPrice = db::Money::fromVariant(l.asRead.value(QStringLiteral("Unitprice")));
    l.quantity = l.asRead.value(QStringLiteral("Quantity")).toDouble();
    l.discount = l.asRead.value(QStringLiteral("Discount")).toDouble();
    // Only a stored 1 counts as set; the line postings write 1 or 0.
    l.ppn = l.asRead.value(QStringLiteral("PPN")).toInt() == 1;
    l.received = l.asRead.value(QStringLiteral("Masuk")).toDouble();
    return l;
}

std::optional<double> discountOf(const QString& text) {
    QString t = text.trimmed();
    // A set 0 and not an empty optional, so callers can tell an empty box from an unreadable one.
    if (t.isEmpty()) return 0.0;
    // A discount is often written as the percentage it is.
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    return util::readQuantity(t);
}

// Table and column names cannot be bound as parameters and go into the SQL text itself, so each
// must pass isPlainName first. The searched text is always bound.
db::Result itemList(db::Database& db, const QString& table, const QString& fields, ItemFilter filter,
                    const QString& text) {
    // The first two comma-separated parts are the code and the name, and further parts are
    // ignored: "KD_BARANG, NM_BARANG, HARGA" gives KD_BARANG and NM_BARANG.
    QString t = table, code = fields.section(QLatin1Char(','), 0, 0).trimmed(),
            name = fields.section(QLatin1Char(','), 1, 1).trimmed();
    if (!lookup::isPlainName(t) || !lookup::isPlainName(code) || !lookup::isPlainName(name)) {
        // One bad name replaces all three, because a column kept from the opener's list need not
        // exist in INVENT.
        t = QStringLiteral("INVENT");
        code = QStringLiteral("KD_BARANG");
        name = QStringLiteral("NM_BARANG");
    }
    QString sql = QStringLiteral("SELECT %1, %2 FROM %3").arg(code, name, t);
    db::Params p;
    if (filter != ItemFilter::None) {
        // The ESCAPE character belongs to the pattern from likeContains: it lets a typed "%" or
        // "_" be searched as that character and not as a wildcard.
        sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(filter == ItemFilter::Code ? code : name);
        p.push_back(db::likeContains(text));
    }
    // Sorts by the first selected column, the code, whatever its name is in the opener's table.
    return db.query(sql + QStringLiteral(" ORDER BY 1"), p);
}

// The header is locked before the line is checked and stays so until the insert is committed.
// Masuk is not written here; the code that reads it takes NULL as 0. An item already on the order
// is accepted and becomes a line of its own.
void addPurchaseLine(db::Database& db, const LineInput& in) {
    db.transact([&] {
        requireHeader(db, in.orderId);
        const CheckedLine c = checkLine(db, in);
        db.exec(QStringLiteral(
                    "INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity, Discount, PPN) "
                    "VALUES (?, ?, ?, ?, ?, ?)"),
                {in.orderId, in.productId, c.price.toVariant(), c.quantity, c.discount, in.ppn ? 1 : 0});
    });
}

// The stored line is locked before its received quantity is tested, so the tests hold for the
// UPDATE as well. That statement binds the new quantity twice, for Quantity and for Finish: with
// 40 received, a quantity of 40 gives Finish 1 and a quantity of 50 gives 0.
void changePurchaseLine(db::Database& db, const QVariant& lineId, const LineInput& in,
                        const db::RowAsRead& asRead) {
    db.transact([&] {
        requireHeader(db, in.orderId);
        if (asRead.isSet()) asRead.requireAsRead(db);
        const auto line = lockedLine(db, lineId);
        // A line that now belongs to another order is treated like one that is gone.
        if (!line || line->orderId != in.orderId)
            throw db::RowChangedMeanwhile(QStringLiteral("PurchaseDetail"), true);
        const CheckedLine c = checkLine(db, in);
        // Once goods are in, the item is fixed. Case is ignored, so "ab1" typed for a stored "AB1"
        // is not a change of item.
        if (util::quantityAboveZero(line->received) &&
            in.productId.compare(line->productId, Qt::CaseInsensitive) != 0)
            throw PurchaseRefused(PurchaseRefused::Reason::ItemReceived, line->received);
        // With 40 received, 35 is refused and 40 is accepted.
        if (util::compareQuantities(c.quantity, line->received) < 0)
            throw PurchaseRefused(PurchaseRefused::Reason::BelowReceived, line->received);
        // A line is finished exactly while it has received its whole quantity.
        db.exec(
            QStringLiteral("UPDATE PurchaseDetail SET ProductID = ?, Unitprice = ?, Quantity = ?, "
                           "Discount = ?, PPN = ?, Finish = CASE WHEN %1 > 0 AND %2 >= 0 THEN 1 ELSE 0 END")
                    .arg(db.roundedQuantity(QStringLiteral("COALESCE(Masuk, 0)")),
                         db.roundedQuantity(QStringLiteral("COALESCE(Masuk, 0) - ?"))) +
                kAddressed,
            {in.productId, c.price.toVariant(), c.quantity, c.discount, in.ppn ? 1 : 0, c.quantity,
             line->address});
    });
}

// The lock comes first, so the comparison and the received test see the row that will be deleted.
// A line that was changed is reported as changed before it can be refused for received goods.
bool removePurchaseLine(db::Database& db, const QVariant& lineId, const std::optional<ListedLine>& listed) {
    return db.transact([&] {
        const auto line = lockedLine(db, lineId);
        if (!line) return false;
        // Builds the comparison from the two figures the grid showed instead of a row read
        // earlier, so only a different price or quantity stops the delete.
        if (listed)
            db::RowAsRead::of(QStringLiteral("PurchaseDetail"), {QStringLiteral("LineID")}, {line->address},
                              {QStringLiteral("Unitprice"), QStringLiteral("Quantity")},
                              {listed->unitPrice, listed->quantity})
                .requireAsRead(db);
        if (util::quantityAboveZero(line->received))
            throw PurchaseRefused(PurchaseRefused::Reason::ItemReceived, line->received);
        db.exec(QStringLiteral("DELETE FROM PurchaseDetail") + kAddressed, {line->address});
        return true;
    });
}

// Orders of one day are sorted by number, highest first, so the cut at 100 falls at a definite
// place. An order whose supplier is missing is not listed.
db::Result recentPurchaseOrders(db::Database& db) {
    return db.query(QStringLiteral("SELECT Purchase.OrderID, Purchase.SuppID, Purchase.Pbb, SUPP.COMPANY "
                                   "FROM SUPP INNER JOIN Purchase ON SUPP.KD_SUPP = Purchase.SuppID "
                                   "ORDER BY Purchase.OrderDate DESC, Purchase.OrderID DESC LIMIT 100"));
}

namespace {
// The condition becomes part of the SQL text, so callers pass fixed text with "?" and hand the
// values over in params. The limit counts lines, not orders: one long order can fill much of the
// list.
db::Result searchLines(db::Database& db, const QString& condition, const db::Params& params) {
    return db.query(QStringLiteral("SELECT Purchase.OrderID, PurchaseDetail.ProductID, INVENT.NM_BARANG, "
                                   "INVENT.HARGA, INVENT.SATUAN, SUPP.COMPANY") +
                        kLinesFrom + QStringLiteral("WHERE ") + condition +
                        QStringLiteral(" ORDER BY Purchase.OrderDate DESC, Purchase.OrderID DESC LIMIT 100"),
                    params);
}
} // namespace

db::Result searchPurchaseLines(db::Database& db, PoSearch by, const QString& text) {
    // Both choices are fixed column names; what the user typed is bound as a parameter.
    const QString column =
        by == PoSearch::ByNumber ? QStringLiteral("Purchase.OrderID") : QStringLiteral("SUPP.COMPANY");
    return searchLines(db, column + QStringLiteral(" LIKE ? ESCAPE '\\'"), {db::likeContains(text)});
}

// A range and not an equality, so an order stored with a time of day is found too: 13 May matches
// 15:30 that day but not 14 May 00:00.
db::Result searchPurchaseLinesOn(db::Database& db, const QDate& day) {
    return searchLines(db, QStringLiteral("Purchase.OrderDate >= ? AND Purchase.OrderDate < ?"),
                       {util::dayStart(day), util::dayAfter(day)});
}

// Rows already at 0 are left untouched. storeRecapSums calls it inside its own transaction, so
// there the clearing and the new sums are written together or not at all.
void clearRecapSums(db::Database& db) {
    db.exec(QStringLiteral("UPDATE INVENT SET Qty_Print = 0 WHERE Qty_Print > 0"));
}

// Sums the ordered quantities over all orders of the period, whatever was received. When `from`
// lies after `to` no order matches: the old sums are cleared and 0 is returned.
int storeRecapSums(db::Database& db, const QDate& from, const QDate& to,
                   const std::function<void(int, int)>& progress) {
    return db.transact([&] {
        // Sums of an earlier print never stand beside this one's.
        clearRecapSums(db);
        const db::Result sums =
            db.query(QStringLiteral(
                         "SELECT PurchaseDetail.ProductID, SUM(PurchaseDetail.Quantity) FROM PurchaseDetail "
                         "INNER JOIN Purchase ON Purchase.OrderID = PurchaseDetail.OrderID "
                         "WHERE Purchase.OrderDate >= ? AND Purchase.OrderDate < ? "
                         "GROUP BY PurchaseDetail.ProductID ORDER BY PurchaseDetail.ProductID"),
                     {util::dayStart(from), util::dayAfter(to)});
        // Called once before the first item so that the total is known at the start. Three items
        // give (0,3), (1,3), (2,3), (3,3); none give just (0,0). The callback runs inside the open
        // transaction, so a slow one keeps it open longer.
        if (progress) progress(0, sums.size());
        for (int i = 0; i < sums.size(); ++i) {
            db.exec(QStringLiteral("UPDATE INVENT SET Qty_Print = ? WHERE KD_BARANG = ?"),
                    {sums.at(i, 1).toDouble(), sums.at(i, 0)});
            if (progress) progress(i + 1, sums.size());
        }
        return sums.size();
    });
}

} // namespace purchasing
