/*
 * Builds the program's main window from design tables and runs what the user chooses in it.
 * onLoad() creates the menus, toolbar, free area and status bar, and the named actions are kept in
 * lookup tables. Rights reach those actions through Switches, and long commands report through
 * Progress. A sign-in starts with beginSignIn(), which returns everything to the design state;
 * onActivate() then applies the rights of the session's division. Chosen items pass through
 * runMenuItem() or runToolbarEntry() to MainCommands, with runGuarded() turning exceptions into
 * messages. onLoad() has to come before onActivate(), which uses the status panels untested.
 */
#include "mainwindow/FrmMain.h"

#include "admin/StockCommands.h"
#include "controls/XP_ProgressBar.h"
#include "mainwindow/MainCommands.h"
#include "mainwindow/Migration.h"
#include "mainwindow/private/MenuDesign_p.h"
#include "mainwindow/private/Rights_p.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace core {

using platform::twipsToPixels;

namespace {
constexpr auto twips = platform::twipsRect;
// Compared with the session's division, not with the user's ID, and letter case counts.
const QString kAdmin = QStringLiteral("admin");
// The static inside the function is created at the first call, so a command can be registered even
// while other static objects are still being set up. It is empty until then, which the button's
// click handler tests.
std::function<void(AppContext&)>& migrationCommand() {
    static std::function<void(AppContext&)> command;
    return command;
}

// The free area below the bars. Its links, button and progress bars stand where
// the design placed them, so it asks for the room they take, at least, and the
// window asks for its whole menu bar (a layout's menu bar gives it only its
// height): restored, the main window shows its menus and everything its area
// holds, and narrowed it still holds what its area shows.
class MainArea : public QWidget {
public:
    using QWidget::QWidget;
    // Starts as a null rectangle, so the first control united with it in buildArea() sets it
    // alone.
    QRect design; // the controls' places, the centred picture left out

    // Repeats the left margin at the right and the bottom. QRect::right() is the last pixel
    // inside, hence the + 1: with left 160 and width 600, right() is 759 and the width asked for
    // is 759 + 1 + 160 = 920. A null design gives 0 by 0.
    QSize minimumSizeHint() const override {
        const int margin = design.left();
        return {design.right() + 1 + margin, design.bottom() + 1 + margin};
    }

    // Needs a parent, which is used untested, and finds the menu bar only as that parent's direct
    // child. Only the width grows: an area 900 wide under a bar that wants 1100 asks for 1100.
    QSize sizeHint() const override {
        QSize need = minimumSizeHint();
        if (auto* bar = parentWidget()->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            need.setWidth(std::max(need.width(), bar->sizeHint().width()));
        return need;
    }
};

// A drop-down button of the toolbar. Its list is the button's own menu, so that
// assistive technology finds the list and its entries below the button as it
// finds a menu bar's menus, and the keyboard opens it as a desktop toolbar's
// drop-down does: Down (also with Alt), F4, Space or Enter on the focused button.
class ListButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    // Modifiers are not looked at, which is how Alt+Down gets here too. These keys do not go on to
    // the base class, where Space would press the button's face instead of opening the list.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Down:
        case Qt::Key_F4:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            showMenu();
            return;
        default:
            QToolButton::keyPressEvent(e);
        }
    }
};
} // namespace

void setMigrationCommand(std::function<void(AppContext&)> command) {
    migrationCommand() = std::move(command);
}

