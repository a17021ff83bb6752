/*
 * Lets one user be added, edited or viewed, depending on session.UserEditMode, which the opener
 * must set before the window loads. onLoad builds the boxes and lists the divisions; for an edit,
 * editRow then keeps the row as read and fills the boxes from it. Save branches by mode into
 * saveNew or saveEdit, which leave the writing to admin::addUser and admin::editUser and turn each
 * outcome into a message or into closing the window. The row as read travels with an edit, so that
 * a change made by someone else in between leads to a reload of the boxes.
 */
#include "admin/FrmAddUser.h"
#include "db/BadValue.h"

#include "admin/Users.h"
#include "controls/Holds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

using platform::Icon;

FrmAddUser::FrmAddUser(AppContext& ctx) : ctx_(ctx) {}

void FrmAddUser::onLoad() {
    auto* grid = new QGridLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("User"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* fg = new QGridLayout(frame);
    auto row = [&](int r, const char* labelName, const QString& caption, QWidget* box) {
        auto* l = new QLabel(caption, frame);
        l->setObjectName(QLatin1String(labelName));
        fg->addWidget(l, r, 0);
        fg->addWidget(box, r, 1);
    };
    auto edit = [&](const char* name, bool secret) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(QLatin1String(name));
        if (secret) {
            e->setEchoMode(QLineEdit::Password);
            // The style sheet property takes a character code; 42 is the asterisk.
            e->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        return e;
    };
    TxtUser = edit("TxtUser", false);
    TxtPass = edit("TxtPass", true);
    TxtConfirm = edit("TxtConfirm", true);
    holdsColumn(*TxtUser, QStringLiteral("TblUser"), QStringLiteral("UserID"));
    for (QLineEdit* e : {TxtPass, TxtConfirm})
        platform::holdsValuesOf(*e, admin::kTypedPassword);
    Combo1 = new QComboBox(frame);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    row(0, "Label1", QStringLiteral("User ID"), TxtUser);
    row(1, "Label2", QStringLiteral("Password"), TxtPass);
    row(2, "Label3", QStringLiteral("Confirm Password"), TxtConfirm);
    row(3, "Label4", QStringLiteral("Division"), Combo1);
    Command1 = new QPushButton(QStringLiteral("&Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    for (auto* b : {Command1, Command2})
        b->setAutoDefault(false);
    grid->addWidget(frame, 0, 0, 1, 2);
    grid->addWidget(Command1, 1, 0);
    grid->addWidget(Command2, 1, 1, Qt::AlignLeft);
    // The frame widens in the second button's column.
    grid->setColumnStretch(1, 1);
    connect(Command1, &QPushButton::clicked, this, &FrmAddUser::save);
    connect(Command2, &QPushButton::clicked, this, &FrmAddUser::cancel);

    // If the divisions cannot be read, the window still opens with an empty division list, and
    // setDivision can add the one it needs.
    try {
        for (const auto& d : admin::listDivisions(ctx_.db))
            Combo1->addItem(d.name);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
    }
    // A combo box selects the first item added to it, so the selection is cleared here. Otherwise
    // a new user would get the first division without anyone having chosen it.
    Combo1->setCurrentIndex(-1);
    if (ctx_.session.UserEditMode == 3) showOwnRow();
}

void FrmAddUser::onActivate() {
    UserBackup = TxtUser->text();
    if (ctx_.session.UserEditMode == 3) showOwnRow();
}

// Cancel is left out on purpose of the effect: a window locked this way can still be closed with
// it. The boxes are created in onLoad, hence the ensureLoaded call before they are touched.
void FrmAddUser::EditEnable(bool enabled) {
    ensureLoaded();
    for (QWidget* w : std::initializer_list<QWidget*>{TxtUser, TxtPass, TxtConfirm, Combo1, Command1})
        w->setEnabled(enabled);
}

void FrmAddUser::setDivision(const QString& division) {
    ensureLoaded();
    // The match is on the whole text and respects case, so "Sales" does not find "sales" and would
    // be added as a further entry. An empty division is not added; when the list has no empty
    // entry either, the index stays -1 and the selection is cleared.
    int i = Combo1->findText(division, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0 && !division.isEmpty()) {
        Combo1->addItem(division);
        // addItem appends, so the new entry is the last one: with three divisions listed, it gets
        // index 3.
        i = Combo1->count() - 1;
    }
    Combo1->setCurrentIndex(i);
}

void FrmAddUser::fillFrom(const QString& userId, const QString& division) {
    ensureLoaded();
    TxtUser->setText(userId);
    TxtPass->clear();
    TxtConfirm->clear();
    setDivision(division);
}

void FrmAddUser::editRow(const db::RowAsRead& user) {
    // The whole row is kept, although only the ID and the division are shown, because saveEdit
    // hands it to editUser as the state the edit started from.
    asRead_ = user;
    fillFrom(user.value(QStringLiteral("UserID")).toString(),
             user.value(QStringLiteral("divisi")).toString());
}

// Mode 3: the signed-in user's own row, read only. A row that is gone shows empty boxes.
void FrmAddUser::showOwnRow() {
    admin::UserRow u;
    try {
        u = admin::readUser(ctx_.db, ctx_.session.CurrentUserID);
    } catch (const db::Error& dbErr) {
        // An error that isBadValue accepts is dropped here, and u keeps its default values, which
        // then fill the boxes. Other errors go on to the caller, as neither onLoad nor onActivate
        // catches them around this method.
        if (!db::isBadValue(dbErr)) throw; // the guard tells the user
    }
    fillFrom(u.userId, u.division);
    EditEnable(false);
}

// Only modes 0 and 1 write; in mode 3 the button is disabled and a call would do nothing. An error
// thrown by addUser or editUser leaves the editor open with what was typed.
void FrmAddUser::save() {
    try {
        if (ctx_.session.UserEditMode == 0)
            saveNew();
        else if (ctx_.session.UserEditMode == 1)
            saveEdit();
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), QStringLiteral("Error"), Icon::Stop);
    }
}

void FrmAddUser::saveNew() {
    const QString id = TxtUser->text();
    // The refusals return early, so the window stays open and the input can be corrected.
    switch (admin::addUser(ctx_.db, id, TxtPass->text(), TxtConfirm->text(), Combo1->currentText())) {
    case admin::UserSave::AlreadyExists:
        ctx_.ui.message(QStringLiteral("User ID ") + id + QStringLiteral(" Already Exist !"),
                        QStringLiteral("Error"), Icon::Exclamation);
        return;
    case admin::UserSave::EmptyId:
        ctx_.ui.message(QStringLiteral("You must fill User ID"), QStringLiteral("Warning"),
                        Icon::Exclamation);
        return;
    case admin::UserSave::PasswordsDiffer:
        ctx_.ui.message(QStringLiteral("Enter the same Password"), QStringLiteral("Warning"),
                        Icon::Exclamation);
        return;
    case admin::UserSave::NotFound:
    case admin::UserSave::ChangedMeanwhile:
    case admin::UserSave::Saved:
        break;
    }
    unloadForm();
    ctx_.windows.showModal(QStringLiteral("FrmListUser"));
}

void FrmAddUser::saveEdit() {
    const QString id = TxtUser->text();
    // asRead_ tells editUser which row to rewrite and what it held when it was read; the boxes
    // supply the new values.
    switch (
        admin::editUser(ctx_.db, asRead_, id, TxtPass->text(), TxtConfirm->text(), Combo1->currentText())) {
    case admin::UserSave::AlreadyExists:
        ctx_.ui.message(QStringLiteral("Sorry Data already exist"), QStringLiteral("Error"), Icon::Stop);
        TxtUser->setFocus();
        return;
    case admin::UserSave::EmptyId:
        ctx_.ui.message(QStringLiteral("You must fill User ID"), QStringLiteral("Warning"),
                        Icon::Exclamation);
        return;
    case admin::UserSave::PasswordsDiffer:
        ctx_.ui.message(QStringLiteral("Password not same"), QStringLiteral("Mirta Security"),
                        Icon::Exclamation);
        return;
    case admin::UserSave::NotFound:
        ctx_.ui.message(QStringLiteral("The user %1 no longer exists.").arg(UserBackup),
                        QStringLiteral("Error"), Icon::Exclamation);
        return;
    case admin::UserSave::ChangedMeanwhile:
        // The editor shows the user as another administrator left it.
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this user"), false), {},
                        Icon::Exclamation);
        // The row as stored now becomes the base for the next Save. Refilling the boxes discards
        // what was typed, the passwords included, so the edit has to be entered again.
        editRow(asRead_.reread(ctx_.db));
        // UserBackup has to follow the ID now shown, because the "no longer exists" message and
        // the check for the signed-in user below both rely on it.
        UserBackup = TxtUser->text();
        return;
    case admin::UserSave::Saved:
        break;
    }
    // A signed-in user who renamed itself goes on under the new ID.
    if (ctx_.session.CurrentUserID.compare(UserBackup, Qt::CaseInsensitive) == 0)
        ctx_.session.CurrentUserID = id;
    // An edit just closes the window, whereas saveNew goes on to open the user list.
    unloadForm();
}

// Writes nothing to the database. The session returns to mode 0, the add mode; a save leaves the
// mode as it was.
void FrmAddUser::cancel() {
    unloadForm();
    ctx_.session.UserEditMode = 0;
}

} // namespace core
