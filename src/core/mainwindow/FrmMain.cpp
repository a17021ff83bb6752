#include "mainwindow/FrmMain.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace core {

FrmMain::FrmMain(AppContext& ctx) : ctx_(ctx) {
    setWindowFlags(Qt::Window);
    setModal(false);
}

void FrmMain::onLoad() {
    setWindowTitle(platform::kProgramTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    layout->addStretch();

    QMenu* login = menuBar_->addMenu(QStringLiteral("&Login"));
    login->setObjectName(QStringLiteral("MnuLogin"));
    login->menuAction()->setObjectName(QStringLiteral("MnuLogin"));
    auto add = [&](QMenu* m, const char* name, const QString& caption, auto slot) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(login, "MnuChgPwd", QStringLiteral("Change &Password"),
        [this] { ctx_.windows.showModal(QStringLiteral("FrmPassword")); });
    add(login, "MnuLogof", QStringLiteral("Log &Off"), [this] { logOff(); });
    add(login, "MnuExit", QStringLiteral("E&xit"), [this] { ctx_.windows.endProgram(0); });
    resize(800, 600);
}

QAction* FrmMain::menuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

void FrmMain::enableMenuGroups(bool enabled) {
    for (const char* n : {"MnuInvControl", "MnuPartBom", "MnuOrder", "MnuProsesPlan", "MnuProdAct"})
        setMenuItemEnabled(QLatin1String(n), enabled);
}

void FrmMain::setMenuItemEnabled(const QString& name, bool enabled) {
    if (QAction* a = menuItem(name)) a->setEnabled(enabled);
}

void FrmMain::logOff() {
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to Log Off"), QStringLiteral("Mirta Security"),
                        platform::Icon::Exclamation, platform::Buttons::YesNo) != platform::Answer::Yes)
        return;
    ctx_.session.CurrentUserID.clear();
    ctx_.session.CurrentDivision.clear();
    ctx_.session.UserEditMode = 10;
    ctx_.windows.showModal(QStringLiteral("FrmLogin"));
}

// Closing the main window ends the program.
bool FrmMain::onUnload() {
    if (!ctx_.windows.programEnded()) ctx_.windows.endProgram(0);
    return true;
}

} // namespace core
