#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

class QLineEdit;
namespace controls {
class ButtonEx;
}

namespace core {

// The sign-in dialog, in front of the main window after the splash and after every Log Off.
class FrmLogin : public platform::Form {
    Q_OBJECT
public:
    explicit FrmLogin(AppContext& ctx);

protected:
    void onLoad() override;
    bool onUnload() override;

private:
    void signIn();
    void retype(QLineEdit* box);
    void cancel();
    void updateOk();

    AppContext& ctx_;
    QLineEdit* TxtUser = nullptr;
    QLineEdit* TxtPass = nullptr;
    controls::ButtonEx* Command1 = nullptr;
    controls::ButtonEx* Command2 = nullptr;
    bool closing_ = false;
};

} // namespace core
