#pragma once
// Sales invoice records: one invoice per D.O under a yearly number, edits that
// leave a before-and-after row in the edit log.
//
// Numbers: the standard series is the two-digit year and eight digits
// ("2600000001"), the simplified series the year, "S" and seven digits
// ("26S0000001"). Each year starts both again at 1; each series counts only
// its own numbers.
#include "db/Database.h"
#include "db/Money.h"
#include "db/NumberAllocator.h"
#include "db/RowAsRead.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <stdexcept>

namespace invoicing {

enum class InvoiceSeries { Standard, Simplified };

// The series the register hands the form: "sederhana" is simplified, anything else standard.
InvoiceSeries seriesOf(const QString& fakStatus);
// Simplified numbers carry "S" as their third character; the prints rely on it.
bool isSimplifiedNumber(const QString& noFaktur);

db::NumberSeries numberSeries(InvoiceSeries s, const QDate& today);
// The number the form shows (another user may take it before the save);
// empty when the year's series is used up.
QString proposedNumber(db::Database& db, InvoiceSeries s, const QDate& today);
// The number the save stores: call inside the save's transaction. Throws
// db::Error when the year's series is used up.
QString nextNumber(db::Database& db, InvoiceSeries s, const QDate& today);

// What an invoice says; the number is kept apart because it never changes.
struct InvoiceContent {
    QString faktur; // "Y": with a tax invoice
    QDateTime tglSrtJln;
    QDateTime tglJthTmp;
    QString custId;
    QString pajakBM; // "Y"/"y": 10 % VAT
    QDateTime tglFaktur;
    QString valuta;                // "1" Rupiah, "2" USD, "3" Yen
    std::optional<db::Money> kurs; // empty when no rate was typed
    QString noSuratJln;
    db::Money total;
    db::Money totalDue;
};

class InvoiceError : public std::runtime_error {
public:
    enum class Kind { AlreadyInvoiced, NotFound };
    InvoiceError(Kind k, const QString& text) : std::runtime_error(text.toStdString()), kind_(k) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// Stores a new invoice under the next number of its series and gives the
// number it got. Refuses a D.O that already has an invoice (AlreadyInvoiced).
QString createInvoice(db::Database& db, InvoiceSeries s, const QDate& today, const InvoiceContent& c,
                      const QString& userName);
// The same inside the caller's posting, which must be open (no savepoint of its own).
QString insertInvoice(db::Database& db, InvoiceSeries s, const QDate& today, const InvoiceContent& c,
                      const QString& userName);

// Saves an edit: the log row with the stored and the new values, then the
// invoice itself, in one transaction. The number stays. NotFound when the
// invoice is gone; AlreadyInvoiced when the new D.O has another invoice.
void editInvoice(db::Database& db, const QString& noFaktur, const InvoiceContent& c, const QString& editReff,
                 const QString& userName, const QDateTime& now);

std::optional<InvoiceContent> loadInvoice(db::Database& db, const QString& noFaktur);
// The invoice row as the form reads it (its content columns), for the save to
// compare with what is stored; and what it says (none when it was not there).
db::RowAsRead invoiceAsRead(db::Database& db, const QString& noFaktur);
std::optional<InvoiceContent> contentOf(const db::RowAsRead& invoice);

} // namespace invoicing
