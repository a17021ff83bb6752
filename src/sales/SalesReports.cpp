/*
 * Turns the choices made in the order windows into report requests: a template name paired with a
 * selection formula built as text. The functions keep no state and run nothing; the caller sends
 * the returned requests. The launcher and status prints share the helpers below for the period
 * text and the template path, and dates and typed codes enter a formula through
 * report::FormulaDate and report::FormulaText. Field names in braces must match the tables or the
 * view that the template itself uses.
 */
#include "sales/SalesReports.h"

namespace sales {

namespace {

// FormulaDate supplies only what stands between the parentheses, so {SOrder.OrderDate} becomes
// "{SOrder.OrderDate} in Date(<from>) to Date(<to>)". The field is passed with its braces.
QString period(const QString& field, const QDate& from, const QDate& to) {
    return field + QStringLiteral(" in Date(") + report::FormulaDate(from) + QStringLiteral(") to Date(") +
           report::FormulaDate(to) + QStringLiteral(")");
}

QString orderPeriod(const QDate& from, const QDate& to) {
    return period(QStringLiteral("{SOrder.OrderDate}"), from, to);
}

} // namespace

// Joins the bare file name to the report folder, so PurchaseOrder.rpt becomes
// \report\PurchaseOrder.rpt. With no formula given, the request carries an empty one.
report::ReportRequest reportRequest(const QString& templateName, const QString& formula) {
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\report\\") + templateName;
    r.selectionFormula = formula;
    r.control = QStringLiteral("CrystalReport1");
    return r;
}

// The PO is compared with the one on each line, not the one in the header, so an order whose lines
// belong to several POs prints only the lines of this PO.
QString salesOrderFormula(const QString& orderId, const QString& po) {
    return QStringLiteral("{xvr_SalesOrder.OrderID}=") + report::FormulaText(orderId) +
           QStringLiteral(" And {xvr_SalesOrder.CorespondingPoid}=") + report::FormulaText(po);
}

QString salesOrderFormula(const QString& orderId) {
    return QStringLiteral("{xvr_SalesOrder.OrderID}=") + report::FormulaText(orderId);
}

report::ReportRequest purchaseOrderPrint(const QString& orderId) {
    return reportRequest(QStringLiteral("PurchaseOrder.rpt"),
                         QStringLiteral("{SOrder.OrderID}=") + report::FormulaText(orderId));
}

// The mode is compared exactly, including case: "Exp" finds its prints, "exp" falls through to the
// empty list.
Requests launcherPrint(const QString& judul, const QDate& from, const QDate& to) {
    const QString order = orderPeriod(from, to);
    if (judul == QLatin1String("all"))
        return {reportRequest(QStringLiteral("SalesOrderOS.rpt"), order),
                reportRequest(QStringLiteral("SalesOrderOSTotalHarian.rpt"), order),
                reportRequest(QStringLiteral("SalesOrderOSTotalHarian_Rekap.rpt"), order)};
    if (judul == QLatin1String("zizovudoPC"))
        return {reportRequest(QStringLiteral("SOTotalHarianPC.rpt"), order + QLatin1Char(' '))};
    if (judul == QLatin1String("Exp"))
        return {reportRequest(QStringLiteral("SalesOrderEXP.rpt"),
                              period(QStringLiteral("{xvr_SalesOrder.OrderDate}"), from, to)),
                reportRequest(QStringLiteral("SalesOrderEXPTotalHarian.rpt"), order)};
    // Late orders are chosen by the promised delivery date of the line, not by the order date as
    // in the modes above.
    if (judul == QLatin1String("OrderLatesPC"))
        return {reportRequest(QStringLiteral("SalesOrderOSLatesDeliver2.rpt"),
                              period(QStringLiteral("{SOrderItem.EstDeliveryDate}"), from, to) +
                                  QLatin1Char(' '))};
    if (judul == QLatin1String("WE Cancel"))
        return {reportRequest(QStringLiteral("WECancel.rpt"),
                              period(QStringLiteral("{SWorkEffort.TglCancel}"), from, to))};
    return {};
}

// The three templates of the "all" mode, each narrowed to one customer by a second condition on
// the customer code.
Requests launcherCustomerPrint(const QDate& from, const QDate& to, const QString& kdCust) {
    const QString customer = QStringLiteral("{SPartyDetail.KD_Cust}=") + report::FormulaText(kdCust);
    const QString order = orderPeriod(from, to);
    return {reportRequest(QStringLiteral("SalesOrderOS.rpt"), order + QStringLiteral(" And ") + customer),
            reportRequest(QStringLiteral("SalesOrderOSTotalHarian.rpt"),
                          order + QStringLiteral(" And ") + customer),
            reportRequest(QStringLiteral("SalesOrderOSTotalHarian_Rekap.rpt"),
                          order + QStringLiteral("And ") + customer)};
}

Requests outstandingByArea(const QString& areaText) {
    // The area code is the first two characters of the text, trimmed: "BD Bandung" gives "BD", and
    // "7 North" gives "7 " and then "7". The entry "All AREA" must match exactly to leave the
    // formula empty.
    const QString formula = areaText == QLatin1String("All AREA")
                                ? QString()
                                : QStringLiteral("{SPartyDetail.KD_Wil}= ") +
                                      report::FormulaText(areaText.left(2).trimmed()) + QLatin1Char(' ');
    return {reportRequest(QStringLiteral("SalesOrderOSNotDeliver.rpt"), formula),
            reportRequest(QStringLiteral("SalesOrderOSNotDeliver_rekap.rpt"), formula)};
}

Requests outstandingTotal() {
    return {reportRequest(QStringLiteral("SalesOrderOSTotalHarianNotDeliver.rpt"))};
}

Requests statusCustomerPrint(bool notDelivered, const QString& kdCust, const QDate& from, const QDate& to) {
    // The undelivered print looks at the customer alone; the two dates play no part in it.
    if (notDelivered)
        return {reportRequest(QStringLiteral("SalesOrderOSNotDeliver_Cust.rpt"),
                              QStringLiteral("{SPartyDetail.KD_Cust}= ") + report::FormulaText(kdCust) +
                                  QLatin1Char(' '))};
    const QString a = report::FormulaDate(from);
    const QString b = report::FormulaDate(to);
    // Deliveries are chosen by TglCetak within the period, and the customer condition is added
    // only when a code is given.
    const QString formula =
        kdCust.isEmpty()
            ? QStringLiteral("{SOrderDeliveryDetail.TglCetak} In Date (") + a +
                  QStringLiteral(") To Date (") + b + QStringLiteral(")")
            : QStringLiteral("{SOrderDeliveryDetail.TglCetak} In Date(") + a + QStringLiteral(") to Date(") +
                  b + QStringLiteral(") And {SPartyDetail.KD_Cust} = ") + report::FormulaText(kdCust);
    return {reportRequest(QStringLiteral("SuratJalanAll_Sales.rpt"), formula)};
}

} // namespace sales
