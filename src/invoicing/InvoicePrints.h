#pragma once
// Which document the register prints for its current invoice: the template,
// the formula and the destination, or why it prints nothing.
#include "db/Database.h"
#include "report/ReportService.h"

namespace invoicing {

enum class InvoicePrint {
    Invoice,       // "Print Invoice"
    StandardTax,   // "Faktur Standar"
    SimplifiedTax, // "Faktur Sederhana"
    QuickTax,      // F9: the tax invoice of the invoice's own series
    Receipt,       // "&Tanda Terima": every invoice of the customer
};

// What the register's current row says.
struct CurrentInvoice {
    QString noFaktur; // as shown; the formulas take it trimmed
    QString custId;   // the receipt takes it as it is
    QString noSuratJln;
    QString valuta;
};

struct PrintPlan {
    enum class Refusal {
        None,
        NoInvoice,        // nothing is current
        UseSimplified,    // a simplified invoice asked for the standard form
        UseStandard,      // a standard invoice asked for the simplified form
        CancelledInvoice, // the D.O is cancelled (invoice print)
        CancelledTax,     // the D.O is cancelled (tax-invoice prints)
        NoTaxInvoice,     // the currency has no tax invoice (Yen and any other code)
    } refusal = Refusal::None;
    report::ReportRequest request;
};

PrintPlan planPrint(db::Database& db, InvoicePrint what, const CurrentInvoice& cur);

// The refusal as the user reads it: text, title.
struct PrintMessage {
    QString text;
    QString title;
};
PrintMessage refusalMessage(PrintPlan::Refusal r);

} // namespace invoicing
