/*
 * Reads the lines of a D.O, totals them as decimal money, compares them with what the clerk
 * confirmed and stores the invoice with its figures. Both saves run in a transaction through
 * checkAndFill, which reads the lines again and fills the InvoiceContent that insertInvoice or
 * editInvoice takes. Setting a single price goes the other way round: it writes the line first and
 * looks for an invoice afterwards, so the two roads meet on the same row. The look-ups made for
 * the windows hold no lock, so the saves repeat their checks. Refusals reach the caller as outcome
 * kinds.
 */
#include "invoicing/InvoicePostings.h"

#include "delivery/DeliveryOrders.h"
#include "util/DateTexts.h"
#include "util/Numbers.h"

#include <algorithm>
#include <stdexcept>

namespace invoicing {

namespace {

// Padding and letter case do not count: "ab1 " and "AB1" are the same code.
bool sameCode(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// An invalid date becomes an empty QVariant, so the statement gets a null and not an invalid time.
QVariant when(const QDateTime& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

namespace {

// The lines of a D.O; `lock`: held until the posting ends (on a server), so no
// price changes under a save that totals them.
std::vector<InvoiceLine> readLines(db::Database& db, const QString& deliverableId, bool lock) {
    // The order by No matters beyond display: sameLines compares two readings position by
    // position, and the save takes the customer from the first line.
    QString sql =
        QStringLiteral("SELECT No, DeliverableID, ProductID, KD_Cust, Quantity, Unitprice, TglCetak "
                       "FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No");
    // Outside a transaction a row lock would end with the statement itself, so the clause is added
    // only inside one.
    if (lock && db.isPostgreSQL() && db.inTransaction()) sql += QStringLiteral(" FOR UPDATE");
    const db::Result r = db.query(sql, {deliverableId});
    std::vector<InvoiceLine> out;
    out.reserve(size_t(r.size()));
    // The values go into InvoiceLine by position: column 0 is No, column 5 the price text. The
    // SELECT list, these indexes and the order of the struct's fields must change together.
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.at(i, 0).toLongLong(), r.at(i, 1).toString(), r.at(i, 2).toString(),
                       r.at(i, 3).toString(), r.at(i, 4).toDouble(), r.at(i, 5).toString(),
                       r.at(i, 6).toDateTime()});
    return out;
}

} // namespace

// Reads without a lock, for showing; checkAndFill does its own locked reading before anything is
// stored.
std::vector<InvoiceLine> invoiceLines(db::Database& db, const QString& deliverableId) {
    return readLines(db, deliverableId, false);
}

// Expects both lists in the order of No, as readLines gives them. Prices are compared as text, so
// "500" and "500.0" count as a change though the amounts are equal. The print date is left out of
// the comparison.
bool sameLines(const std::vector<InvoiceLine>& a, const std::vector<InvoiceLine>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].no != b[i].no || a[i].productId != b[i].productId || a[i].kdCust != b[i].kdCust ||
            util::compareQuantities(a[i].quantity, b[i].quantity) != 0 || a[i].unitPrice != b[i].unitPrice)
            return false;
    return true;
}

db::Money leadingAmount(const QString& text) {
    // Read as every price text is read (the D.O's total, the invoice check), digit for digit.
    return db::Money::fromLeadingNumber(text);
}

// The text is not trimmed: "Y " is taken as no VAT, as is an empty text.
bool withVat(const QString& pajakBM) {
    return pajakBM == QLatin1String("Y") || pajakBM == QLatin1String("y");
}

// Without VAT the vat field stays empty, which differs from a VAT of 0, and the amount due equals
// the total.
Figures figuresFor(const db::Money& total, const QString& pajakBM) {
    Figures f;
    f.total = total;
    f.totalDue = total;
    // A total of 237.5 gives a VAT of 23.75 and 261.25 due. Ties go to the even digit: 0.0005
    // gives 0.00005, stored as 0, while 0.0015 gives 0.00015, stored as 0.0002.
    if (withVat(pajakBM)) {
        // 10 %: a tenth of the total, rounded half to even at the fourth decimal.
        const db::Money vat = total * db::Money::fromRaw(db::Money::kScale / 10);
        f.vat = vat;
        f.totalDue = total + vat;
    }
    return f;
}

// Three pieces at "12.5" and two at "100" make 37.5 + 200 = 237.5. No lines make 0. A price text
// past the range throws from leadingAmount, and the exception passes through here to the caller,
// so no partial total is returned.
Figures figuresOf(const std::vector<InvoiceLine>& lines, const QString& pajakBM) {
    db::Money total;
    for (const auto& l : lines)
        total += leadingAmount(l.unitPrice).times(l.quantity);
    return figuresFor(total, pajakBM);
}

