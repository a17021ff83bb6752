#pragma once
// "Inventory Items": the items with their kind, place, part and stock limits;
// the navigation buttons that cannot move are greyed out.
#include "inventory/ResourceMaster.h"

namespace inventory {

class FrmInvItem : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmInvItem(core::AppContext& ctx);
    // This window's name for ButtonEnable.
    void awal(bool flag) { ButtonEnable(flag); }
    void Navigator();

    static inline const QString kSaveRefused = QStringLiteral("Data already exists or check character size");

protected:
    void afterBuild() override;
    void opening() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdDelete() override;
    void cmdFirst() override;
    void cmdPrevious() override;
    void cmdNext() override;
    void cmdLast() override;
};

} // namespace inventory
