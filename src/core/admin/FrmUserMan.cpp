/*
 * Shows the divisions in a list with buttons to add, rename and delete them, and two more that
 * open the user editor and the user list. onLoad builds and connects the controls and ends by
 * filling the list. Each division command then takes a name from an input box or the current row,
 * calls the matching admin function and turns its result or database error into a message.
 * Divisions are known here by their name alone, and the list is only a copy from the last read, so
 * a command refills it through FillList once the database has answered, except when an added name
 * is turned down.
 */
#include "admin/FrmUserMan.h"
#include "db/BadValue.h"
#include "db/RowAsRead.h"

#include "admin/FrmAddUser.h"
#include "admin/Users.h"
#include "controls/Holds.h"
#include "platform/ControlWidths.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace core {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {
// Shared by add and rename for a name that is taken; add also shows it for an error that
// db::isBadValue accepts.
const QString kCheckData = QStringLiteral("Check Data, May be Already Exists");
const QString kSelectItem = QStringLiteral("You must select item from the List");
} // namespace

FrmUserMan::FrmUserMan(AppContext& ctx) : ctx_(ctx) {}

void FrmUserMan::onLoad() {
    setWindowTitle(QStringLiteral("User Manager"));
    auto* grid = new QGridLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fg = new QGridLayout(frame);
    List1 = new QListWidget(frame);
    List1->setObjectName(QStringLiteral("List1"));
    auto* heading = new QLabel(QStringLiteral("Division"), frame);
    heading->setObjectName(QStringLiteral("Label1"));
    // With auto-default off, Qt does not let one of these buttons become the dialog's default,
    // which Enter would press, just because it has the focus.
    auto button = [&](const char* name, const QString& caption, QWidget* parent) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto* CmdAdd = button("CmdAdd", QStringLiteral("&Add"), frame);
    auto* CmdEdit = button("CmdEdit", QStringLiteral("&Edit"), frame);
    auto* CmdDelete = button("CmdDelete", QStringLiteral("&Delete"), frame);
    fg->addWidget(heading, 0, 0, 1, 3);
    fg->addWidget(List1, 1, 0, 1, 3);
    fg->addWidget(CmdAdd, 2, 0);
    fg->addWidget(CmdEdit, 2, 1);
    // Column 2 takes the spare width, so without the left alignment this button alone would
    // stretch with it.
    fg->addWidget(CmdDelete, 2, 2, Qt::AlignLeft);
    // The list takes the spare width, past the row of buttons.
    fg->setColumnStretch(2, 1);
    // Picture buttons; a missing icon file leaves the caption alone.
    auto pictureButton = [&](const char* name, const QString& caption, const QString& icon) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        const QString file = ctx_.folder.findFile(icon);
        if (QFileInfo::exists(file)) b->setIcon(QIcon(file));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        return b;
    };
    auto* CmdAddUser = pictureButton("CmdAddUser", QStringLiteral("Add User"), QStringLiteral("MISC27.ico"));
    auto* CmdUserList =
        pictureButton("CmdUserList", QStringLiteral("User List"), QStringLiteral("MISC28.ico"));
    // Room for a dozen divisions without scrolling.
    List1->setMinimumSize(platform::listNeed(
        *List1, {{{}, core::widestValue(QStringLiteral("SParty"), QStringLiteral("Description"))}}, 12));
    // The frame spans both rows, which puts the two picture buttons one above the other beside it.
    grid->addWidget(frame, 0, 0, 2, 1);
    grid->addWidget(CmdAddUser, 0, 1);
    grid->addWidget(CmdUserList, 1, 1);
    // The division frame widens; the picture buttons keep their size.
    grid->setColumnStretch(0, 1);

    connect(CmdAdd, &QPushButton::clicked, this, &FrmUserMan::addDivision);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmUserMan::editDivision);
    connect(CmdDelete, &QPushButton::clicked, this, &FrmUserMan::deleteDivision);
    connect(CmdAddUser, &QToolButton::clicked, this, &FrmUserMan::addUser);
    connect(CmdUserList, &QToolButton::clicked, this,
            [this] { ctx_.windows.showModal(QStringLiteral("FrmListUser")); });
    // Comes last because it needs List1. A failed read is reported inside FillList, so the window
    // still opens, with an empty list.
    FillList();
}

void FrmUserMan::FillList() {
    // Clearing before the read means that a failed query leaves the list empty instead of showing
    // old names; edit and delete then find no selection and ask for one.
    List1->clear();
    try {
        for (const auto& d : admin::listDivisions(ctx_.db))
            List1->addItem(d.name);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
    }
}