// Works on its own copy, so the caller keeps the stored prices. The new price goes in as the same
// plainAmount text that writeLinePrice stores, so the total is made from what the row will hold. A
// price whose key matches no line is passed over here; checkAndFill refuses it beforehand.
std::vector<InvoiceLine> withPrices(std::vector<InvoiceLine> lines, const LinePrices& prices) {
    for (auto& l : lines)
        if (const auto p = prices.find(l.no); p != prices.end()) l.unitPrice = plainAmount(p->second);
    return lines;
}

// Cuts the four decimals down: "312.5000" becomes "312.5", and "500.0000" loses its zeros and then
// the bare point.
QString plainAmount(const db::Money& m) {
    QString s = m.toString(4);
    // Zeros are cut only behind a decimal point; without this test a text "500" would shrink to
    // "5".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// The code must match exactly, without trimming. Any other text gets an empty name, the "Rp." sign
// and a closed rate box.
Currency currencyOf(const QString& valuta) {
    if (valuta == QLatin1String("1")) return {QStringLiteral("Rupiah"), QStringLiteral("Rp."), false};
    if (valuta == QLatin1String("2")) return {QStringLiteral("USD"), QStringLiteral("$"), true};
    if (valuta == QLatin1String("3")) return {QStringLiteral("Yen"), QStringLiteral("Y"), false};
    return {QString(), QStringLiteral("Rp."), false};
}

// Blanks are ignored for the comparison only: an unmatched code, "3" among them, comes back just
// as stored.
QString registerCurrencyName(const QString& valuta) {
    const QString v = valuta.trimmed();
    if (v == QLatin1String("1")) return QStringLiteral("Rupiah");
    if (v == QLatin1String("2")) return QStringLiteral("US $");
    return valuta;
}

bool tooLateAfterDeliveryOrder(const QDateTime& doDate, const QDateTime& invoiceDate) {
    // With either date missing there is nothing to measure, and the check lets the invoice pass.
    if (!doDate.isValid() || !invoiceDate.isValid()) return false;
    // The limit is 2,592,000,000 ms, more than a 32-bit int holds, so the product starts as
    // qint64. Exactly 30 days still passes and one millisecond more does not; an invoice dated
    // before its D.O gives a negative span and passes too.
    return doDate.msecsTo(invoiceDate) > qint64(30) * 24 * 3600 * 1000;
}

// When several invoices bill the D.O, the one with the lowest number is reported. An edit passes
// its own number as `except`, since its own row would otherwise refuse it.
std::optional<ExistingInvoice> invoiceBillingDeliveryOrder(db::Database& db, const QString& deliverableId,
                                                           const QString& except) {
    // An empty text binds as NULL on some engines, and "<> NULL" holds for no row.
    const db::Result r = except.isEmpty() ? db.query("SELECT NoFaktur, TglFaktur, UserName FROM SalesInvoice "
                                                     "WHERE NoSuratJln = ? ORDER BY NoFaktur",
                                                     {deliverableId})
                                          : db.query("SELECT NoFaktur, TglFaktur, UserName FROM SalesInvoice "
                                                     "WHERE NoSuratJln = ? AND NoFaktur <> ? "
                                                     "ORDER BY NoFaktur",
                                                     {deliverableId, except});
    if (r.empty()) return std::nullopt;
    return ExistingInvoice{r.at(0, 0).toString(), r.at(0, 1).toDateTime(), r.at(0, 2).toString()};
}

QString alreadyInvoicedText(const ExistingInvoice& e) {
    // The three labels are padded to the same length, so the equal signs line up in a fixed-width
    // font.
    return QStringLiteral("This D.O has been create ??Invoice.\r\nNo. Invoice  = ") + e.noFaktur +
           QStringLiteral("\r\nTgl. Invoice = ") +
           util::shownDate(e.tglFaktur, QStringLiteral("dd/MMM/yyyy")) +
           QStringLiteral("\r\nUser         = ") + e.userName;
}

DeliveryOrderLookup lookUpDeliveryOrder(db::Database& db, const QString& deliverableId,
                                        const QString& editing) {
    DeliveryOrderLookup out;
    // A cancelled D.O is reported as cancelled even when an invoice bills it, because this test
    // comes first.
    if (delivery::isCancelled(db, deliverableId)) {
        out.kind = DeliveryOrderLookup::Kind::Cancelled;
        return out;
    }
    // The assignment inside the condition is meant: it keeps the invoice found for the caller and
    // tests whether there is one.
    if ((out.other = invoiceBillingDeliveryOrder(db, deliverableId, editing))) {
        out.kind = DeliveryOrderLookup::Kind::AlreadyInvoiced;
        return out;
    }
    out.lines = invoiceLines(db, deliverableId);
    out.kind = out.lines.empty() ? DeliveryOrderLookup::Kind::NoLines : DeliveryOrderLookup::Kind::Found;
    return out;
}

NewInvoiceCheck checkNewInvoice(db::Database& db, const QString& deliverableId) {
    NewInvoiceCheck out;
    // The outcome starts as NoLines, so a plain return reports that. Passing this test is also
    // what lets row 0 be read further down: the LEFT JOINs keep a D.O line even without a customer
    // or group.
    if (!db.value("SELECT 1 FROM SOrderDeliveryDetail WHERE DeliverableID = ?", {deliverableId}).isValid())
        return out;
    if ((out.other = invoiceBillingDeliveryOrder(db, deliverableId))) {
        out.kind = NewInvoiceCheck::Kind::AlreadyInvoiced;
        return out;
    }
    // The customer and its group may be gone: a group without a row counts as "no value".
    const db::Result r = db.query("SELECT d.KD_Cust, g.NPWP, g.KodeGrp FROM SOrderDeliveryDetail d "
                                  "LEFT JOIN SPartyDetail c ON c.KD_Cust = d.KD_Cust "
                                  "LEFT JOIN Grup g ON g.KodeGrp = c.Kd_Grup "
                                  "WHERE d.DeliverableID = ? ORDER BY d.No",
                                  {deliverableId});
    out.kind = NewInvoiceCheck::Kind::Ok;
    out.custId = r.at(0, 0).toString();
    // KodeGrp comes from the group's own row, so a null here means that no group was joined, which
    // a null NPWP alone could not tell.
    const bool group = !r.at(0, 2).isNull();
    const QVariant npwp = r.at(0, 1);
    // Only a group whose NPWP is present but blank gives "sederhana". A null NPWP, or no group at
    // all, gives "standart".
    out.fakStatus = group && !npwp.isNull() && npwp.toString().trimmed().isEmpty()
                        ? QStringLiteral("sederhana")
                        : QStringLiteral("standart");
    return out;
}

// The outer optional tells whether the text is acceptable, the inner one whether there is a rate:
// "" gives an accepted empty rate, "9000" a rate, "-1" a refusal. A typed 0 is accepted as a rate
// of 0.
std::optional<std::optional<db::Money>> parseRate(const QString& text) {
    // The empty optional becomes the inner value, so the outer one is set; returning std::nullopt
    // here would mean a refused text.
    if (text.trimmed().isEmpty()) return std::optional<db::Money>();
    const auto m = db::Money::parse(text);
    if (!m || *m < db::Money()) return std::nullopt;
    return std::optional<db::Money>(*m);
}

namespace {

// The price into the line, stamped; false when the line is not there.
bool writeLinePrice(db::Database& db, qint64 lineNo, const db::Money& price, const QString& editReff,
                    const QDateTime& now) {
    return db.exec(
               "UPDATE SOrderDeliveryDetail SET Unitprice = ?, LastEditDate = ?, EditReff = ? WHERE No = ?",
               {plainAmount(price), when(now), editReff, lineNo}) != 0;
}

SaveOutcome refused(SaveOutcome::Kind k) {
    SaveOutcome o;
    o.kind = k;
    return o;
}

// The checks both saves make, inside their transaction; fills the content when
// they pass, its figures from the lines with the edit's prices.
SaveOutcome checkAndFill(db::Database& db, const InvoiceHeader& h, const QString& editing,
                         const AsConfirmed& confirmed, const LinePrices& prices, InvoiceContent& c) {
    // The kind starts as Saved and stays so when every check passes. To the callers that means "go
    // on", as nothing is stored yet.
    SaveOutcome out;
    using K = SaveOutcome::Kind;
    // The checks that need only the header come first, so a form with a bad rate or date is
    // refused before any query.
    if (h.noSuratJln.trimmed().isEmpty()) return refused(K::NoDeliveryOrder);
    const auto rate = parseRate(h.kurs);
    if (!rate) return refused(K::BadRate);
    if (tooLateAfterDeliveryOrder(h.tglSrtJln, h.tglFaktur)) return refused(K::TooLate);
    if (delivery::isCancelled(db, h.noSuratJln)) return refused(K::Cancelled);
    if ((out.other = invoiceBillingDeliveryOrder(db, h.noSuratJln, editing))) {
        out.kind = K::AlreadyInvoiced;
        return out;
    }
    // From here on a server holds these rows until the transaction ends, so the lines compared,
    // totalled and priced are the same ones.
    const auto lines = readLines(db, h.noSuratJln, true);
    if (lines.empty()) return refused(K::NoLines);
    // Compared before the edit's prices are put in, because the clerk's lines are the stored ones
    // as the form read them.
    if (confirmed.lines && !sameLines(*confirmed.lines, lines)) return refused(K::LinesChangedMeanwhile);
    // withPrices would skip a key that is not among the lines, yet the price write finds its row
    // by No alone and could change a line of another D.O. One such key therefore refuses the whole
    // save.
    for (const auto& [no, price] : prices)
        if (std::none_of(lines.begin(), lines.end(), [no](const InvoiceLine& l) { return l.no == no; }))
            return refused(K::LinesChangedMeanwhile);
    // The first line stands for the D.O's customer, as in checkNewInvoice; the empty list was
    // refused above, so front() exists.
    if (!sameCode(lines.front().kdCust, h.custId)) return refused(K::CustomerDiffers);
    out.figures = figuresOf(withPrices(lines, prices), h.pajakBM);
    c.faktur = h.faktur;
    c.tglSrtJln = h.tglSrtJln;
    c.tglJthTmp = h.tglJthTmp;
    c.custId = h.custId;
    c.pajakBM = h.pajakBM;
    c.tglFaktur = h.tglFaktur;
    c.valuta = h.valuta;
    // This is the inner optional, so an empty rate text is passed on as no rate and not as 0.
    c.kurs = *rate;
    c.noSuratJln = h.noSuratJln;
    // The VAT is not copied by itself; it is the difference between the amount due and the total.
    c.total = out.figures.total;
    c.totalDue = out.figures.totalDue;
    return out;
}

} // namespace

SaveOutcome saveNewInvoice(db::Database& db, const InvoiceHeader& h, InvoiceSeries series, const QDate& today,
                           const QString& userName, const AsConfirmed& confirmed) {
    return db.transact([&] {
        InvoiceContent c;
        // The empty number excepts no invoice, so whichever one bills the D.O refuses the save. A
        // new invoice brings no prices of its own.
        SaveOutcome out = checkAndFill(db, h, QString(), confirmed, {}, c);
        if (out.kind != SaveOutcome::Kind::Saved) return out;
        // Asked before the insert so that a used-up series comes back as an outcome, with nothing
        // written.
        if (proposedNumber(db, series, today).isEmpty()) return refused(SaveOutcome::Kind::SeriesUsedUp);
        out.noFaktur = insertInvoice(db, series, today, c, userName);
        return out;
    });
}

SaveOutcome saveInvoiceEdit(db::Database& db, const QString& noFaktur, const InvoiceHeader& h,
                            const QString& editReff, const QString& userName, const QDateTime& now,
                            const AsConfirmed& confirmed, const LinePrices& prices) {
    return db.transact([&] {
        // A caller that gives no reading skips the comparison; the existence check below still
        // applies.
        if (confirmed.invoice.isSet()) {
            switch (confirmed.invoice.compare(db)) {
            case db::RowAsRead::Now::AsRead:
                break;
            case db::RowAsRead::Now::Changed:
                return refused(SaveOutcome::Kind::ChangedMeanwhile);
            case db::RowAsRead::Now::Removed:
                return refused(SaveOutcome::Kind::NotFound);
            }
        }
        // Must come before the prices are written: an edit of a missing invoice would otherwise
        // change the D.O's lines without an invoice to match.
        if (!db.value("SELECT 1 FROM SalesInvoice WHERE NoFaktur = ?", {noFaktur}).isValid())
            return refused(SaveOutcome::Kind::NotFound);
        InvoiceContent c;
        SaveOutcome out = checkAndFill(db, h, noFaktur, confirmed, prices, c);
        if (out.kind != SaveOutcome::Kind::Saved) return out;
        // Prices are written only after the last check that returns a refusal. An ordinary return
        // does not roll the transaction back, so a refusal after this point would leave the new
        // prices stored.
        for (const auto& [no, price] : prices)
            writeLinePrice(db, no, price, editReff, now);
        editInvoice(db, noFaktur, c, editReff, userName, now);
        out.noFaktur = noFaktur;
        return out;
    });
}

// Takes " 12.50" as 12.5 and refuses "-1", "+5", "1.23456" and an empty text.
std::optional<db::Money> parseUnitPrice(const QString& text) {
    // Around the number only the blanks every price reader passes over (blanks, tabs,
    // line ends), so a price taken reads back as itself wherever its text is read.
    qsizetype from = 0, to = text.size();
    while (from < to && util::isNumberBlank(text[from]))
        ++from;
    while (to > from && util::isNumberBlank(text[to - 1]))
        --to;
    const QString t = text.mid(from, to - from);
    if (t != t.trimmed()) return std::nullopt; // a form feed, a no-break space, ...
    // Decimals are counted in the text before it is parsed: "1.2345" has 6 - 1 - 1 = 4 and passes,
    // "1.23450" has 5 and is refused although its last digit is 0.
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0 && t.size() - dot - 1 > 4) return std::nullopt;
    const auto m = db::Money::parse(t);
    if (!m || *m < db::Money() || t.startsWith(QLatin1Char('+'))) return std::nullopt;
    return m;
}

