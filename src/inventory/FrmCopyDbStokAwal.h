#pragma once
// "Copy Dbase Backup": step 3 of the beginning-stock backup, the dated copy.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;

namespace inventory {

class FrmCopyDbStokAwal : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCopyDbStokAwal(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    core::AppContext& ctx_;
    QLabel* Label1 = nullptr;
};

} // namespace inventory