// The switches the rights act on: the menu items by name and the toolbar.
class FrmMain::Switches : public rights::Target {
public:
    // Runs while the window is still being constructed, so it just keeps the reference. The
    // window's tables are read at each later call.
    explicit Switches(FrmMain& w) : w_(w) {}
    // A name that is not in items_ is passed over silently, here as in the two other setters by
    // name.
    void setShown(const QString& item, bool shown) override {
        if (QAction* a = w_.items_.value(item)) a->setVisible(shown);
    }
    void setEnabled(const QString& item, bool enabled) override {
        if (QAction* a = w_.items_.value(item)) setEnabledSwitch(a, enabled);
    }
    // A hidden action also reports itself disabled, so the switch is kept beside it.
    static void setEnabledSwitch(QAction* a, bool enabled) {
        // Both lines belong together: itemEnabled() answers from the property, while Qt greys the
        // item by setEnabled(). Calling setEnabled() alone elsewhere would leave itemEnabled()
        // with the old answer.
        a->setProperty(kEnabledSwitch, enabled);
        a->setEnabled(enabled);
    }
    static constexpr const char* kEnabledSwitch = "enabledSwitch";
    // The new text is also what the command receives as its caption when the item is chosen.
    // resetToDesign() puts the design's caption back.
    void setCaption(const QString& item, const QString& caption) override {
        if (QAction* a = w_.items_.value(item)) a->setText(caption);
    }
    void setToolbarShown(bool shown) override {
        if (w_.Toolbar1) w_.Toolbar1->setHidden(!shown);
    }
    // Positions count from 1 and include the separators, so position 3 is slot 2. There is no
    // matching call to enable one button again; resetToDesign() enables them all.
    void disableToolbarButton(int position) override {
        if (position >= 1 && position <= 12 && w_.toolbarButtons_[size_t(position - 1)])
            w_.toolbarButtons_[size_t(position - 1)]->setEnabled(false);
    }

private:
    FrmMain& w_;
};

// The progress bar and its label while a long command runs.
class FrmMain::Progress : public admin::ProgressView {
public:
    explicit Progress(FrmMain& w) : w_(w) {}
    // The range and the zero are set before the bar is shown, so it does not appear with the last
    // command's progress. An empty label hides the text line, which may still be showing from
    // before.
    void showProgress(qint64 max, const QString& label) override {
        w_.XP_ProgressBar1->setMax(max);
        w_.XP_ProgressBar1->setValue(0);
        w_.XP_ProgressBar1->show();
        w_.Label17->setText(label);
        w_.Label17->setVisible(!label.isEmpty());
    }
    void setProgress(qint64 done) override { w_.XP_ProgressBar1->setValue(done); }
    void hideProgress() override {
        w_.XP_ProgressBar1->hide();
        w_.Label17->hide();
    }

private:
    FrmMain& w_;
};

// Creates the two helpers but no widgets; those wait for onLoad(). Until then many members are
// still unset, which is why several methods test their pointers.
FrmMain::FrmMain(AppContext& ctx)
    : ctx_(ctx), switches_(std::make_unique<Switches>(*this)), progress_(std::make_unique<Progress>(*this)) {
    setWindowFlags(Qt::Window);
    setModal(false);
}

// Defined here because the unique_ptr members need the complete types of Switches and Progress to
// delete them, and those are defined in this file.
FrmMain::~FrmMain() = default;