// A later comparison covers these four columns, so a change to the line's customer or edit stamp
// alone is not in the reading.
db::RowAsRead lineAsRead(db::Database& db, qint64 lineNo) {
    return db::RowAsRead::read(db, QStringLiteral("SOrderDeliveryDetail"), {QStringLiteral("No")}, {lineNo},
                               {QStringLiteral("DeliverableID"), QStringLiteral("ProductID"),
                                QStringLiteral("Quantity"), QStringLiteral("Unitprice")});
}

namespace {

// Thrown inside the price's transaction so that it rolls back.
struct PriceRefused {
    PriceOutcome outcome;
};

// An invoice other than `except` billing the line's D.O.
std::optional<ExistingInvoice> invoiceOfLine(db::Database& db, qint64 lineNo, const QString& except = {}) {
    const QVariant deliverableId =
        db.value("SELECT DeliverableID FROM SOrderDeliveryDetail WHERE No = ?", {lineNo});
    // No line means no D.O to look up. The result is then the same as for a line not yet invoiced,
    // so callers must find out by themselves whether the line exists.
    if (!deliverableId.isValid()) return std::nullopt;
    return invoiceBillingDeliveryOrder(db, deliverableId.toString(), except);
}

PriceOutcome priceOutcome(PriceOutcome::Kind k, std::optional<ExistingInvoice> invoice = std::nullopt) {
    PriceOutcome o;
    o.kind = k;
    o.invoice = std::move(invoice);
    return o;
}

// The line beside the editor's reading of it: none when it is as read (or the
// editor read nothing).
std::optional<PriceOutcome> changedSinceRead(db::Database& db, qint64 lineNo, const db::RowAsRead& asRead,
                                             const QString& editing) {
    // A reading that was never set cannot be compared, and the caller's remaining checks decide.
    if (!asRead.isSet()) return std::nullopt;
    switch (asRead.compare(db)) {
    case db::RowAsRead::Now::AsRead:
        return std::nullopt;
    case db::RowAsRead::Now::Removed:
        return priceOutcome(PriceOutcome::Kind::Gone);
    case db::RowAsRead::Now::Changed:
        break;
    }
    // An invoice made meanwhile is the lasting reason: tell that one.
    if (auto invoice = invoiceOfLine(db, lineNo, editing))
        return priceOutcome(PriceOutcome::Kind::Invoiced, invoice);
    return priceOutcome(PriceOutcome::Kind::ChangedMeanwhile);
}

} // namespace

