/*
 * Reads a delivery order, its invoice and the sales order behind its PO for a side-by-side check,
 * and stores the outcome in Compare_SjToInv. The lookups are separate reads that return a default
 * struct when nothing matches, so found or count has to be tested before the other members are
 * used. consistencyMessages touches no database and works on texts its caller supplies. Only
 * saveComparison writes.
 */
#include "invoicing/Comparison.h"

#include "util/Numbers.h"

namespace invoicing {

namespace {

// An invalid date becomes a null of the date type, so the column is stored as NULL.
QVariant when(const QDateTime& d) {
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime));
}

// The column name is spliced into the SQL text, so it must be a fixed name from this code; the key
// is bound. Two invoices for one D.O give a count of 2 and the details of the one that sorts first
// by NoFaktur.
ComparedInvoice readInvoices(db::Database& db, const QString& where, const QString& key) {
    const db::Result r = db.query(
        QStringLiteral("SELECT NoFaktur, TglFaktur, Total, CustID, NoSuratJln, Faktur, Valuta, PajakBM, "
                       "TglSrtJln, TglJthTmp, Kurs FROM SalesInvoice WHERE %1 = ? ORDER BY NoFaktur")
            .arg(where),
        {key});
    ComparedInvoice out;
    out.count = r.size();
    if (r.empty()) return out;
    out.noFaktur = r.at(0, 0).toString();
    out.tglFaktur = r.at(0, 1).toDateTime();
    out.total = db::Money::fromVariant(r.at(0, 2));
    out.custId = r.at(0, 3).toString();
    out.noSuratJln = r.at(0, 4).toString();
    out.faktur = r.at(0, 5).toString();
    out.valuta = r.at(0, 6).toString();
    out.pajakBM = r.at(0, 7).toString();
    out.tglSrtJln = r.at(0, 8).toDateTime();
    out.tglJthTmp = r.at(0, 9).toDateTime();
    // A null rate leaves kurs unset, which keeps a missing rate apart from a rate of 0.
    if (!r.at(0, 10).isNull()) out.kurs = db::Money::fromVariant(r.at(0, 10));
    return out;
}

} // namespace

ComparedDeliveryOrder compareDeliveryOrder(db::Database& db, const QString& deliverableId) {
    ComparedDeliveryOrder out;
    // The left join keeps the D.O when no customer has its code; an inner join would make such a
    // D.O look missing.
    const db::Result r = db.query(
        QStringLiteral("SELECT d.TglCetak, d.CorespondingPoid, d.KD_Cust, c.Perusahaan, c.KD_Cust "
                       "FROM SOrderDeliveryDetail d LEFT JOIN SPartyDetail c ON c.KD_Cust = d.KD_Cust "
                       "WHERE d.DeliverableID = ? ORDER BY d.No LIMIT 1"),
        {deliverableId});
    if (r.empty()) return out;
    out.found = true;
    out.date = r.at(0, 0).toDateTime();
    out.po = r.at(0, 1).toString();
    out.kdCust = r.at(0, 2).toString();
    // Judged by the joined key and not by the name, so a customer whose Perusahaan is null still
    // counts as found.
    out.customerFound = !r.at(0, 4).isNull();
    out.customerName = r.at(0, 3).toString();
    return out;
}

ComparedInvoice invoiceOfDeliveryOrder(db::Database& db, const QString& deliverableId) {
    return readInvoices(db, QStringLiteral("NoSuratJln"), deliverableId);
}

ComparedInvoice invoiceByNumber(db::Database& db, const QString& noFaktur) {
    return readInvoices(db, QStringLiteral("NoFaktur"), noFaktur);
}

// The optional price is added last, so Quantity stays in column 1, where quantitySum reads it.
db::Result comparedLines(db::Database& db, const QString& deliverableId, bool withPrice) {
    return db.query(QStringLiteral("SELECT ProductID, Quantity%1 FROM SOrderDeliveryDetail "
                                   "WHERE DeliverableID = ? ORDER BY No")
                        .arg(withPrice ? QStringLiteral(", UnitPrice") : QString()),
                    {deliverableId});
}

