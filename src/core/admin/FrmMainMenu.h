#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

#include <array>

class QMenuBar;
class QPushButton;

namespace core {

// "Mirta Indonesia": a launcher of six large buttons beside the main window,
// with a small menu for users, help and Log Off.
class FrmMainMenu : public platform::Form {
    Q_OBJECT
public:
    explicit FrmMainMenu(AppContext& ctx);

protected:
    void onLoad() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void makeWhite(QPushButton* highlighted);
    void addUser();
    void userInformation();
    void about();
    void logOffHere();
    AppContext& ctx_;
    std::array<QPushButton*, 6> Cmd{};
};

} // namespace core
