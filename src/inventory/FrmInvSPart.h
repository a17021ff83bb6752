#pragma once
// "Master Inventory Part": parts with their type, the type's description shown
// beside the type box.
#include "inventory/ResourceMaster.h"

class QComboBox;
class QLabel;

namespace inventory {

class FrmInvSPart : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmInvSPart(core::AppContext& ctx);
    static inline const QString kCodeNotFound = QStringLiteral("Code Not Found");
    static inline const QString kTypeNotFound = QStringLiteral("Type Not Found");

protected:
    void afterBuild() override;

private:
    void typeChanged();
    // Leaving the type box: a type Dpart lacks is refused and the focus goes back.
    void typeLeft();
    std::optional<QString> typeDescription(const QString& text);
    QComboBox* Text1 = nullptr;
    QLabel* LblType = nullptr;
};

} // namespace inventory
