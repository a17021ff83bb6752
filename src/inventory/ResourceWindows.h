#pragma once
// The plain resource windows: fixed assets, lots, facilities and containers.
#include "inventory/ResourceMaster.h"

namespace inventory {

// The register of fixed assets (the dyeing machines among them).
class FrmFixedAsset : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmFixedAsset(core::AppContext& ctx);
};

// "Inventory Lots".
class FrmMasterInvSLot : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmMasterInvSLot(core::AppContext& ctx);
};

// "Inventory Facility".
class FrmMasterInvSFac : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmMasterInvSFac(core::AppContext& ctx);
};

// "Inventory Containers": the type and facility lists offer, they do not enforce.
class FrmSContainer : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmSContainer(core::AppContext& ctx);
};

} // namespace inventory
