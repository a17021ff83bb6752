#pragma once
// "Create Dbase Backup": step 1 of the beginning-stock backup, a fresh working table.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QPushButton;

namespace inventory {

class FrmCreatDbStokAwal : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCreatDbStokAwal(core::AppContext& ctx);
    static inline const QString kCanceled = QStringLiteral("Backup is canceled ...!");

protected:
    void onLoad() override;

private:
    core::AppContext& ctx_;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace inventory
