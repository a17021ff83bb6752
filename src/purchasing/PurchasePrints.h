#pragma once
// What the purchase windows print: the order form by currency and the recaps.
#include "report/ReportService.h"

#include <optional>

namespace purchasing {

// F9 of the purchase order window: the Rupiah form for currency "1", the
// foreign-currency form for anything else.
report::ReportRequest purchaseOrderPrint(const QString& orderId, const QString& kurs);

// F9 of the goods receipt window: the receipt of that number.
report::ReportRequest goodsReceiptPrint(const QString& nomor);

// The recap the window's caption names over the order dates [from, to];
// none for any other caption.
std::optional<report::ReportRequest> purchaseRecapPrint(const QString& caption, const QDate& from,
                                                        const QDate& to);

} // namespace purchasing
