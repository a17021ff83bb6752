#include "sales/FrmSOrderItemDetails.h"

namespace sales {

FrmSOrderItemDetails::FrmSOrderItemDetails(core::AppContext& ctx)
    : OrderLineEditor(ctx,
                      {&domesticBook(), QStringLiteral("Order Item Detail"), QStringLiteral("FrmSOrderItem"),
                       QStringLiteral("information"), QStringLiteral("Information"),
                       QStringLiteral("You must fill Quantity Or Date"),
                       QStringLiteral("Quantity must be more than 0"),
                       QStringLiteral("This line has been delivered (D.O.) or removed meanwhile; it is not "
                                      "changed."),
                       true}) {}

} // namespace sales
