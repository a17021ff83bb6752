/*
 * Books goods received against purchase-order lines and supplies the lists, labels and line
 * details shown around that booking. receiveGoods is the writer at the centre: inside one posting
 * it raises Masuk on a PurchaseDetail line, settles the receipt number and inserts the
 * PurchaseMasuk row, and a refusal there travels out as a Refused exception. The raise comes
 * before the counter is drawn, so a delivery that is too large takes no number.
 * proposedGoodsReceipt only previews that number, while deleteUnreceivedLine relies on the same
 * Masuk total to decide whether a line may still go.
 */
#include "purchasing/GoodsReceipts.h"

#include "db/Money.h"
#include "db/NumberAllocator.h"
#include "util/DateKeys.h"
#include "util/Numbers.h"

namespace purchasing {

namespace {

// The empty prefix ties the series to no month, so 0126-00458 can be followed by 0226-00459.
const db::NumberSeries kCounters{QStringLiteral("PurchaseMasuk"), QStringLiteral("NoUrut"), {}, 0, {}, {}};

// Thrown inside the posting of receiveGoods and caught just outside it: leaving by exception, not
// by return, keeps a raise already made from being committed.
struct Refused {
    GoodsOutcome outcome;
};

} // namespace

// Padding never cuts: 458 becomes 00458, but 100000 would stay six digits long and break the form,
// hence the limit check in receiveGoods.
QString goodsReceiptNumber(const QDate& day, qint64 counter) {
    return util::mmyy(day) + QLatin1Char('-') + QString::number(counter).rightJustified(5, QLatin1Char('0'));
}

// Nothing is reserved here: another user may save first, so the number that counts is the one in
// the outcome of receiveGoods.
QString proposedGoodsReceipt(db::Database& db, const QDate& day) {
    return goodsReceiptNumber(day, db::NumberAllocator::proposed(db, kCounters).toLongLong());
}

// Gives nothing for an unknown order, and also for an order whose SuppID has no SUPP row. Fields
// are read by position, so the SELECT list and the indexes below must change together.
std::optional<PurchaseHeader> receiptOrderHeader(db::Database& db, const QString& orderId) {
    const db::Result r = db.query(
        QStringLiteral(
            "SELECT SUPP.Company, Purchase.Kurs, Purchase.PayInDays, Purchase.DivisiCode, Purchase.Pbb, "
            "Purchase.OrderDate, Purchase.ShipDate, Purchase.Immediate "
            "FROM Purchase INNER JOIN SUPP ON SUPP.KD_SUPP = Purchase.SuppID WHERE Purchase.OrderID = ?"),
        {orderId});
    if (r.empty()) return std::nullopt;
    PurchaseHeader h;
    h.supplierCompany = r.at(0, 0).toString();
    // Trimmed because currencyName compares the whole text: "1 " would find no currency.
    h.kurs = util::valueText(r.at(0, 1)).trimmed();
    h.payInDays = r.at(0, 2);
    h.divisiCode = r.at(0, 3).toString();
    h.pbb = r.at(0, 4).toString();
    h.orderDate = r.at(0, 5);
    h.shipDate = r.at(0, 6);
    h.immediate = r.at(0, 7).toInt() == 1;
    return h;
}

QString currencyName(const QString& kurs) {
    if (kurs == QLatin1String("1")) return QStringLiteral("Rupiah");
    if (kurs == QLatin1String("2")) return QStringLiteral("USD");
    if (kurs == QLatin1String("3")) return QStringLiteral("Yen");
    return {};
}

// Expects the result of currencyName, not the Kurs code: code 2 becomes USD there and "$ " here.
QString currencyPrefix(const QString& name) {
    if (name == QLatin1String("Rupiah")) return QStringLiteral("Rp. ");
    if (name == QLatin1String("USD")) return QStringLiteral("$ ");
    if (name == QLatin1String("Yen")) return QStringLiteral("Yen ");
    return {};
}

// Case counts in the comparison: PUR gives Purchasing, pur gives nothing.
std::optional<QString> divisionName(const QString& code) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"PGA", "Personalia"},      {"PUR", "Purchasing"},
        {"SAL", "Sales/Marketing"}, {"PCN", "Production Control"},
        {"ACC", "Accounting"},      {"DYN", "Dyeing"},
        {"WIN", "Winding"},         {"INS", "Inspeksi"},
        {"GDN", "Gudang"},          {"MTC", "Maintenance"},
        {"LAB", "Laboratorium"},    {"ISO", "ISO & QA"},
        {"VUR", "Kawasan Berikat"},
    };
    for (const auto& [c, n] : kNames)
        if (code == QLatin1String(c)) return QString::fromLatin1(n);
    return std::nullopt;
}

