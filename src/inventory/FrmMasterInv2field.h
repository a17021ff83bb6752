#pragma once
// The generic editor of the code tables: a key and a description, the table
// chosen by the opener through the public variable TypeForm.
#include "inventory/MasterPattern.h"

namespace inventory {

class FrmMasterInv2field : public MasterForm {
    Q_OBJECT
    Q_PROPERTY(int TypeForm MEMBER TypeForm)
public:
    explicit FrmMasterInv2field(core::AppContext& ctx);
    int TypeForm = 0;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;
};

} // namespace inventory