PriceOutcome setLinePrice(db::Database& db, qint64 lineNo, const db::Money& price, const QString& editReff,
                          const QDateTime& now, const db::RowAsRead& asRead) {
    using K = PriceOutcome::Kind;
    try {
        return db.transact([&] {
            // Nothing is written yet, so this refusal can leave by an ordinary return. The empty
            // number excepts no invoice.
            if (auto refusal = changedSinceRead(db, lineNo, asRead, {})) return *refusal;
            // The line is written (and so held) before the invoices are read: an
            // invoice saved meanwhile either is seen here or totals this price.
            if (!writeLinePrice(db, lineNo, price, editReff, now)) return priceOutcome(K::Gone);
            // The price is already written here and a plain return would keep it. The throw leaves
            // the transaction, which undoes the write, and the handler below turns it back into an
            // outcome.
            if (auto invoice = invoiceOfLine(db, lineNo))
                throw PriceRefused{priceOutcome(K::Invoiced, invoice)};
            return priceOutcome(K::Saved);
        });
    } catch (const PriceRefused& r) {
        return r.outcome;
    }
}

// The answer holds only for the moment it is given, as no row is held. saveInvoiceEdit checks
// lines and invoices again before it stores the price.
PriceOutcome checkEditPrice(db::Database& db, qint64 lineNo, const QString& editing,
                            const db::RowAsRead& asRead) {
    using K = PriceOutcome::Kind;
    if (auto refusal = changedSinceRead(db, lineNo, asRead, editing)) return *refusal;
    // Needed when no reading was given: invoiceOfLine finds nothing for a missing line, and the
    // price would be reported as taken.
    if (!db.value("SELECT 1 FROM SOrderDeliveryDetail WHERE No = ?", {lineNo}).isValid())
        return priceOutcome(K::Gone);
    if (auto invoice = invoiceOfLine(db, lineNo, editing)) return priceOutcome(K::Invoiced, invoice);
    return priceOutcome(K::Saved);
}

