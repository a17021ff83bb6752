// The records the windows of this part of the program are opened on.
#include "Records.h"

namespace testsupport {

namespace {

// The newest invoice of the customer with the longest name: its D.O and its own number.
std::pair<QString, QString> invoiceOfLongestCustomer(db::Database& db) {
    const db::Result r = db.query(QStringLiteral(
        "SELECT i.NoSuratJln, i.NoFaktur FROM SalesInvoice i JOIN SPartyDetail s ON s.KD_Cust = i.CustID "
        "WHERE i.NoSuratJln IS NOT NULL ORDER BY LENGTH(s.Perusahaan) DESC, i.NoFaktur DESC LIMIT 1"));
    if (r.size() == 0) return {};
    return {r.at(0, 0).toString(), r.at(0, 1).toString()};
}

// The comparison of a D.O with its invoice: brought up by the D.O's number, or
// in the check mode by the invoice's number.
bool compareOnInvoice(platform::Form& f, db::Database& db) {
    const auto [deliveryOrder, invoice] = invoiceOfLongestCustomer(db);
    if (deliveryOrder.isEmpty()) return false;
    if (f.windowTitle() == QLatin1String("Check Invoice ..."))
        typeInto(f, "Txt_InvNum", invoice, true);
    else
        typeInto(f, "Txt_Deliver", deliveryOrder, true);
    return true;
}

} // namespace

Records invoicingRecords() {
    return {{
                {"Frm_Compare_SJ_Inv", "the invoice of the customer with the longest name", compareOnInvoice},
                {"Frm_Cmpr_SJ_InvForAdmin", "the invoice of the customer with the longest name",
                 compareOnInvoice},
                {"FrmInvoice", "the invoice of the customer with the longest name",
                 [](platform::Form& f, db::Database& db) {
                     const QString deliveryOrder = invoiceOfLongestCustomer(db).first;
                     if (deliveryOrder.isEmpty()) return false;
                     typeInto(f, "TxtNoSuratJln", deliveryOrder);
                     return true;
                 }},
            },
            {}};
}

} // namespace testsupport
