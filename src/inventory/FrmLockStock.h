#pragma once
// "Confirm Editing STOCK": locks or unlocks the stock edit of all, the local or
// the export products at once.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QLabel;
class QProgressBar;
namespace controls {
class XP_ProgressBar;
}

namespace inventory {

class FrmLockStock : public platform::Form {
    Q_OBJECT
public:
    explicit FrmLockStock(core::AppContext& ctx);
    static inline const QString kFinish = QStringLiteral("Finish !!");

protected:
    void onLoad() override;

private:
    void run(bool lock);
    core::AppContext& ctx_;
    QComboBox* Combo1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    controls::XP_ProgressBar* XP_ProgressBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace inventory
