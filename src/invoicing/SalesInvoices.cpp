/*
 * Numbers, stores, edits and reads back sales invoices, with one invoice to a D.O. A new invoice
 * first has its D.O checked, then draws its number, then is inserted; createInvoice adds the
 * transaction that insertInvoice expects its caller to have open. An edit makes the same D.O check
 * with its own number left out, copies the stored row beside the new values into the log, and only
 * then updates the row. The statements depend on contentParams giving its values in the column
 * order they spell out.
 */
#include "invoicing/SalesInvoices.h"

namespace invoicing {

namespace {

// A day in 2026 gives "26". Both series build their prefix on this, so the new year's numbers no
// longer match the old year's.
QString yearPrefix(const QDate& today) {
    return today.toString(QStringLiteral("yy"));
}

// A missing rate is stored as NULL, and contentOf turns NULL back into an empty optional, so "no
// rate typed" stays different from a rate of 0.
QVariant kursValue(const std::optional<db::Money>& k) {
    return k ? k->toVariant() : QVariant();
}

// An empty date stays empty in the row.
QVariant when(const QDateTime& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// In the order of kContentColumns.
db::Params contentParams(const InvoiceContent& c) {
    // editInvoice spells out this order by hand in the log's To columns and in its SET list. A new
    // column has to go in at the same place in each of them, or values land in the wrong columns.
    return {c.faktur,
            when(c.tglSrtJln),
            when(c.tglJthTmp),
            c.custId,
            c.pajakBM,
            when(c.tglFaktur),
            c.valuta,
            kursValue(c.kurs),
            c.noSuratJln,
            c.total.toVariant(),
            c.totalDue.toVariant()};
}

// A new invoice passes an empty exception. An edit passes its own number, since otherwise saving
// it with an unchanged D.O would find the invoice itself and be refused. The table's unique key on
// NoSuratJln stands behind this check when two saves run at once.
void refuseInvoicedDeliveryOrder(db::Database& db, const QString& noSuratJln, const QString& except) {
    const QVariant other =
        except.isEmpty()
            ? db.value("SELECT NoFaktur FROM SalesInvoice WHERE NoSuratJln = ?", {noSuratJln})
            : db.value("SELECT NoFaktur FROM SalesInvoice WHERE NoSuratJln = ? AND NoFaktur <> ?",
                       {noSuratJln, except});
    if (other.isValid())
        throw InvoiceError(InvoiceError::Kind::AlreadyInvoiced,
                           QStringLiteral("D.O %1 already has invoice %2").arg(noSuratJln, other.toString()));
}

// invoiceAsRead splits this text on a comma and one space, so the separators must stay exactly
// that.
const char* const kContentColumns =
    "Faktur, TglSrtJln, TglJthTmp, CustID, PajakBM, TglFaktur, Valuta, Kurs, NoSuratJln, Total, TotalDue";

} // namespace

// Case and surrounding blanks are ignored: " Sederhana " is simplified, and an empty status is
// standard.
InvoiceSeries seriesOf(const QString& fakStatus) {
    return fakStatus.trimmed().compare(QLatin1String("sederhana"), Qt::CaseInsensitive) == 0
               ? InvoiceSeries::Simplified
               : InvoiceSeries::Standard;
}

// The size test keeps at(2) in range for short or empty numbers. Only a capital S counts.
bool isSimplifiedNumber(const QString& noFaktur) {
    return noFaktur.size() >= 3 && noFaktur.at(2) == QLatin1Char('S');
}

// Both forms come to ten characters, 2 + 1 + 7 and 2 + 8. That is the width of the NoFaktur column
// and the length proposedNumber tests for.
db::NumberSeries numberSeries(InvoiceSeries s, const QDate& today) {
    const QString yy = yearPrefix(today);
    if (s == InvoiceSeries::Simplified)
        return {QStringLiteral("SalesInvoice"), QStringLiteral("NoFaktur"), yy + QLatin1Char('S'), 7, {}, {}};
    // The simplified numbers are as long and sort above the digits: leave them out.
    return {QStringLiteral("SalesInvoice"),        QStringLiteral("NoFaktur"),           yy, 8,
            QStringLiteral("NoFaktur NOT LIKE ?"), db::Params{yy + QStringLiteral("S%")}};
}

QString proposedNumber(db::Database& db, InvoiceSeries s, const QDate& today) {
    const QString no = db::NumberAllocator::proposed(db, numberSeries(s, today));
    return no.size() == 10 ? no : QString(); // past the last number there is none
}

QString nextNumber(db::Database& db, InvoiceSeries s, const QDate& today) {
    return db::NumberAllocator::next(db, numberSeries(s, today));
}

QString insertInvoice(db::Database& db, InvoiceSeries s, const QDate& today, const InvoiceContent& c,
                      const QString& userName) {
    refuseInvoicedDeliveryOrder(db, c.noSuratJln, QString());
    const QString no = nextNumber(db, s, today);
    // Thirteen values to match the placeholders: the number, the eleven content values, then the
    // user.
    db::Params p{no};
    const db::Params content = contentParams(c);
    p.insert(p.end(), content.begin(), content.end());
    p.push_back(userName);
    db.exec(QStringLiteral("INSERT INTO SalesInvoice (NoFaktur, %1, UserName) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QLatin1String(kContentColumns)),
            p);
    return no;
}

// An exception from the check, the draw or the insert leaves through transact, so no half-made
// invoice is stored.
QString createInvoice(db::Database& db, InvoiceSeries s, const QDate& today, const InvoiceContent& c,
                      const QString& userName) {
    return db.transact([&] { return insertInvoice(db, s, today, c, userName); });
}

void editInvoice(db::Database& db, const QString& noFaktur, const InvoiceContent& c, const QString& editReff,
                 const QString& userName, const QDateTime& now) {
    db.transact([&] {
        // Without this test a missing invoice would pass silently: the log's INSERT ... SELECT
        // would copy no row and the UPDATE would change none.
        if (!db.value("SELECT 1 FROM SalesInvoice WHERE NoFaktur = ?", {noFaktur}).isValid())
            throw InvoiceError(InvoiceError::Kind::NotFound,
                               QStringLiteral("Invoice %1 not found").arg(noFaktur));
        refuseInvoicedDeliveryOrder(db, c.noSuratJln, noFaktur);
        // The stored values go into the log straight from the row, so nothing is lost in between.
        db::Params p = contentParams(c);
        // The first four fill ToNoFaktur, LastEditDate, EditReff and UserName; the last noFaktur
        // is for the WHERE. ToNoFaktur equals NoFaktur because an edit keeps the number.
        p.insert(p.end(), {noFaktur, now, editReff, userName, noFaktur});
        // This has to run before the UPDATE, as it takes the old values from the row itself.
        db.exec("INSERT INTO SalesInvoiceEdit (Faktur, NoFaktur, TglSrtJln, TglJthTmp, CustID, PajakBM, "
                "TglFaktur, "
                "Valuta, Kurs, NoSuratJln, Total, TotalDue, ToFaktur, ToTglSrtJln, ToTglJthTmp, ToCustID, "
                "ToPajakBM, ToTglFaktur, ToValuta, ToKurs, ToNoSuratJln, ToTotal, ToTotalDue, ToNoFaktur, "
                "LastEditDate, EditReff, UserName) "
                "SELECT Faktur, NoFaktur, TglSrtJln, TglJthTmp, CustID, PajakBM, TglFaktur, Valuta, Kurs, "
                "NoSuratJln, Total, TotalDue, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? "
                "FROM SalesInvoice WHERE NoFaktur = ?",
                p);
        db::Params u = contentParams(c);
        // The same time, reference and user as in the log row, so the invoice shows who made its
        // latest logged edit.
        u.insert(u.end(), {now, editReff, userName, noFaktur});
        db.exec(
            "UPDATE SalesInvoice SET Faktur = ?, TglSrtJln = ?, TglJthTmp = ?, CustID = ?, PajakBM = ?, "
            "TglFaktur = ?, Valuta = ?, Kurs = ?, NoSuratJln = ?, Total = ?, TotalDue = ?, LastEditDate = ?, "
            "EditReff = ?, UserName = ? WHERE NoFaktur = ?",
            u);
    });
}

// Drops the row as read. A caller that wants to compare at the save starts from invoiceAsRead and
// passes the result to contentOf.
std::optional<InvoiceContent> loadInvoice(db::Database& db, const QString& noFaktur) {
    return contentOf(invoiceAsRead(db, noFaktur));
}

// Only the content columns are read; LastEditDate, EditReff and UserName are not among them.
db::RowAsRead invoiceAsRead(db::Database& db, const QString& noFaktur) {
    return db::RowAsRead::read(db, QStringLiteral("SalesInvoice"), {QStringLiteral("NoFaktur")}, {noFaktur},
                               QString::fromLatin1(kContentColumns).split(QStringLiteral(", ")));
}

std::optional<InvoiceContent> contentOf(const db::RowAsRead& invoice) {
    if (!invoice.exists()) return std::nullopt;
    // Looks columns up by name, so each name used below must also be in kContentColumns.
    const auto row = [&](const char* column) { return invoice.value(QLatin1String(column)); };
    InvoiceContent c;
    c.faktur = row("Faktur").toString();
    c.tglSrtJln = row("TglSrtJln").toDateTime();
    c.tglJthTmp = row("TglJthTmp").toDateTime();
    c.custId = row("CustID").toString();
    c.pajakBM = row("PajakBM").toString();
    c.tglFaktur = row("TglFaktur").toDateTime();
    c.valuta = row("Valuta").toString();
    if (!row("Kurs").isNull()) c.kurs = db::Money::fromVariant(row("Kurs"));
    c.noSuratJln = row("NoSuratJln").toString();
    c.total = db::Money::fromVariant(row("Total"));
    c.totalDue = db::Money::fromVariant(row("TotalDue"));
    return c;
}

} // namespace invoicing
