#include "sales/FrmSOrderItem.h"
#include "db/BadValue.h"

#include "sales/ResultGrid.h"
#include "sales/SalesNumbers.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"
#include "util/Numbers.h"

#include <QLineEdit>

namespace sales {

namespace {
// The delivery check of a line: true when it may be changed or removed.
bool lineIsFree(core::AppContext& ctx, qint64 key, bool removal) {
    const DeliveryCheck c = deliveredLineCheck(ctx.db, key);
    switch (c.state) {
    case DeliveryCheck::State::Free:
        return true;
    case DeliveryCheck::State::NoDeliveryOrder:
        ctx.ui.message(removal ? QStringLiteral("System found an ERROR .. Please Contact your Admin")
                               : QStringLiteral("System found an ERROR .. Contact your Admin"),
                       QStringLiteral("SYSTEM ERROR"), platform::Icon::Stop);
        return false;
    case DeliveryCheck::State::Protected:
        ctx.ui.message(
            (removal ? QStringLiteral("Already D.O.") : QStringLiteral("Aleady D.O.")) +
                QStringLiteral("  D.O Number '") + c.deliverableId + QStringLiteral("', DATE '") +
                util::valueText(c.printed) + QStringLiteral("' "),
            QStringLiteral("PROTECT ID('") + QString::number(key) +
                (c.fullOrder ? QStringLiteral("') FULL ORDER") : QStringLiteral("') NOT FULL ORDER")),
            platform::Icon::Information);
        return false;
    }
    return false;
}
} // namespace

FrmSOrderItem::FrmSOrderItem(core::AppContext& ctx)
    : OrderItemWindow(ctx, {.book = &domesticBook(),
                            .poLabelName = "Label7",
                            .customerLabelName = "LblCustomer",
                            .divisiCaption = QStringLiteral("Attn / Divisi Code"),
                            .poPickRequest = 1,
                            .customerLookUp = 244,
                            .detailsWindow = QStringLiteral("FrmSOrderItemDetails"),
                            .nothingToCancel = QStringLiteral("Data not found"),
                            .keepsCustomerAndDate = false,
                            .adminCancelsOnly = true,
                            .divisiIsLineComment = true}) {}

QString FrmSOrderItem::proposedNumber() {
    return proposedSalesOrderNumber(ctx_.db, ctx_.session.CurrentDivisionID, ctx_.clock.today());
}

bool FrmSOrderItem::lineMayChange(qint64 key, bool removal) {
    return lineIsFree(ctx_, key, removal);
}

void FrmSOrderItem::removalRefused(qint64 key) {
    lineIsFree(ctx_, key, true); // delivered meanwhile: say by which D.O
}

void FrmSOrderItem::print(PrintFrom from) {
    if (from == PrintFrom::Grid)
        (void)ctx_.reports.runReport(purchaseOrderPrint(TxtOrderID->text())); // nothing follows
    else
        printOrder(from == PrintFrom::DetailButton);
}

void FrmSOrderItem::printOrder(bool fromDetail) {
    if (fromDetail && TxtPO->text().isEmpty()) {
        ctx_.ui.message(QStringLiteral("PO number Not Allow Empty"), {}, platform::Icon::Exclamation);
        return;
    }
    const QString id = TxtOrderID->text();
    const QString formula = fromDetail ? salesOrderFormula(id, TxtPO->text()) : salesOrderFormula(id);
    (void)printSalesOrderForm(ctx_.db, ctx_.folder, ctx_.runKey, ctx_.ui, ctx_.reports, id,
                              reportRequest(QStringLiteral("SalesOrder.rpt"), formula)); // nothing follows
}

} // namespace sales