// The two receipt columns go in before LineID, so LineID sits at index 8 after a change and at
// index 6 on activation. It also breaks ties in the sort, which keeps two lines of one item in a
// fixed order.
db::Result goodsOrderLines(db::Database& db, const QString& orderId, GoodsLineList list) {
    const QString receipt = list == GoodsLineList::AfterChange
                                ? QStringLiteral(", PurchaseDetail.Masuk, PurchaseDetail.Finish")
                                : QString();
    return db.query(
        QStringLiteral("SELECT Purchase.OrderID, PurchaseDetail.ProductID, INVENT.NM_BARANG, "
                       "PurchaseDetail.UnitPrice, PurchaseDetail.Quantity, INVENT.SATUAN%1, PurchaseDetail.LineID "
                       "FROM INVENT INNER JOIN PurchaseDetail ON INVENT.KD_BARANG = PurchaseDetail.ProductID "
                       "INNER JOIN Purchase ON PurchaseDetail.OrderID = Purchase.OrderID "
                       "INNER JOIN JNS_INV ON INVENT.KD_JENIS = JNS_INV.KD_JENIS "
                       "INNER JOIN SUPP ON Purchase.SuppID = SUPP.KD_SUPP "
                       "WHERE Purchase.OrderID = ? ORDER BY PurchaseDetail.ProductID, PurchaseDetail.LineID")
            .arg(receipt),
        {orderId});
}

ReceiptLineInfo receiptLineInfo(db::Database& db, const QString& orderId, const QString& productId,
                                const QVariant& lineId) {
    ReceiptLineInfo info;
    const db::Result item =
        db.query(QStringLiteral("SELECT KD_BARANG, NM_BARANG, SATUAN, HARGA FROM INVENT WHERE KD_BARANG = ?"),
                 {productId});
    if (!item.empty()) {
        info.itemFound = true;
        info.code = item.at(0, 0).toString();
        info.name = item.at(0, 1).toString();
        info.unit = item.at(0, 2).toString();
        info.price = item.at(0, 3);
    }
    // The extra condition and its parameter both hang on this flag; changing one alone would leave
    // placeholders and values unequal in number.
    const bool keyed = lineId.isValid() && !lineId.isNull();
    const db::Result line =
        db.query(QStringLiteral("SELECT Unitprice, Quantity, PPN, Discount, Masuk FROM PurchaseDetail "
                                "WHERE OrderID = ? AND ProductID = ?%1 ORDER BY LineID")
                     .arg(keyed ? QStringLiteral(" AND LineID = ?") : QString()),
                 keyed ? db::Params{orderId, productId, lineId} : db::Params{orderId, productId});
    if (!line.empty()) {
        info.lineFound = true;
        // Replaces the item price set above, so the order of the two blocks matters: item price
        // 1500 and line price 1450 show 1450.
        info.price = line.at(0, 0);
        info.ordered = line.at(0, 1);
        info.tax = line.at(0, 2).toInt() == 1;
        info.discount = line.at(0, 3);
        info.received = line.at(0, 4);
    }
    return info;
}

