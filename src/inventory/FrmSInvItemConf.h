#pragma once
// "Inventory Configuration": one inventory item used in another for a period.
#include "inventory/ResourceMaster.h"

namespace inventory {

class FrmSInvItemConf : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmSInvItemConf(core::AppContext& ctx);

protected:
    void afterBuild() override;
    void cmdFind() override {} // shown, and does nothing
};

} // namespace inventory
