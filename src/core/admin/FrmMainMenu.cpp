/*
 * Builds the main menu window, with a menu bar, some labels and six large buttons, and opens the
 * other forms by name through ctx_.windows. Adding a user and showing the user's own data lead to
 * the same form, FrmAddUser, told apart by session.UserEditMode, which is set before the form is
 * requested. Highlighting goes through makeWhite, which recolours all the buttons on each call, so
 * at most one stands out. Commands that close this window first keep their own reference to the
 * context for what follows.
 */
#include "admin/FrmMainMenu.h"

#include "mainwindow/FrmMain.h"
#include "platform/ControlWidths.h"
#include "platform/WindowShape.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace core {

using platform::twipsToPixels;

namespace {
constexpr auto twips = platform::twipsRect;
} // namespace

FrmMainMenu::FrmMainMenu(AppContext& ctx) : ctx_(ctx) {}

void FrmMainMenu::onLoad() {
    setWindowTitle(QStringLiteral("Mirta Indonesia"));
    setFixedClientTwips(7200, 5400);
    auto* bar = new QMenuBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout manages only the menu bar and an empty stretch. The labels, the text box and the
    // buttons are placed by fixed geometry, which suits a window of fixed size.
    layout->setMenuBar(bar);
    layout->addStretch();

    auto action = [this](QMenu* m, const char* name, const QString& caption, void (FrmMainMenu::*slot)()) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Puts the entry straight on the bar, so that a click runs the command instead of opening a
    // menu.
    auto topAction = [this, bar](const char* name, const QString& caption, void (FrmMainMenu::*slot)()) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    QMenu* user = bar->addMenu(QStringLiteral("&User"));
    user->setObjectName(QStringLiteral("MnuUser"));
    // A menu and the action that shows it on the bar are separate objects, so the name is set on
    // both, and a search by name finds either.
    user->menuAction()->setObjectName(QStringLiteral("MnuUser"));
    action(user, "MnuAdd", QStringLiteral("&Add User"), &FrmMainMenu::addUser);
    // This entry does not use the helper above, which accepts only member functions as slots.
    QAction* list = user->addAction(QStringLiteral("User &List"));
    list->setObjectName(QStringLiteral("mnuList"));
    connect(list, &QAction::triggered, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmListUser")); });
    topAction("MnuInformation", QStringLiteral("User Information"), &FrmMainMenu::userInformation);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->menuAction()->setObjectName(QStringLiteral("mnuHelp"));
    action(help, "mnuAbout", QStringLiteral("About Mirta Program"), &FrmMainMenu::about);
    topAction("MnuLogout", QStringLiteral("Log Off"), &FrmMainMenu::logOffHere);

    auto* Label1 = new QLabel(QStringLiteral("PT MIRTA INDONESIA "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(240, 360, 4000, 375));
    // Changing a copy of the label's font keeps its family and other traits; only size and weight
    // differ.
    QFont big = Label1->font();
    big.setPointSize(14);
    big.setBold(true);
    Label1->setFont(big);
    auto* Label2 = new QLabel(QStringLiteral("Main Menu"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(240, 780, 3000, 315));
    auto* Label3 =
        new QLabel(QStringLiteral("This program is licensed to PT Mirta Indonesia. Unauthorised use is "
                                  "prohibited."),
                   this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    Label3->setGeometry(twips(240, 4560, 6700, 480));
    // A QLabel has no clicked signal, so filterEvent watches for the mouse release and opens the
    // About box.
    Label3->installEventFilter(this);
    auto* Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips(5400, 360, 1500, 315));
    platform::holdsValuesOf(*Text1, int(Text1->text().size())); // nothing reads it: its design's text
    Text1->resize(platform::lengthNeed(*Text1, int(Text1->text().size())), Text1->height());

    // The ampersands mark the letters I, P, O, R, C and A for use with Alt. They differ from each
    // other and from U and H on the menu bar; a repeated letter would make the shortcut ambiguous.
    const char* captions[] = {
        "&Inventory Control System",   "&Products / Parts / BOM", "&Ordering", "&Reports", "Pro&cess Plans",
        "Production &Activity Control"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("Cmd%1").arg(i + 1));
        // Two columns by three rows: i = 3 gives column 1, row 1, so Cmd4 sits at 3600, 2340. The
        // column step of 3360 leaves 120 twips between buttons 3240 wide.
        b->setGeometry(twips(240 + (i % 2) * 3360, 1320 + (i / 2) * 1020, 3240, 900));
        // Without tracking, Qt sends move events only while a mouse button is held down, and
        // filterEvent would miss plain movement over the button.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        Cmd[size_t(i)] = b;
    }
    // The window needs tracking of its own for mouseMoveEvent to run without a button held.
    setMouseTracking(true);
    // Sets the starting colours, and so has to come after the loop that stores the buttons in Cmd.
    makeWhite(nullptr);

    connect(Cmd[0], &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmUpdateInv")); });
    connect(Cmd[1], &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmCheckSProduct")); });
    // No preset and no window gate from here.
    connect(Cmd[2], &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmSOrderItem")); });
    connect(Cmd[4], &QPushButton::clicked, this, [this] {
        // The reference is taken before unloadForm because this window, and ctx_ with it, may be
        // gone afterwards, while the context itself lives on.
        AppContext& ctx = ctx_;
        unloadForm();
        ctx.windows.showModeless(QStringLiteral("FrmWorkEffortNew"));
    });
    // The production activity window, as "Production &Activity Control" >
    // "&Update Production Activity" of the main window opens it.
    connect(Cmd[5], &QPushButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmProdctionActivUPdate")); });
}

// Makewhite: every button white, the one under the mouse in the light edge colour.
void FrmMainMenu::makeWhite(QPushButton* highlighted) {
    for (QPushButton* b : Cmd) {
        if (!b) continue;
        // The palette is changed as a copy and set back, and only its Button role differs. The
        // light colour comes from the window's palette, not from the button's, which this method
        // overwrites.
        QPalette p = b->palette();
        p.setColor(QPalette::Button, b == highlighted ? palette().color(QPalette::Light) : QColor(Qt::white));
        b->setPalette(p);
        b->setAutoFillBackground(true);
    }
}

void FrmMainMenu::mouseMoveEvent(QMouseEvent* e) {
    makeWhite(nullptr);
    platform::Form::mouseMoveEvent(e);
}

// Sees the events of the six buttons and of Label3, on which onLoad installed the filter. It
// swallows nothing itself: each event goes on to the base class, whose result is returned, so
// clicks still reach the buttons.
bool FrmMainMenu::filterEvent(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
        // Label3 matches none of the buttons, so moving over it changes no colours here.
        for (QPushButton* b : Cmd)
            if (watched == b) makeWhite(b);
    } else if (e->type() == QEvent::Leave && std::find(Cmd.begin(), Cmd.end(), watched) != Cmd.end()) {
        // Off a button, the mouse is over the background (or outside the window).
        makeWhite(nullptr);
    } else if (e->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label3")) {
        // Label3 is recognised by its object name because onLoad keeps no member pointing to it.
        // Renaming the label there would silently disable this.
        about();
    }
    return platform::Form::filterEvent(watched, e);
}

void FrmMainMenu::addUser() {
    // Set before the form is requested, because the editor reads the mode while loading; a
    // leftover 3 would bring up the user's own locked row instead of empty boxes.
    ctx_.session.UserEditMode = 0;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmAddUser"));
    if (!f) return;
    f->presetCaption(QStringLiteral("Add User"));
    // Users of other divisions add users of their own division only.
    if (ctx_.session.CurrentDivision != QLatin1String("admin")) {
        // The division is filled in and its box locked, so it cannot be changed. Control and
        // property are given by name, which spares this code any knowledge of the editor's class.
        f->presetControl(QStringLiteral("Combo1"), "currentText", ctx_.session.CurrentDivision);
        f->presetControl(QStringLiteral("Combo1"), "enabled", false);
    }
    ctx_.windows.showModal(f);
}

// Mode 3 makes the editor load the row of CurrentUserID by itself and lock the boxes, so no user
// has to be passed along.
void FrmMainMenu::userInformation() {
    ctx_.session.UserEditMode = 3;
    platform::Form* f = ctx_.windows.form(QStringLiteral("FrmAddUser"));
    if (!f) return;
    f->presetCaption(QStringLiteral("User Infomation"));
    ctx_.windows.showModal(f);
}

void FrmMainMenu::about() {
    ctx_.ui.message(QStringLiteral("Mirta Program\r\nPT MIRTA INDONESIA"),
                    QStringLiteral("About Mirta Program"), platform::Icon::Information);
}

void FrmMainMenu::logOffHere() {
    // The question comes before anything is closed, so declining leaves the window and the session
    // as they are.
    if (!confirmLogOff(ctx_.ui)) return;
    // As with the process plans button, the reference must be taken first: logOff runs after this
    // window has been unloaded.
    AppContext& ctx = ctx_;
    unloadForm();
    logOff(ctx);
}

} // namespace core
