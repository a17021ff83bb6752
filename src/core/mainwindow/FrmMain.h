#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"
#include "signin/SignIn.h"

#include <QHash>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;

namespace controls {
class XP_ProgressBar;
}

namespace core {

namespace admin {
class ProgressView;
}
class MainCommands;
class ReportControl;

// The main window: the menus, the toolbar, the status bar and the
// administrator's links. Each activation applies the rights of the signed-in
// user's level and refreshes the status bar.
class FrmMain : public platform::Form, public signin::MenuGroupTarget {
    Q_OBJECT
public:
    explicit FrmMain(AppContext& ctx);
    ~FrmMain() override;

    // A menu item by its name (a menu's own item carries the menu's name), or nullptr.
    QAction* menuItem(const QString& objectName) const;
    // The two switches of a menu item as the rights left them (a hidden item
    // cannot be chosen, whatever its enabled switch says).
    bool itemShown(const QString& objectName) const;
    bool itemEnabled(const QString& objectName) const;
    // A toolbar button by its position (1 to 12, separators counted), and a
    // drop-down entry by its key.
    QAction* toolbarButton(int position) const;
    QAction* toolbarEntry(const QString& key) const;
    bool toolbarShown() const;
    // The text of status-bar panel 1 to 3.
    QString statusPanelText(int panel) const;
    QString statusPanelToolTip(int panel) const;
    ReportControl* reportControl(int n) const; // CrystalReport1 to 3

    // Shown while a long command of the window runs.
    controls::XP_ProgressBar* progressBar() const { return XP_ProgressBar1; }
    QLabel* statusLabel() const { return Label17; }
    admin::ProgressView& progressView();

    void beginSignIn() override;
    void enableMenuGroups(bool enabled) override;
    void setMenuItemEnabled(const QString& objectName, bool enabled) override;

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;
    bool filterEvent(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Switches;
    class Progress;
    void buildMenus();
    void buildToolbar();
    void buildArea();
    void resetToDesign();
    void runMenuItem(const QString& name, const QString& caption);
    void runToolbarEntry(const QString& key, const QString& caption);
    void runGuarded(const std::function<void()>& command);
    void refreshClock();
    void centreImage();
    void highlightLinks(bool userMan, bool dataAdmin);
    bool isAdmin() const;

    AppContext& ctx_;
    std::unique_ptr<Switches> switches_;
    std::unique_ptr<MainCommands> commands_;
    std::unique_ptr<Progress> progress_;
    QMenuBar* menuBar_ = nullptr;
    QHash<QString, QAction*> items_;
    QToolBar* Toolbar1 = nullptr;
    std::array<QAction*, 12> toolbarButtons_{};
    QHash<QString, QAction*> toolbarEntries_;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> panels_{};
    QTimer* clockTimer_ = nullptr;
    QWidget* area_ = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image4 = nullptr;
    QLabel* Lbl_FrmControl = nullptr;
    QLabel* LblUserMan1 = nullptr;
    QLabel* LblUserman2 = nullptr;
    QLabel* LblDataAdmin1 = nullptr;
    QLabel* LblDataAdmin2 = nullptr;
    QPushButton* CmdMigration = nullptr;
    controls::XP_ProgressBar* XP_ProgressBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label17 = nullptr;
};

// "Are you sure you want to Log Off": true on Yes.
bool confirmLogOff(platform::Ui& ui);
// Log Off: the user and the division are emptied (the level stays until the
// next sign-in) and the sign-in dialog is shown modally, so the program is
// never usable without a user.
void logOff(AppContext& ctx);

} // namespace core
