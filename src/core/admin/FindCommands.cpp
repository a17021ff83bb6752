/*
 * Answers two lookups over sales invoices: from an invoice number to its delivery order, and from
 * a delivery-order number to its invoice. Each command hands a prompt and a finder to runFind,
 * which asks for the number, calls the finder and shows the returned text. Both finders read the
 * invoice row first and then let customerOf add the customer name and PO from the delivery lines.
 * A database error passes through the finders as an exception and is turned into a message in
 * runFind.
 */
#include "admin/FindCommands.h"

#include "util/DateTexts.h"

namespace core::admin {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct Customer {
    QString name; // Perusahaan
    QString po;   // Corespondingpoid
    QString gap;  // what could not be found, for the end of the answer
};

// The customer and PO of a delivery order: those of its first line.
Customer customerOf(db::Database& db, const QString& deliveryOrderNo) {
    Customer c;
    const db::Result line =
        db.query("SELECT Kd_Cust, Corespondingpoid FROM SOrderDeliveryDetail WHERE DeliverableID = ? LIMIT 1",
                 {deliveryOrderNo});
    // A delivery order without lines does not fail the lookup: name and PO stay empty, and the gap
    // text says why at the end of the answer.
    if (line.empty()) {
        c.gap = kCrLf + kCrLf + QStringLiteral("No lines of D.O %1 were found.").arg(deliveryOrderNo);
        return c;
    }
    const QString code = line.at(0, 0).toString();
    c.po = line.at(0, 1).toString();
    const QVariant name = db.value("SELECT Perusahaan FROM SPartyDetail WHERE KD_Cust = ?", {code});
    // A missing name alone does not prove that the customer is missing. The second query asks only
    // whether the row exists, so a customer stored without a name is not reported as unknown.
    if (!name.isValid() && !db.value("SELECT 1 FROM SPartyDetail WHERE KD_Cust = ?", {code}).isValid())
        c.gap = kCrLf + kCrLf + QStringLiteral("Customer %1 was not found.").arg(code);
    c.name = name.toString();
    return c;
}

} // namespace

FindAnswer findDeliveryOrder(db::Database& db, const QString& invoiceNo) {
    const db::Result inv =
        db.query("SELECT NoSuratJln FROM SalesInvoice WHERE NoFaktur = ? LIMIT 1", {invoiceNo});
    // Only a missing invoice makes the whole answer "not found"; gaps in the customer data are
    // reported inside a found answer.
    if (inv.empty()) return {false, QStringLiteral("Invoice Number not found")};
    const QString d = inv.at(0, 0).toString();
    const Customer c = customerOf(db, d);
    return {true, QStringLiteral("Invoice Number = ") + invoiceNo + kCrLf + QStringLiteral("D.O number = ") +
                      d + kCrLf + kCrLf + QStringLiteral(" ") + c.name + QStringLiteral(" ") + kCrLf +
                      QStringLiteral("PO Number =  ") + c.po + QStringLiteral(" ") + c.gap};
}

FindAnswer findInvoice(db::Database& db, const QString& deliveryOrderNo) {
    const db::Result inv =
        db.query("SELECT NoSuratJln, NoFaktur, UserName, LastEditDate, EditReff FROM SalesInvoice "
                 "WHERE NoSuratJln = ? LIMIT 1",
                 {deliveryOrderNo});
    if (inv.empty()) return {false, QStringLiteral("D.O Number not found")};
    // Without a valid edit date the text after "Last Update" stays empty, as shownDate is called
    // for valid dates only.
    const QDateTime edited = inv.at(0, 3).toDateTime();
    const QString when =
        edited.isValid() ? util::shownDate(edited, QStringLiteral("dd/MMM/yyyy  HH:mm:ss")) : QString();
    // The lookup uses the number as the invoice row stores it, while the answer's first line
    // repeats the number as typed.
    const Customer c = customerOf(db, inv.at(0, 0).toString());
    return {true, QStringLiteral("D.O Number ") + deliveryOrderNo + QStringLiteral(" ") + kCrLf + kCrLf +
                      QStringLiteral(" ") + c.name + QStringLiteral(" ") + kCrLf +
                      QStringLiteral("PO Number =  ") + c.po + QStringLiteral(" ") + kCrLf + kCrLf +
                      QStringLiteral("Invoice Number = ") + inv.at(0, 1).toString() + kCrLf +
                      QStringLiteral("User Name       = ") + inv.at(0, 2).toString() + kCrLf +
                      QStringLiteral("Last Update     = ") + when + kCrLf +
                      QStringLiteral("Update Reff          = ") + inv.at(0, 4).toString() + c.gap};
}

namespace {
void runFind(AppContext& ctx, const QString& prompt, FindAnswer (*find)(db::Database&, const QString&)) {
    const auto answer = ctx.ui.input(prompt, QStringLiteral("Mirta Form"), {});
    // Cancelling the box or leaving it empty ends the command without a query or a message.
    if (!answer || answer->isEmpty()) return;
    FindAnswer a;
    try {
        a = find(ctx.db, *answer);
    } catch (const db::Error& e) {
        ctx.ui.message(e.message(), QStringLiteral("Mirta Alert"), platform::Icon::Stop);
        return;
    }
    if (a.found)
        ctx.ui.message(a.text, QStringLiteral("Mirta Information"), platform::Icon::Information);
    else
        ctx.ui.message(a.text, QStringLiteral("Mirta Alert"), platform::Icon::Stop);
}
} // namespace

void findDeliveryOrderCommand(AppContext& ctx) {
    runFind(ctx, QStringLiteral("Enter INVOICE number"), &findDeliveryOrder);
}

void findInvoiceCommand(AppContext& ctx) {
    runFind(ctx, QStringLiteral("Enter D.O number"), &findInvoice);
}

} // namespace core::admin