double quantitySum(const db::Result& lines) {
    util::QuantitySum sum;
    for (int i = 0; i < lines.size(); ++i)
        sum.add(util::leadingNumber(lines.at(i, 1).toString()));
    return sum.value();
}

OrderInformation orderInformation(db::Database& db, const QString& po) {
    // These are inner joins: when the order, organisation, customer or product row is missing,
    // found stays false although SOrderItem has the PO.
    const db::Result r =
        db.query(QStringLiteral("SELECT o.OrderID, o.UserEntry, c.KD_Cust, c.Perusahaan, i.CorespondingPoid "
                                "FROM SOrderItem i JOIN SOrder o ON o.OrderID = i.OrderID "
                                "JOIN SOrganization g ON g.OrgID = o.OrgID "
                                "JOIN SPartyDetail c ON c.PersonID = g.PersonID "
                                "JOIN SProduct p ON p.ProductID = i.ProductID "
                                "WHERE i.CorespondingPoid = ? ORDER BY i.OrderItemSeqID LIMIT 1"),
                 {po});
    OrderInformation out;
    if (r.empty()) return out;
    out.found = true;
    out.orderId = r.at(0, 0).toString();
    out.userEntry = r.at(0, 1).toString();
    out.kdCust = r.at(0, 2).toString();
    out.perusahaan = r.at(0, 3).toString();
    out.po = r.at(0, 4).toString();
    return out;
}

// The texts are compared as they stand, so both dates must come formatted alike. The order's
// customer is looked at only when D.O and invoice agree: codes A, A, B give the order message,
// while A, B, B give the invoice message alone. Without a D.O date nothing is checked.
QStringList consistencyMessages(const QString& doDate, const QString& invDate, const QString& doCust,
                                const QString& invCust, const QString& orderCust) {
    QStringList m;
    if (doDate.isEmpty()) return m;
    if (invDate != doDate) m << QStringLiteral("D.O date different from Date of Invoice...");
    if (doCust != invCust)
        m << QStringLiteral("D.O and Invoice different customer code..... ?? \n\nD.O Costomr Code = '%1'\n"
                            "NV Costomr Code = '%2'")
                 .arg(doCust, invCust);
    else if (orderCust != doCust)
        m << QStringLiteral("Order and D.O different customer code..... ?? \n\nD.O customer code = '%1'\n"
                            "Order customer code = '%2'")
                 .arg(doCust, orderCust);
    return m;
}

// Tests only whether a row exists, by whether the selected constant comes back as a valid value.
bool deliveryOrderCompared(db::Database& db, const QString& delNum) {
    return db.value(QStringLiteral("SELECT 1 FROM Compare_SjToInv WHERE DelNum = ?"), {delNum}).isValid();
}

bool invoiceCompared(db::Database& db, const QString& invNum) {
    return db.value(QStringLiteral("SELECT 1 FROM Compare_SjToInv WHERE InvNum = ?"), {invNum}).isValid();
}

bool saveComparison(db::Database& db, const ComparisonRecord& r, const QDateTime& now) {
    return db.transact([&] {
        // The key on DelNum backs this up when two users record the same D.O at once.
        if (deliveryOrderCompared(db, r.delNum)) return false;
        // An unset dpp or reason is stored as NULL, so a record without a reason differs from one
        // with an empty reason.
        db.exec(
            QStringLiteral("INSERT INTO Compare_SjToInv (Customer, DelNum, DelDate, InvNum, InvDate, DPP, "
                           "Remark, CompareDate, Reason) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {r.customer, r.delNum, when(r.delDate), r.invNum, when(r.invDate),
             r.dpp ? r.dpp->toVariant() : QVariant(), r.remark, now,
             r.reason ? QVariant(*r.reason) : QVariant()});
        return true;
    });
}

} // namespace invoicing