GoodsOutcome receiveGoods(db::Database& db, const GoodsLine& line) {
    if (line.receiver.isEmpty()) return {GoodsSave::NoReceiver, {}, 0, false};
    const auto q = util::readQuantity(line.quantity);
    if (!q || *q < 0) return {GoodsSave::BadQuantity, {}, 0, false};
    try {
        return db.transact([&] {
            // The test and the raise in one statement, on the line picked or, when
            // none is, on the first line of the item that still has room (a
            // purchase order may hold an item twice). The sum and its comparison
            // with the line at the quantities' scale: 0.4 + 99.9 fills a line of 100.3.
            const bool picked = line.lineId.isValid() && !line.lineId.isNull();
            // What the line would hold beyond its order after this receipt. With 100 ordered and
            // 60 in, 40 gives 0 and fits, 41 gives 1 and does not. A null Quantity makes the
            // result null, which fails the <= 0 test, so such a line takes no goods.
            const QString over = db.roundedQuantity(QStringLiteral("COALESCE(Masuk, 0) + ? - Quantity"));
            const QString firstWithRoom =
                QStringLiteral("SELECT MIN(LineID) FROM PurchaseDetail WHERE OrderID = ? "
                               "AND ProductID = ? AND %1 <= 0%2")
                    .arg(over, picked ? QStringLiteral(" AND LineID = ?") : QString());
            // Values in placeholder order: the quantity belongs to the over-receipt expression,
            // which stands before the optional LineID test.
            db::Params target{line.orderId, line.productId, *q};
            if (picked) target.push_back(line.lineId);
            // WHERE admits results up to 0 only, so the CASE sets Finish at exactly 0; below that
            // an earlier Finish stays.
            const QString raise =
                QStringLiteral("UPDATE PurchaseDetail SET Masuk = %1, "
                               "Finish = CASE WHEN %2 >= 0 THEN 1 ELSE COALESCE(Finish, 0) END "
                               "WHERE LineID = ? AND %2 <= 0")
                    .arg(db.roundedQuantity(QStringLiteral("COALESCE(Masuk, 0) + ?")), over);
            bool raised = false;
            QVariant raisedLine;
            // The raise repeats the room test, so a line filled since it was picked updates no
            // row. The rest of the round finds out why: no line, no room, or a lost race worth
            // another try.
            for (int attempt = 0; attempt < 5 && !raised; ++attempt) {
                raisedLine = db.value(firstWithRoom, target);
                if (!raisedLine.isNull() && raisedLine.isValid() &&
                    db.exec(raise, {*q, *q, raisedLine, *q}) == 1) {
                    raised = true;
                    break;
                }
                const db::Result r =
                    db.query(QStringLiteral("SELECT COALESCE(Masuk, 0), Quantity FROM PurchaseDetail "
                                            "WHERE OrderID = ? AND ProductID = ?%1 ORDER BY LineID")
                                 .arg(picked ? QStringLiteral(" AND LineID = ?") : QString()),
                             picked ? db::Params{line.orderId, line.productId, line.lineId}
                                    : db::Params{line.orderId, line.productId});
                if (r.empty()) throw Refused{{GoodsSave::LineGone, {}, 0, false}};
                bool room = false;
                // The SQL room test again, on fresh values: a single row with room is enough to go
                // round once more.
                for (int i = 0; i < r.size(); ++i)
                    if (!r.at(i, 1).isNull() &&
                        util::compareQuantities(r.at(i, 0).toDouble() + *q, r.at(i, 1).toDouble()) <= 0)
                        room = true;
                if (!room) throw Refused{{GoodsSave::OverReceipt, {}, r.at(0, 0).toDouble(), false}};
                // Another user's receipt moved the line between the two statements: once more.
            }
            if (!raised) throw Refused{{GoodsSave::OverReceipt, {}, 0, false}};
            // The line's price as it stands now: a correction made while the
            // dialog was open is the price the goods come in at.
            const QVariant price = db.value(
                QStringLiteral("SELECT Unitprice FROM PurchaseDetail WHERE LineID = ?"), {raisedLine});
            // A missing price is filed as null instead of passing through Money.
            const QVariant unitPrice =
                price.isNull() ? QVariant() : db::Money::fromVariant(price).toVariant();

            QString number = line.keptReceipt;
            // A kept number yields its own counter, 0126-00458 giving 458, so further lines of a
            // receipt share one NoUrut. For an empty number the result is replaced below.
            qint64 counter = number.right(5).toLongLong();
            if (number.isEmpty()) {
                counter = db::NumberAllocator::nextValue(db, kCounters);
                if (counter > kLastGoodsCounter) throw Refused{{GoodsSave::NumbersUsedUp, {}, 0, false}};
                number = goodsReceiptNumber(line.day, counter);
            }
            // Read back within the same posting, so it sees the raise just made.
            const bool finished =
                db.value(QStringLiteral("SELECT Finish FROM PurchaseDetail WHERE LineID = ?"), {raisedLine})
                    .toInt() == 1;
            db.exec(
                QStringLiteral("INSERT INTO PurchaseMasuk (OrderID, ProductID, Quantity, Unitprice, NoSJ, "
                               "Keterangan, Tanggal, Jam, Nomor, NoUrut, Warna, ukuran, penerima) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {line.orderId.trimmed(), line.productId.trimmed(), *q, unitPrice, line.noSJ, line.keterangan,
                 line.day, line.now, number, counter, line.warna, line.ukuran, line.receiver});
            return GoodsOutcome{GoodsSave::Saved, number, 0, finished};
        });
    } catch (const Refused& r) {
        return r.outcome;
    }
}

// The test sits in the DELETE itself, so no receipt can slip in between checking and deleting; a
// null Masuk counts as nothing received. The second query only explains why no row went.
LineDelete deleteUnreceivedLine(db::Database& db, const QVariant& lineId) {
    return db.transact([&] {
        if (db.exec(QStringLiteral("DELETE FROM PurchaseDetail WHERE LineID = ? AND COALESCE(Masuk, 0) = 0"),
                    {lineId}) == 1)
            return LineDelete::Deleted;
        return db.value(QStringLiteral("SELECT 1 FROM PurchaseDetail WHERE LineID = ?"), {lineId}).isValid()
                   ? LineDelete::HasReceipts
                   : LineDelete::Gone;
    });
}

} // namespace purchasing