QString FrmUserMan::selectedDivision() const {
    // The item's text doubles as the key passed to rename and delete, so the list must show the
    // stored name unaltered. An empty result stands for no current item, and the callers test for
    // just that.
    const auto* item = List1->currentItem();
    return item ? item->text() : QString();
}

void FrmUserMan::addDivision() {
    const auto answer = ctx_.ui.input(QStringLiteral("Enter Divisi"), QStringLiteral("Add Divisi"), {});
    // No answer or only blanks ends the command without a message. The trim serves the test alone:
    // " A " goes to admin::addDivision with its spaces.
    if (!answer || answer->trimmed().isEmpty()) return;
    admin::DivisionChange r;
    try {
        r = admin::addDivision(ctx_.db, *answer);
    } catch (const db::Error& dbErr) {
        // A unique violation means the name was taken, even if admin::addDivision did not report
        // it as a result. Both kinds of error accepted here become AlreadyExists, so that one
        // message below covers them; others leave this method, and the list is not refilled.
        if (!dbErr.isUniqueViolation() && !db::isBadValue(dbErr)) throw; // the guard tells the user
        r = admin::DivisionChange::AlreadyExists;
    }
    if (r == admin::DivisionChange::AlreadyExists) {
        ctx_.ui.message(kCheckData, {}, Icon::Exclamation);
        return;
    }
    FillList();
}

void FrmUserMan::editDivision() {
    const QString name = selectedDivision();
    if (name.isEmpty()) {
        ctx_.ui.message(kSelectItem, QStringLiteral("Warning"), Icon::Exclamation);
        return;
    }
    const auto answer = ctx_.ui.input(QStringLiteral("Edit Divisi"), QStringLiteral("Edit"), name);
    // An unchanged name ends here, before the database is asked. The comparison is exact, so
    // changing only the case, "Cutting" to "CUTTING", still counts as a rename.
    if (!answer || answer->trimmed().isEmpty() || *answer == name) return;
    admin::DivisionChange r;
    try {
        r = admin::renameDivision(ctx_.db, name, *answer);
    } catch (const db::Error& e) {
        // Here every database error is shown with its own text, unlike in addDivision. The return
        // is needed because r has no value when the call throws.
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
        return;
    }
    if (r == admin::DivisionChange::AlreadyExists) ctx_.ui.message(kCheckData, {}, Icon::Exclamation);
    // The name the list showed is gone: another administrator renamed or removed the division.
    if (r == admin::DivisionChange::NotFound)
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("the division %1").arg(name), false), {},
                        Icon::Exclamation);
    // Reached for each result, not just success: after AlreadyExists or NotFound the list may be
    // out of date as well.
    FillList();
}

void FrmUserMan::deleteDivision() {
    const QString name = selectedDivision();
    if (name.isEmpty()) {
        ctx_.ui.message(kSelectItem, QStringLiteral("Warning"), Icon::Exclamation);
        return;
    }
    // Anything but an explicit Yes leaves the division alone. The question comes after the
    // selection test, so nobody confirms a deletion with nothing selected.
    if (ctx_.ui.message(QStringLiteral("Are You Sure...?"), QStringLiteral("Question"), Icon::Question,
                        Buttons::YesNo) != Answer::Yes)
        return;
    admin::DivisionChange r;
    try {
        r = admin::deleteDivision(ctx_.db, name);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
        return;
    }
    // A division still in use comes back as a result, not as an exception, so the user reads what
    // to do first instead of a database error.
    if (r == admin::DivisionChange::HasUsers)
        ctx_.ui.message(
            QStringLiteral("The division %1 still has users. Move them to another division first.").arg(name),
            QStringLiteral("Mirta Security"), Icon::Exclamation);
    if (r == admin::DivisionChange::NotFound)
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("the division %1").arg(name), true), {},
                        Icon::Exclamation);
    FillList();
}

void FrmUserMan::addUser() {
    auto* editor = ctx_.windows.form<FrmAddUser>(QStringLiteral("FrmAddUser"));
    if (!editor) return;
    // Set before the editor is shown, and kept in the session, which outlives this call; code that
    // opens the editor for another purpose has to set its own value.
    ctx_.session.UserEditMode = 0;
    editor->presetCaption(QStringLiteral("Add User"));
    // Users of the admin division keep the choice of division. For anyone else the editor is
    // preset to their own division and Combo1 is locked, so a new user cannot be put elsewhere
    // through it.
    if (ctx_.session.CurrentDivision != admin::kAdminDivision) {
        // Setting a control loads the editor; its load step has run before.
        editor->setDivision(ctx_.session.CurrentDivision);
        editor->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEnabled(false);
    }
    ctx_.windows.showModal(editor);
}

} // namespace core
