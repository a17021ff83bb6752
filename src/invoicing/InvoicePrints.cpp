/*
 * Decides which report a print command needs, without printing: planPrint returns either a filled
 * report request or a refusal, and refusalMessage turns a refusal into the text and title for the
 * clerk. Receipt and invoice are settled first; what remains are the tax forms, chosen by the
 * series of the invoice number and by the currency. The order of the checks decides which refusal
 * is told when several apply.
 */
#include "invoicing/InvoicePrints.h"

#include "delivery/DeliveryOrders.h"
#include "invoicing/SalesInvoices.h"

namespace invoicing {

namespace {

// The command text serves as the window title too.
report::ReportRequest request(const QString& templ, const QString& formula, report::Destination dest,
                              const QString& control, const QString& command) {
    report::ReportRequest r;
    r.templatePath = templ;
    r.selectionFormula = formula;
    r.destination = dest;
    r.control = control;
    r.command = command;
    r.windowTitle = command;
    return r;
}

} // namespace

PrintPlan planPrint(db::Database& db, InvoicePrint what, const CurrentInvoice& cur) {
    using R = PrintPlan::Refusal;
    PrintPlan p;
    const QString no = cur.noFaktur.trimmed();
    if (no.isEmpty()) {
        p.refusal = R::NoInvoice;
        return p;
    }
    // Settled before the cancellation check, so a receipt is planned for a cancelled D.O as well.
    // The formula selects by customer alone, not by invoice number, and the report opens as a
    // preview.
    if (what == InvoicePrint::Receipt) {
        p.request = request(QStringLiteral("\\report\\InvoiceTandaTerima2.rpt"),
                            QStringLiteral("{SalesInvoice.CustID}=") + report::FormulaText(cur.custId),
                            report::Destination::Preview, QStringLiteral("CrystalReport1"),
                            QStringLiteral("Tanda Terima"));
        return p;
    }
    if (what == InvoicePrint::Invoice) {
        if (delivery::isCancelled(db, cur.noSuratJln)) {
            p.refusal = R::CancelledInvoice;
            return p;
        }
        // One template serves every currency here; customer and number must both match.
        p.request = request(
            QStringLiteral("\\report\\Invoice2.rpt"),
            QStringLiteral("{SalesInvoice.CustID}=") + report::FormulaText(cur.custId.trimmed()) +
                QStringLiteral(" AND {SalesInvoice.NoFaktur}=") + report::FormulaText(no),
            report::Destination::Printer, QStringLiteral("CrystalReport1"), QStringLiteral("Print Invoice"));
        return p;
    }
    const bool simplified = isSimplifiedNumber(no);
    // The quick command takes the form that fits the number's series, so neither of the two series
    // refusals below can apply to it.
    if (what == InvoicePrint::QuickTax)
        what = simplified ? InvoicePrint::SimplifiedTax : InvoicePrint::StandardTax;
    // Series first, then the cancelled D.O, then the currency.
    if (what == InvoicePrint::StandardTax && simplified) {
        p.refusal = R::UseSimplified;
        return p;
    }
    if (what == InvoicePrint::SimplifiedTax && !simplified) {
        p.refusal = R::UseStandard;
        return p;
    }
    // The same test as for the invoice, with its own refusal because the message names the tax
    // form.
    if (delivery::isCancelled(db, cur.noSuratJln)) {
        p.refusal = R::CancelledTax;
        return p;
    }
    const QString v = cur.valuta.trimmed();
    QString templ;
    // Currency "1" uses one template for both series, while "2" has one for each. Any other code,
    // an empty one included, gets no tax form.
    if (v == QLatin1String("1"))
        templ = QStringLiteral("\\report\\InvPajak.rpt");
    else if (v == QLatin1String("2"))
        templ = simplified ? QStringLiteral("\\report\\InvPajakUSDSdh.rpt")
                           : QStringLiteral("\\report\\InvPajakUSD.rpt");
    else {
        p.refusal = R::NoTaxInvoice;
        return p;
    }
    // The number alone selects the invoice, and the title follows its series.
    p.request = request(templ, QStringLiteral("{SalesInvoice.NoFaktur}=") + report::FormulaText(no),
                        report::Destination::Printer, QStringLiteral("CrystalReport2"),
                        simplified ? QStringLiteral("Faktur Sederhana") : QStringLiteral("Faktur Standar"));
    return p;
}

PrintMessage refusalMessage(PrintPlan::Refusal r) {
    using R = PrintPlan::Refusal;
    // There is no default label, so a compiler can warn when a new refusal has no message. The
    // return after the switch covers a value outside the list.
    switch (r) {
    case R::None:
        return {};
    case R::NoInvoice:
        return {QStringLiteral("No invoice selected .."), QStringLiteral("Info")};
    case R::UseSimplified:
        return {QStringLiteral("Print Menggunakan Faktur Pajak Sederhana.."), QStringLiteral("Perhatian")};
    case R::UseStandard:
        return {QStringLiteral("Print Menggunakan Faktur Pajak Standar.."), QStringLiteral("Perhatian")};
    case R::CancelledInvoice:
        return {QStringLiteral("Surat Jalan pada invoice ini di CANCEL .."), QStringLiteral("Info")};
    case R::CancelledTax:
        return {QStringLiteral("Surat Jalan pada Faktur ini di CANCEL .."), QStringLiteral("Info")};
    case R::NoTaxInvoice:
        return {QStringLiteral("Faktur Pajak hanya untuk invoice Rupiah dan USD .."), QStringLiteral("Info")};
    }
    return {};
}

} // namespace invoicing
