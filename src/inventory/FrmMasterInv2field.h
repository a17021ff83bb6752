#pragma once
// The generic editor of the code tables: a key and a description, the table
// chosen by the opener through the public variable TypeForm.
#include "masterform/MasterForm.h"

namespace inventory {

using masterform::BoxOptions;
using masterform::ColumnValue;
using masterform::FindForm;
using masterform::MasterForm;
using masterform::MasterRecords;
using masterform::PatternLayout;
using masterform::SaveOutcome;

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
