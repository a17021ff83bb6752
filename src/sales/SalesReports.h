#pragma once
// The prints of the order windows: which templates, in which order, with which
// selection formula. Every print opens in a preview unless said otherwise.
#include "report/ReportService.h"

#include <vector>

namespace sales {

using Requests = std::vector<report::ReportRequest>;

report::ReportRequest reportRequest(const QString& templateName, const QString& formula = {});

// The order form: by number and PO (from the DETAIL button) or by number alone.
QString salesOrderFormula(const QString& orderId, const QString& po);
QString salesOrderFormula(const QString& orderId);
// The purchase-order form of the order shown (F9 in the grid).
report::ReportRequest purchaseOrderPrint(const QString& orderId);

// The sales-order report launcher: "&Print" by mode (nothing for an unknown
// mode) and the customer print, the same in every mode.
Requests launcherPrint(const QString& judul, const QDate& from, const QDate& to);
Requests launcherCustomerPrint(const QDate& from, const QDate& to, const QString& kdCust);

// The PO status window's prints.
Requests outstandingByArea(const QString& areaText); // "Print"
Requests outstandingTotal();                         // "PRINT &TOTAL"
// "View": not delivered by customer, or delivered in a period (every customer
// when the code is empty).
Requests statusCustomerPrint(bool notDelivered, const QString& kdCust, const QDate& from, const QDate& to);

} // namespace sales
