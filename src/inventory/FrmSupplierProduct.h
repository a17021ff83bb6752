#pragma once
// The products that organisations offer, with rating, preference and lead time.
#include "inventory/ResourceMaster.h"

namespace inventory {

class FrmSupplierProduct : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmSupplierProduct(core::AppContext& ctx);

protected:
    void afterBuild() override;
    void cmdFind() override;
};

} // namespace inventory
