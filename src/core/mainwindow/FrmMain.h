#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"
#include "signin/SignIn.h"

class QMenuBar;
class QAction;

namespace core {

// The main window: menus, and the commands of the "&Login" menu.
class FrmMain : public platform::Form, public signin::MenuGroupTarget {
    Q_OBJECT
public:
    explicit FrmMain(AppContext& ctx);

    // A menu item by its name (a menu's own item carries the menu's name), or nullptr.
    QAction* menuItem(const QString& objectName) const;

    void enableMenuGroups(bool enabled) override;
    void setMenuItemEnabled(const QString& objectName, bool enabled) override;

protected:
    void onLoad() override;
    bool onUnload() override;

private:
    void logOff();
    AppContext& ctx_;
    QMenuBar* menuBar_ = nullptr;
};

} // namespace core
