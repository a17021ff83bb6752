#pragma once
// The invoice road without widgets: a D.O's lines and figures, the checks of the
// invoice form and the register, the save of a new invoice and of an edit, the
// line price, and the register's list.
//
// The amounts of an invoice always come from its D.O's lines as stored, read
// again inside the save's transaction; nothing is taken from what a window shows.
// What the clerk saw and confirmed is compared with them: a save stores the
// figures its clerk confirmed or nothing. Once a D.O is invoiced its prices
// change only through that invoice's own edit, whose save stores them together
// with the invoice's figures.
#include "db/Database.h"
#include "db/Money.h"
#include "db/RowAsRead.h"
#include "invoicing/SalesInvoices.h"

#include <QDateTime>
#include <map>
#include <optional>
#include <vector>

namespace invoicing {

// One line of a D.O as the invoice form lists it.
struct InvoiceLine {
    qint64 no = 0; // SOrderDeliveryDetail.No, the line's own key
    QString deliverableId;
    QString productId;
    QString kdCust;
    double quantity = 0;
    QString unitPrice; // as stored (text); its leading number is the price
    QDateTime tglCetak;
};
std::vector<InvoiceLine> invoiceLines(db::Database& db, const QString& deliverableId);

// The leading number of a text as every price is read (db::Money::fromLeadingNumber:
// "12.5 kg" is 12.5, blanks inside skipped, no number 0); past the range it
// throws std::overflow_error naming the text, never counting it as 0.
db::Money leadingAmount(const QString& text);

// "Y" or "y": 10 % VAT on the total.
bool withVat(const QString& pajakBM);

struct Figures {
    db::Money total;              // sum of quantity x price, each line rounded to 4 decimals
    std::optional<db::Money> vat; // 10 % of the total, half to even; none without VAT
    db::Money totalDue;           // total plus VAT
};
Figures figuresOf(const std::vector<InvoiceLine>& lines, const QString& pajakBM);

// Prices an invoice's edit gives its D.O's lines, by the line's key (No): held
// by the form and stored by the edit's save, with the figures they make.
using LinePrices = std::map<qint64, db::Money>;
// The lines with those prices in place of the stored ones.
std::vector<InvoiceLine> withPrices(std::vector<InvoiceLine> lines, const LinePrices& prices);
Figures figuresFor(const db::Money& total, const QString& pajakBM);
// An amount as the form shows it: plain decimal text, no trailing zeros (312.5, 500).
QString plainAmount(const db::Money& m);

// What the form shows for a currency code.
struct Currency {
    QString name;      // "Rupiah", "USD", "Yen", "" for any other code
    QString sign;      // "Rp.", "$", "Y"
    bool rate = false; // the rate box is open (USD only)
};
Currency currencyOf(const QString& valuta);
// The register's name of a currency: "Rupiah", "US $", otherwise the code as stored.
QString registerCurrencyName(const QString& valuta);

// More than 30 days from the D.O date to the invoice date (times of day count).
bool tooLateAfterDeliveryOrder(const QDateTime& doDate, const QDateTime& invoiceDate);

// An invoice that already bills a D.O.
struct ExistingInvoice {
    QString noFaktur;
    QDateTime tglFaktur;
    QString userName;
};
std::optional<ExistingInvoice> invoiceBillingDeliveryOrder(db::Database& db, const QString& deliverableId,
                                                           const QString& except = {});
// What the clerk is told of a D.O that an invoice bills: its number, date and user.
QString alreadyInvoicedText(const ExistingInvoice& e);

// The invoice form's look-up of a D.O number of 8 characters.
struct DeliveryOrderLookup {
    enum class Kind { Cancelled, AlreadyInvoiced, NoLines, Found } kind = Kind::NoLines;
    std::optional<ExistingInvoice> other; // AlreadyInvoiced
    std::vector<InvoiceLine> lines;       // Found
};
// `editing`: the number of the invoice being edited (empty for a new one); a D.O
// billed by any other invoice is refused in both modes.
DeliveryOrderLookup lookUpDeliveryOrder(db::Database& db, const QString& deliverableId,
                                        const QString& editing = {});

// The register's Add: which D.O may get an invoice, and of which kind.
struct NewInvoiceCheck {
    enum class Kind { NoLines, AlreadyInvoiced, Ok } kind = Kind::NoLines;
    std::optional<ExistingInvoice> other;
    QString fakStatus; // "sederhana" when the customer's group has an empty NPWP, else "standart"
    QString custId;    // the D.O's customer
};
NewInvoiceCheck checkNewInvoice(db::Database& db, const QString& deliverableId);

// What the invoice form saves; amounts are not part of it.
struct InvoiceHeader {
    QString faktur;
    QDateTime tglSrtJln;
    QDateTime tglJthTmp;
    QString custId;
    QString pajakBM;
    QDateTime tglFaktur;
    QString valuta;
    QString kurs; // as typed; empty is no rate
    QString noSuratJln;
};

// A rate as typed: empty is none; otherwise a non-negative decimal.
std::optional<std::optional<db::Money>> parseRate(const QString& text);

struct SaveOutcome {
    enum class Kind {
        Saved,
        NoDeliveryOrder,       // no D.O number
        NoLines,               // the D.O has no lines
        Cancelled,             // the D.O is cancelled
        TooLate,               // invoice date more than 30 days after the D.O date
        CustomerDiffers,       // the customer is not the D.O's
        AlreadyInvoiced,       // another invoice bills the D.O
        SeriesUsedUp,          // no number left in the year's series
        NotFound,              // the invoice to edit is gone
        BadRate,               // the rate is no number
        ChangedMeanwhile,      // another user saved the invoice after the form read it
        LinesChangedMeanwhile, // the D.O's lines are no longer those the clerk confirmed
    } kind = Kind::Saved;
    QString noFaktur; // Saved: the number stored
    Figures figures;
    std::optional<ExistingInvoice> other; // AlreadyInvoiced
};

// What the form showed when its clerk confirmed the save: the D.O's lines the
// figures came from, and for an edit the invoice as the form read it. Given,
// the save refuses (LinesChangedMeanwhile, ChangedMeanwhile, NotFound) when
// they are no longer as stored.
struct AsConfirmed {
    std::optional<std::vector<InvoiceLine>> lines;
    db::RowAsRead invoice;
};
// The same lines: keys, products, customers, quantities and prices as stored.
bool sameLines(const std::vector<InvoiceLine>& a, const std::vector<InvoiceLine>& b);

// A new invoice, in one transaction: every check again, the figures from the
// D.O's lines, the next number of the series.
SaveOutcome saveNewInvoice(db::Database& db, const InvoiceHeader& h, InvoiceSeries series, const QDate& today,
                           const QString& userName, const AsConfirmed& confirmed = {});
// An edit, in one transaction: the same checks, the prices the edit gave the
// D.O's lines (stamped with the time and the reference), the log row and the
// update. `confirmed.lines` are the lines as stored when the form read them,
// before its prices; a price of a line that is not the D.O's refuses the save
// (LinesChangedMeanwhile).
SaveOutcome saveInvoiceEdit(db::Database& db, const QString& noFaktur, const InvoiceHeader& h,
                            const QString& editReff, const QString& userName, const QDateTime& now,
                            const AsConfirmed& confirmed = {}, const LinePrices& prices = {});

// A unit price as typed in the price editor: a non-negative decimal, at most 4 decimals,
// with blanks, tabs or line ends around it and nothing else.
std::optional<db::Money> parseUnitPrice(const QString& text);
// The D.O line as the price editor shows it: its D.O, product, quantity and price.
db::RowAsRead lineAsRead(db::Database& db, qint64 lineNo);

struct PriceOutcome {
    enum class Kind {
        Saved,
        Gone,             // the line is no longer there
        Invoiced,         // its D.O has an invoice (other than the one being edited)
        ChangedMeanwhile, // another user changed the line after the editor read it
    } kind = Kind::Saved;
    std::optional<ExistingInvoice> invoice; // Invoiced
    explicit operator bool() const { return kind == Kind::Saved; }
};
// Writes the price into the D.O line with the time and the reference, in one
// transaction; refused whole when the line is gone, its D.O is invoiced or,
// given the line as read, it changed meanwhile.
PriceOutcome setLinePrice(db::Database& db, qint64 lineNo, const db::Money& price, const QString& editReff,
                          const QDateTime& now, const db::RowAsRead& asRead = {});
// A price the edit of invoice `editing` takes for a line: refused as setLinePrice
// refuses it, except that the edited invoice itself may bill the line's D.O.
// Nothing is written (Saved: taken); the edit's save stores it.
PriceOutcome checkEditPrice(db::Database& db, qint64 lineNo, const QString& editing,
                            const db::RowAsRead& asRead = {});

// The register's list: the 100 highest numbers, or from `findFrom` upwards.
// Columns: NoFaktur, TglFaktur, KD_Cust, Perusahaan, Valuta, Faktur, Total,
// Kurs, TotalDue, NoSuratJln. An invoice whose customer is gone is listed with
// its own customer code.
// Past those, hidden: the rest of the invoice's stored content (CustID,
// TglSrtJln, TglJthTmp, PajakBM), so that a listed row is the invoice as read.
db::Result invoiceRegister(db::Database& db, const std::optional<QString>& findFrom = std::nullopt);
// The invoice of a row of that list, as the list read it.
db::RowAsRead registerRowAsRead(const db::Result& list, int row);

struct DeleteOutcome {
    enum class Kind {
        Deleted,
        Gone,             // the invoice was not there any more
        ChangedMeanwhile, // another user changed it after the list read it
    } kind = Kind::Deleted;
    explicit operator bool() const { return kind == Kind::Deleted; }
};
// Deletes the invoice row; given the row as read, only while it is still so.
DeleteOutcome deleteInvoice(db::Database& db, const QString& noFaktur, const db::RowAsRead& asRead = {});

} // namespace invoicing
