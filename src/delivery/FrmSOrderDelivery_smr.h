#pragma once
// "Create Delivery Orders Stock Dozirire": the D.O window on the second site's stock.
#include "delivery/FrmSOrderDelivery.h"

namespace delivery {

class FrmSOrderDelivery_smr : public DeliveryOrderWindow {
    Q_OBJECT
public:
    explicit FrmSOrderDelivery_smr(core::AppContext& ctx);
};

} // namespace delivery
