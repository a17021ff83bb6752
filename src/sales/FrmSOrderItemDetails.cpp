/*
 * Sets the shared order-line editor up for domestic orders: there is no logic here, just the book,
 * names, messages and one switch that OrderLineEditor works with. The designated initialisers must
 * stay in the order in which the settings type declares its fields.
 */
#include "sales/FrmSOrderItemDetails.h"

namespace sales {

FrmSOrderItemDetails::FrmSOrderItemDetails(core::AppContext& ctx)
    : OrderLineEditor(ctx,
                      {.book = &domesticBook(),
                       .title = QStringLiteral("Order Item Detail"),
                       .orderWindow = QStringLiteral("FrmSOrderItem"),
                       .productCaption = QStringLiteral("information"),
                       .duplicateCaption = QStringLiteral("Information"),
                       .fillMessage = QStringLiteral("You must fill Quantity Or Date"),
                       .refusedQuantity = QStringLiteral("Quantity must be more than 0"),
                       .changedMeanwhile = QStringLiteral(
                           "This line has been delivered (D.O.) or removed meanwhile; it is not changed."),
                       .protectsOnCancel = true}) {}

} // namespace sales
