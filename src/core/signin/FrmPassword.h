#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

class QLineEdit;
class QPushButton;

namespace core {

// Change of the signed-in user's own password.
class FrmPassword : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPassword(AppContext& ctx);

protected:
    void onLoad() override;

private:
    void save();
    AppContext& ctx_;
    QLineEdit *TxtUser = nullptr, *TxtOld = nullptr, *TxtNew = nullptr, *TxtConfirm = nullptr;
};

} // namespace core
