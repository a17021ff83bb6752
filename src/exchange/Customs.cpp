/*
 * Reads and saves Doc_VUR documents, and writes a tax code to invoices found through a period's
 * delivery lines. Both writes run in a transaction that can lock the rows and compare them with
 * what the user saw, so a change made meanwhile raises an error instead of being overwritten.
 * planTaxCode only reads; applyTaxCode takes its plan.
 */
#include "exchange/Customs.h"
#include "db/RowAsRead.h"

namespace exchange {

namespace {

const QString kDocuments =
    QStringLiteral("SELECT ID, NoDokumen, NoInvoice, TglDokumen, NoDaftar, NoSegel FROM Doc_VUR");

// Columns are read by position, so this order must follow the SELECT list of kDocuments.
CustomsDocument documentAt(const db::Cursor& c) {
    CustomsDocument d;
    d.id = c.integer(0);
    d.number = c.text(1);
    d.invoice = c.text(2);
    d.date = c.dateTime(3).date();
    d.registration = c.text(4);
    d.seal = c.text(5);
    return d;
}

std::optional<CustomsDocument> storedDocument(db::Database& db, qint64 id) {
    // Locked before it is read, so the values compared still hold when the update runs.
    db::lockForChange(db, QStringLiteral("Doc_VUR"), QStringLiteral("ID"), id);
    db::Cursor c = db.cursor(kDocuments + QStringLiteral(" WHERE ID = ?"), {id});
    if (!c.next()) return std::nullopt;
    return documentAt(c);
}

} // namespace

std::vector<CustomsDocument> customsDocuments(db::Database& db) {
    std::vector<CustomsDocument> out;
    db::Cursor c = db.cursor(kDocuments + QStringLiteral(" ORDER BY ID"));
    while (c.next())
        out.push_back(documentAt(c));
    return out;
}

bool saveCustomsDocument(db::Database& db, const CustomsDocument& d, const CustomsDocument* asRead) {
    return db.transact([&] {
        // Without asRead nothing is compared and the last save wins.
        if (asRead) db::requireAsRead(QStringLiteral("Doc_VUR"), storedDocument(db, asRead->id), *asRead);
        return db.exec(QStringLiteral(
                           "UPDATE Doc_VUR SET NoDokumen = ?, NoInvoice = ?, TglDokumen = ?, NoDaftar = ?, "
                           "NoSegel = ? WHERE ID = ?"),
                       {d.number, d.invoice, d.date.isValid() ? QVariant(d.date) : QVariant(), d.registration,
                        d.seal, d.id}) > 0;
    });
}

QString customsTypeQuestion(const QString& type) {
    if (type == QLatin1String("BC20") || type == QLatin1String("BC40"))
        return QStringLiteral("CUSTOMER KB ..? ");
    if (type == QLatin1String("BC23")) return QStringLiteral("CUSTOMER NON KB ..? ");
    return {};
}

TaxCodePlan planTaxCode(db::Database& db, const QDate& from, const QDate& to) {
    TaxCodePlan plan;
    plan.from = from;
    plan.to = to;
    const QDateTime start(from, QTime(0, 0));
    // Exclusive end: a period of 1 to 31 March stops at midnight of 1 April, so all of the 31st
    // counts.
    const QDateTime end(to.addDays(1), QTime(0, 0));
    // Column 2 is an invoice of the delivery whatever its date, column 3 one dated outside the
    // period. Reading both tells a line with no invoice from one whose invoices all lie inside and
    // need nothing.
    db::Cursor c = db.cursor(
        QStringLiteral("SELECT D.DeliverableID, D.KD_Cust, "
                       "(SELECT MIN(I.NoFaktur) FROM SalesInvoice I WHERE I.NoSuratJln = D.DeliverableID), "
                       "(SELECT MIN(I.NoFaktur) FROM SalesInvoice I WHERE I.NoSuratJln = D.DeliverableID "
                       "AND (I.TglSrtJln < ? OR I.TglSrtJln >= ?)) "
                       "FROM SOrderDeliveryDetail D WHERE D.TglCetak >= ? AND D.TglCetak < ? "
                       "ORDER BY D.DeliverableID, D.No"),
        {start, end, start, end});
    while (c.next()) {
        ++plan.lines;
        // The customer whose invoices stay as they are.
        if (c.text(1) == QLatin1String("500SAM")) continue;
        if (c.isNull(2)) {
            plan.missing.push_back({c.text(0), c.text(1)});
            continue;
        }
        if (!c.isNull(3) && !plan.invoices.contains(c.text(3))) plan.invoices << c.text(3);
    }
    return plan;
}

int applyTaxCode(db::Database& db, const TaxCodePlan& plan, const QString& code) {
    return db.transact([&] {
        // Locked ahead of the second plan, so these invoices stay put between the comparison and
        // the update.
        for (const QString& invoice : plan.invoices)
            db::lockForChange(db, QStringLiteral("SalesInvoice"), QStringLiteral("NoFaktur"), invoice);
        // The comparison includes order, which the query's ORDER BY keeps stable. A plan without a
        // valid first day is applied as given.
        if (plan.from.isValid() && planTaxCode(db, plan.from, plan.to).invoices != plan.invoices)
            throw db::RowChangedMeanwhile(QStringLiteral("SalesInvoice"), false);
        int n = 0;
        for (const QString& invoice : plan.invoices)
            n += db.exec(QStringLiteral("UPDATE SalesInvoice SET NoPajak = ? WHERE NoFaktur = ?"),
                         {code, invoice});
        return n;
    });
}

} // namespace exchange
