#pragma once
// "Group": the customer groups (Grup). Groups are added and found, never changed or removed.
#include "masterform/MasterForm.h"

namespace masterdata {

class FrmMasterGroup : public masterform::MasterForm {
    Q_OBJECT
public:
    explicit FrmMasterGroup(core::AppContext& ctx);

    static inline const QString kLength = QStringLiteral("Text Kode Group length mustbe 4 character");

protected:
    void onLoad() override;
    void onActivate() override;
    void cmdAdd() override;
    void cmdSave() override;
};

} // namespace masterdata