void FrmMain::onLoad() {
    setWindowTitle(QStringLiteral("PT MIRTA INDONESIA"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    // The menu and toolbar handlers use commands_ without a test, so it is created before anything
    // that could be chosen.
    commands_ = std::make_unique<MainCommands>(ctx_, *this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    layout->setMenuBar(menuBar_);
    buildMenus();
    buildToolbar();
    layout->addWidget(Toolbar1);
    buildArea();
    layout->addWidget(area_, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The panels are numbered from 1 in their object names and in statusPanelText(), but from 0 in
    // the array: StatusBar1_Panel2 is panels_[1], which shows the user and division.
    for (int i = 0; i < 3; ++i) {
        panels_[size_t(i)] = new QLabel(StatusBar1);
        panels_[size_t(i)]->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
    }
    auto* iconLabel = new QLabel(StatusBar1);
    iconLabel->setObjectName(QStringLiteral("StatusBar1_Panel2Icon"));
    const QPixmap icon(ctx_.folder.findFile(QStringLiteral("ico/SCDRESPL.ico")));
    if (!icon.isNull())
        iconLabel->setPixmap(icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* panel2 = new QWidget(StatusBar1);
    auto* p2 = new QHBoxLayout(panel2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->addWidget(iconLabel);
    p2->addWidget(panels_[1], 1);
    // The first two parts share the free width 1 to 2. The third, the clock, is a permanent
    // widget, so it stays at the right end and temporary status messages do not cover it.
    StatusBar1->addWidget(panels_[0], 1);
    StatusBar1->addWidget(panel2, 2);
    StatusBar1->addPermanentWidget(panels_[2]);
    layout->addWidget(StatusBar1);

    panels_[2]->setToolTip(QLocale().toString(ctx_.clock.today(), QLocale::ShortFormat));
    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &FrmMain::refreshClock);
    // The timer first fires after a second; the direct call below fills the clock until then.
    clockTimer_->start(1000);
    refreshClock();

    // Nobody is signed in at the first load, so this only matters for a later one.
    if (isAdmin()) Lbl_FrmControl->show();
    setWindowState(Qt::WindowMaximized);
}

// Walks the design tree depth first with a function that calls itself, hence the std::function. A
// null parent means the menu bar. The separator and leaf branches use the parent untested, so a
// top-level entry must have children.
void FrmMain::buildMenus() {
    std::function<void(QMenu*, const mainwindow::MenuItemDesign&)> add =
        [&](QMenu* parent, const mainwindow::MenuItemDesign& d) {
            QAction* a;
            if (d.isSeparator()) {
                a = parent->addSeparator();
            } else if (!d.children.empty()) {
                QMenu* m = parent ? parent->addMenu(d.caption) : menuBar_->addMenu(d.caption);
                m->setObjectName(d.name);
                a = m->menuAction();
                for (const auto& c : d.children)
                    add(m, c);
            } else {
                a = parent->addAction(d.caption);
                // The handler outlives this call, so it captures its own copy of the name rather
                // than a reference to the design entry.
                const QString name = d.name;
                // The caption as it is when chosen: a user's level may have renamed the item.
                connect(a, &QAction::triggered, this, [this, name, a] { runMenuItem(name, a->text()); });
            }
            // Entries without a name, such as plain separators, stay out of items_, so neither the
            // rights nor resetToDesign() can change them.
            if (d.name.isEmpty()) return;
            a->setObjectName(d.name);
            items_.insert(d.name, a);
            a->setVisible(!d.createdHidden);
            // Writes the property for the first time; without it itemEnabled() would answer false
            // for an item nobody had switched yet.
            Switches::setEnabledSwitch(a, true);
        };
    for (const auto& menu : mainwindow::menuBarDesign())
        add(nullptr, menu);
}

void FrmMain::buildToolbar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The image list's icons by their index.
    const QStyle::StandardPixmap icons[] = {QStyle::SP_DriveHDIcon,   QStyle::SP_FileDialogContentsView,
                                            QStyle::SP_BrowserReload, QStyle::SP_FileDialogListView,
                                            QStyle::SP_DirIcon,       QStyle::SP_FileDialogDetailedView,
                                            QStyle::SP_ArrowRight,    QStyle::SP_DialogSaveButton,
                                            QStyle::SP_FileIcon};
    // Separators take a position as well, so the order of the design table fixes the numbers that
    // toolbarButton() and disableToolbarButton() use. Inserting an entry shifts all later ones.
    int pos = 0;
    for (const auto& b : mainwindow::toolbarDesign()) {
        QAction* a;
        if (b.isSeparator()) {
            a = Toolbar1->addSeparator();
        } else {
            // A click on the button face has no command: only the entries do.
            auto* button = new ListButton(Toolbar1);
            button->setText(b.caption);
            // Icon numbers start at 1 and wrap after the nine icons: 1 gives index 0, 9 gives 8,
            // and 10 gives 0 again. A number below 1 must not occur.
            button->setIcon(style()->standardIcon(icons[(b.icon - 1) % 9]));
            button->setToolButtonStyle(Toolbar1->toolButtonStyle());
            button->setIconSize(Toolbar1->iconSize());
            button->setAutoRaise(true);
            // The list keys need the focus on the button. Tab gives it, while a mouse click leaves
            // the focus where it was.
            button->setFocusPolicy(Qt::TabFocus);
            button->setPopupMode(QToolButton::MenuButtonPopup);
            auto* menu = new QMenu(button);
            for (const auto& e : b.entries) {
                QAction* entry =
                    e.caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(e.caption);
                // An entry that is not available is still created, disabled and hidden, so
                // toolbarEntry() finds it by its key.
                entry->setEnabled(e.available);
                entry->setVisible(e.available);
                // Without a key, as for a separator, there is no command and no lookup by name.
                if (e.key.isEmpty()) continue;
                entry->setObjectName(e.key);
                entry->setData(e.key);
                toolbarEntries_.insert(e.key, entry);
                const QString key = e.key;
                connect(entry, &QAction::triggered, this,
                        [this, key, entry] { runToolbarEntry(key, entry->text()); });
            }
            button->setMenu(menu);
            // The button's action stands for it: the rights disable the button through it.
            a = Toolbar1->addWidget(button);
            a->setText(b.caption);
            a->setData(b.key);
            // The menu is set on the action too, so code that holds only the action from
            // toolbarButton() can reach the entries.
            a->setMenu(menu);
        }
        toolbarButtons_[size_t(pos++)] = a;
    }
    // Stays hidden until the rights show it through setToolbarShown().
    Toolbar1->hide();
}

void FrmMain::buildArea() {
    auto* area = new MainArea(this);
    area_ = area;
    area_->setObjectName(QStringLiteral("MainArea"));
    // Without tracking, moves arrive only while a mouse button is down, and filterEvent() could
    // not take the highlight away when the mouse leaves a link for the empty area.
    area_->setMouseTracking(true);
    area_->installEventFilter(this);

    // Created first, so the links, button and bars made later are stacked above the picture.
    Image4 = new QLabel(area_);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image1 = new QLabel(area_);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    // A missing picture draws nothing.
    const QPixmap picture(ctx_.folder.findFile(QStringLiteral("ico/kv.jpg")));
    Image1->setPixmap(picture);
    Image4->setPixmap(picture);
    Image4->resize(picture.isNull() ? QSize(0, 0) : picture.size());

    // Makes a label at a fixed place and sends its events to filterEvent(), which handles the
    // mouse entering it and the clicks on it.
    auto label = [this](const char* name, const QString& caption, const QRect& where, const QString& css) {
        auto* l = new QLabel(caption, area_);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(where);
        l->setStyleSheet(css);
        l->installEventFilter(this);
        return l;
    };
    const QString plain = QStringLiteral("color: blue; background-color: white;");
    const QString highlighted = QStringLiteral("color: palette(highlighted-text); background-color: blue;");
    // Of two labels at one place, one shows: the plain one, or the highlighted
    // one while the mouse is over the link. The links stand one under the
    // other, touching.
    const int link = 1320 - 960;
    // The first link starts at 960 twips and is 1320 - 960 = 360 high, so it ends exactly where
    // the second starts. The mouse passing between them enters the next label directly, without
    // crossing the area, and that label's Enter event moves the highlight.
    LblUserman2 =
        label("LblUserman2", QStringLiteral("User Management"), twips(9600, 960, 2175, link), highlighted);
    LblDataAdmin2 =
        label("LblDataAdmin2", QStringLiteral("Data Admin"), twips(9600, 1320, 2175, link), highlighted);
    LblUserMan1 =
        label("LblUserMan1", QStringLiteral("User Management"), twips(9600, 960, 2175, link), plain);
    LblDataAdmin1 =
        label("LblDataAdmin1", QStringLiteral("Data Admin"), twips(9600, 1320, 2175, link), plain);
    LblUserman2->hide();
    LblDataAdmin2->hide();
    Lbl_FrmControl = label("Lbl_FrmControl", QStringLiteral("Form Control"), twips(7200, 1080, 2295, 375),
                           QStringLiteral("color: blue; background: transparent;"));
    Lbl_FrmControl->hide();

    CmdMigration = new QPushButton(QStringLiteral("Migration to Oracle"), area_);
    CmdMigration->setObjectName(QStringLiteral("CmdMigration"));
    // The migration of the order database is the administrator's: shown to the division admin only.
    CmdMigration->hide();
    // No layout manages the area, so the button takes its size from its caption here and only its
    // top left corner from the design.
    CmdMigration->adjustSize();
    CmdMigration->move(twips(9600, 1800, 0, 0).topLeft());
    connect(CmdMigration, &QPushButton::clicked, this, [this] {
        // With no command registered a click does nothing; an exception from the command becomes a
        // message.
        runGuarded([this] {
            if (migrationCommand()) migrationCommand()(ctx_);
        });
    });

    XP_ProgressBar1 = new controls::XP_ProgressBar(area_);
    XP_ProgressBar1->setObjectName(QStringLiteral("XP_ProgressBar1"));
    XP_ProgressBar1->setScrolling(9);
    XP_ProgressBar1->setShowText(true);
    XP_ProgressBar1->setGeometry(twips(2400, 4800, 7200, 375));
    XP_ProgressBar1->hide();
    ProgressBar1 = new QProgressBar(area_);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips(2400, 5280, 7200, 255));
    ProgressBar1->hide();
    Label17 = new QLabel(area_);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setGeometry(twips(2400, 4440, 7200, 285));
    Label17->hide();
    // Has to come after all controls are made. Hidden ones count, since they keep their geometry
    // and may be shown later. The pictures are left out because centreImage() moves Image4 with
    // the window size, which would feed back into the minimum. From left 2400 to right 9600 + 2175
    // = 11775 twips, plus the 2400 margin, the area asks for 14175 twips of width, unless the
    // button is wider than the links.
    for (QWidget* c : area_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c != Image4 && c != Image1) area->design |= c->geometry();
}

// Undoes what rights and sign-ins changed: visibility, switches, captions, toolbar buttons and the
// administrator's controls. The null tests let it run before onLoad() has built anything.
void FrmMain::resetToDesign() {
    std::function<void(const mainwindow::MenuItemDesign&)> reset = [&](const mainwindow::MenuItemDesign& d) {
        if (QAction* a = items_.value(d.name)) {
            a->setVisible(!d.createdHidden);
            Switches::setEnabledSwitch(a, true);
            if (!d.isSeparator()) a->setText(d.caption);
        }
        for (const auto& c : d.children)
            reset(c);
    };
    for (const auto& menu : mainwindow::menuBarDesign())
        reset(menu);
    if (Toolbar1) Toolbar1->hide();
    for (QAction* b : toolbarButtons_)
        if (b) b->setEnabled(true);
    // onActivate() shows the administrator's controls but does not hide them, so without this the
    // next user would still see them.
    if (CmdMigration) CmdMigration->hide();
    // This label is made after the four links, so once it exists highlightLinks() can use them
    // all.
    if (Lbl_FrmControl) {
        Lbl_FrmControl->hide();
        highlightLinks(false, false);
    }
}

// Two session fields are at work: the rights go by CurrentDivisionID, the administrator's controls
// by CurrentDivision. For user U01 in division sales the panel reads ":U01  Div :sales".
void FrmMain::onActivate() {
    rights::applyRights(*switches_, ctx_.session.CurrentDivisionID);
    panels_[1]->setText(QStringLiteral(":") + ctx_.session.CurrentUserID + QStringLiteral("  Div :") +
                        ctx_.session.CurrentDivision);
    if (isAdmin()) {
        Lbl_FrmControl->show();
        CmdMigration->show();
    }
    refreshClock();
}

// False while nobody is signed in, because logOff() clears the division.
bool FrmMain::isAdmin() const {
    return ctx_.session.CurrentDivision == kAdmin;
}

void FrmMain::refreshClock() {
    if (panels_[2]) panels_[2]->setText(QLocale().toString(ctx_.clock.now().time(), QLocale::ShortFormat));
}

// The second search goes by object name through all children, so it also finds toolbar entries,
// whose object name is their key.
QAction* FrmMain::menuItem(const QString& name) const {
    if (QAction* a = items_.value(name)) return a;
    return findChild<QAction*>(name);
}

// Tells the item's own switch, not whether it is on screen: an item of a hidden menu can still
// answer true. Unknown names give false.
bool FrmMain::itemShown(const QString& name) const {
    const QAction* a = items_.value(name);
    return a && a->isVisible();
}

bool FrmMain::itemEnabled(const QString& name) const {
    const QAction* a = items_.value(name);
    return a && a->property(Switches::kEnabledSwitch).toBool();
}

// Null outside 1 to 12. A separator's position gives the separator's action.
QAction* FrmMain::toolbarButton(int position) const {
    return position >= 1 && position <= 12 ? toolbarButtons_[size_t(position - 1)] : nullptr;
}

QAction* FrmMain::toolbarEntry(const QString& key) const {
    return toolbarEntries_.value(key);
}

// Asks isHidden() rather than isVisible(), so the answer is right even while the main window
// itself is not on screen.
bool FrmMain::toolbarShown() const {
    return Toolbar1 && !Toolbar1->isHidden();
}

QString FrmMain::statusPanelText(int panel) const {
    return panel >= 1 && panel <= 3 && panels_[size_t(panel - 1)] ? panels_[size_t(panel - 1)]->text()
                                                                  : QString();
}

QString FrmMain::statusPanelToolTip(int panel) const {
    return panel >= 1 && panel <= 3 && panels_[size_t(panel - 1)] ? panels_[size_t(panel - 1)]->toolTip()
                                                                  : QString();
}

admin::ProgressView& FrmMain::progressView() {
    return *progress_;
}

// Null before onLoad() has created the commands and outside 1 to 3. The report belongs to
// commands_, so the caller must not delete it.
ReportControl* FrmMain::reportControl(int n) const {
    return commands_ && n >= 1 && n <= 3 ? &commands_->report(n) : nullptr;
}

// Every user starts from the design state with the rights of the empty level,
// as the first user of a run does: nothing an earlier user had carries over.
void FrmMain::beginSignIn() {
    // The order matters: resetting after the rights would show and enable again what the empty
    // level takes away.
    resetToDesign();
    rights::applyRights(*switches_, QString());
}

void FrmMain::enableMenuGroups(bool enabled) {
    rights::enableMenuGroups(*switches_, enabled);
}

void FrmMain::setMenuItemEnabled(const QString& name, bool enabled) {
    switches_->setEnabled(name, enabled);
}

// Three items are handled here by name, outside runGuarded(); the rest go to MainCommands. A name
// it does not know leaves a warning in the log and no message for the user.
void FrmMain::runMenuItem(const QString& name, const QString& caption) {
    if (name == QLatin1String("MnuChgPwd")) {
        ctx_.windows.showModal(QStringLiteral("FrmPassword"));
    } else if (name == QLatin1String("MnuLogof")) {
        if (confirmLogOff(ctx_.ui)) logOff(ctx_);
    } else if (name == QLatin1String("MnuExit")) {
        ctx_.windows.endProgram(0);
    } else {
        runGuarded([&] {
            if (!commands_->runMenuItem(name, caption))
                qWarning("menu item %s has no command (%s)", qPrintable(name), qPrintable(caption));
        });
    }
}

void FrmMain::runToolbarEntry(const QString& key, const QString& caption) {
    runGuarded([&] { commands_->runToolbarEntry(key, caption); });
}

// A command stops at the step that failed, and the user is told why.
void FrmMain::runGuarded(const std::function<void()>& command) {
    // The commands run from Qt signal handlers, and Qt does not support exceptions passing through
    // its event loop. A db::Error is shown with its own message; other standard exceptions give
    // their what() text, read in the local 8-bit encoding. Anything else thrown still passes
    // through.
    try {
        command();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), platform::Icon::Stop);
    } catch (const std::exception& e) {
        ctx_.ui.message(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"), platform::Icon::Stop);
    }
}

// Entering a plain link swaps in its highlighted twin under the mouse, so the click is then
// released on the twin. As the swap is made for the administrator alone, the twins need no further
// test before their dialogs open.
bool FrmMain::filterEvent(QObject* watched, QEvent* e) {
    const bool admin = isAdmin();
    if (e->type() == QEvent::MouseMove && watched == area_) {
        if (admin) highlightLinks(false, false);
    } else if (e->type() == QEvent::Enter) {
        if (watched == LblDataAdmin1 && admin) {
            highlightLinks(false, true);
        } else if (watched == LblUserMan1 && admin) {
            highlightLinks(true, false);
        } else if (watched == Lbl_FrmControl) {
            QFont f = Lbl_FrmControl->font();
            f.setUnderline(true);
            Lbl_FrmControl->setFont(f);
            Lbl_FrmControl->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
        }
    } else if (e->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (watched == Lbl_FrmControl)
            ctx_.windows.showModal(QStringLiteral("Frm_PrgCtrl"));
        else if (watched == LblUserman2)
            ctx_.windows.showModal(QStringLiteral("FrmUserMan"));
        else if (watched == LblDataAdmin2)
            ctx_.windows.showModal(QStringLiteral("FrmDataAdmin"));
    }
    // Events handled above are passed on as well, so the labels and the area still get their
    // normal treatment.
    return platform::Form::filterEvent(watched, e);
}

// Each link shows its plain label, or its highlighted one in its place.
void FrmMain::highlightLinks(bool userMan, bool dataAdmin) {
    LblUserMan1->setVisible(!userMan);
    LblUserman2->setVisible(userMan);
    LblDataAdmin1->setVisible(!dataAdmin);
    LblDataAdmin2->setVisible(dataAdmin);
}

void FrmMain::resizeEvent(QResizeEvent* e) {
    platform::Form::resizeEvent(e);
    centreImage();
}

// Centred on the window's outer size, title bar and borders included.
void FrmMain::centreImage() {
    // A resize can arrive before buildArea() has made the picture.
    if (!Image4) return;
    const QSize outer = frameGeometry().size();
    // With an outer size of 1000 by 700 and a picture of 400 by 300 the corner goes to (300, 200),
    // counted from the area's corner, not the window's. A picture larger than the window gets a
    // negative corner.
    Image4->move((outer.width() - Image4->width()) / 2, (outer.height() - Image4->height()) / 2);
}

// Closing the main window ends the program.
bool FrmMain::onUnload() {
    // Ending the program, as MnuExit does, may itself close this window; the test keeps
    // endProgram() from being called a second time.
    if (!ctx_.windows.programEnded()) ctx_.windows.endProgram(0);
    return true;
}

// Any answer other than Yes counts as staying signed in.
bool confirmLogOff(platform::Ui& ui) {
    return ui.message(QStringLiteral("Are you sure you want to Log Off"), QStringLiteral("Mirta Security"),
                      platform::Icon::Exclamation, platform::Buttons::YesNo) == platform::Answer::Yes;
}

void logOff(AppContext& ctx) {
    // The session is emptied before the login dialog opens, so isAdmin() is already false while it
    // shows. The menus are not touched here; beginSignIn() resets them.
    ctx.session.CurrentUserID.clear();
    ctx.session.CurrentDivision.clear();
    ctx.session.UserEditMode = 10;
    ctx.windows.showModal(QStringLiteral("FrmLogin"));
}

} // namespace core
