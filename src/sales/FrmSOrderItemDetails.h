#pragma once
// The order-line editor: adds a line to the order on screen or changes one of
// its lines. Public variables (properties set by the opener): StatusRecord
// (1 add, 2 change), StrOrderID, StrOrderSeqID, OrderType, EditProductFeature,
// PoNum.
#include "sales/OrderLineEditor.h"

namespace sales {

class FrmSOrderItemDetails : public OrderLineEditor {
    Q_OBJECT
public:
    explicit FrmSOrderItemDetails(core::AppContext& ctx);
};

} // namespace sales