db::Result invoiceRegister(db::Database& db, const std::optional<QString>& findFrom) {
    // KD_Cust is the code to show and CustID the one stored in the invoice. Both are selected
    // because registerRowAsRead needs the stored value.
    const QString select = QStringLiteral(
        "SELECT i.NoFaktur, i.TglFaktur, COALESCE(c.KD_Cust, i.CustID) AS KD_Cust, c.Perusahaan, "
        "i.Valuta, i.Faktur, i.Total, i.Kurs, i.TotalDue, i.NoSuratJln, i.CustID, i.TglSrtJln, i.TglJthTmp, "
        "i.PajakBM FROM SalesInvoice i "
        "LEFT JOIN SPartyDetail c ON c.KD_Cust = i.CustID ");
    // A search runs upwards, so the number sought, or the next higher one if it does not exist, is
    // the first row. The plain list runs downwards from the highest number.
    if (findFrom)
        return db.query(select + QStringLiteral("WHERE i.NoFaktur >= ? ORDER BY i.NoFaktur ASC LIMIT 100"),
                        {*findFrom});
    return db.query(select + QStringLiteral("ORDER BY i.NoFaktur DESC LIMIT 100"));
}

// Takes the values from the list itself without a new query, so a change made since the list was
// read can still be noticed. Each name here must remain a column of invoiceRegister's SELECT.
db::RowAsRead registerRowAsRead(const db::Result& list, int row) {
    // The invoice's content as the edit's save compares it.
    const QStringList columns = {
        QStringLiteral("Faktur"), QStringLiteral("TglSrtJln"), QStringLiteral("TglJthTmp"),
        QStringLiteral("CustID"), QStringLiteral("PajakBM"),   QStringLiteral("TglFaktur"),
        QStringLiteral("Valuta"), QStringLiteral("Kurs"),      QStringLiteral("NoSuratJln"),
        QStringLiteral("Total"),  QStringLiteral("TotalDue")};
    db::Params values;
    // Names and values are matched by position, so both follow the same order.
    for (const QString& c : columns)
        values.push_back(list.value(row, c));
    return db::RowAsRead::of(QStringLiteral("SalesInvoice"), {QStringLiteral("NoFaktur")},
                             {list.value(row, QStringLiteral("NoFaktur"))}, columns, values);
}

// Only the invoice row goes; the D.O's lines keep their prices. Once it is gone
// invoiceBillingDeliveryOrder no longer finds it, and the D.O can be invoiced again.
DeleteOutcome deleteInvoice(db::Database& db, const QString& noFaktur, const db::RowAsRead& asRead) {
    using K = DeleteOutcome::Kind;
    return db.transact([&] {
        if (asRead.isSet()) {
            switch (asRead.compare(db)) {
            case db::RowAsRead::Now::AsRead:
                break;
            case db::RowAsRead::Now::Changed:
                return DeleteOutcome{K::ChangedMeanwhile};
            case db::RowAsRead::Now::Removed:
                return DeleteOutcome{K::Gone};
            }
        }
        // No row deleted means that the number was not there, which is reported as Gone even when
        // no reading was given.
        return DeleteOutcome{
            db.exec("DELETE FROM SalesInvoice WHERE NoFaktur = ?", {noFaktur}) != 0 ? K::Deleted : K::Gone};
    });
}

} // namespace invoicing
