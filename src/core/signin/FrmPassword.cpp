/*
 * Shows the password-change dialog and takes what is typed from its boxes to
 * signin::changePassword. onLoad builds the rows, fills the user box from the session and connects
 * the buttons, so the box pointers are set before a click can reach save. save turns the result
 * into a message with some boxes cleared, or into the closing of the form. A refused or failed
 * change leaves the dialog open for another try.
 */
#include "signin/FrmPassword.h"

#include "admin/Users.h"
#include "controls/Holds.h"
#include "signin/SignIn.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

FrmPassword::FrmPassword(AppContext& ctx) : ctx_(ctx) {}

void FrmPassword::onLoad() {
    setWindowTitle(QStringLiteral("Mirta Security"));
    auto* grid = new QGridLayout(this);
    // Adds one caption and box to the grid and returns the box for the member that keeps it. The
    // form is the parent of both widgets, so Qt deletes them with it.
    auto addRow = [&](int row, const char* labelName, const QString& caption, const char* boxName,
                      bool secret) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(labelName));
        auto* t = new QLineEdit(this);
        t->setObjectName(QLatin1String(boxName));
        if (secret) {
            t->setEchoMode(QLineEdit::Password);
            t->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
        }
        grid->addWidget(l, row, 0);
        grid->addWidget(t, row, 1, 1, 2);
        return t;
    };
    TxtUser = addRow(0, "Label1", QStringLiteral("User ID"), "TxtUser", false);
    holdsColumn(*TxtUser, QStringLiteral("TblUser"), QStringLiteral("UserID")); // the user signed in
    TxtOld = addRow(1, "Label2", QStringLiteral("Old Password"), "TxtOld", true);
    TxtNew = addRow(2, "Label4", QStringLiteral("New Password"), "TxtNew", true);
    TxtConfirm = addRow(3, "Label3", QStringLiteral("Confirm Password"), "TxtConfirm", true);
    for (QLineEdit* t : {TxtOld, TxtNew, TxtConfirm})
        platform::holdsValuesOf(*t, admin::kTypedPassword);
    auto* Command1 = new QPushButton(QStringLiteral("&Save"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    auto* Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // In a QDialog, Enter in a text box would press an auto-default button; here that is off for
    // both.
    for (auto* b : {Command1, Command2})
        b->setAutoDefault(false);
    // The buttons of the row side by side.
    auto* commands = new QHBoxLayout;
    commands->addWidget(Command1);
    commands->addWidget(Command2);
    grid->addLayout(commands, 4, 1, 1, 2);
    setTabOrder(TxtOld, TxtNew);
    setTabOrder(TxtNew, TxtConfirm);
    setTabOrder(TxtConfirm, Command1);
    setTabOrder(Command1, Command2);

    TxtUser->setText(ctx_.session.CurrentUserID);
    // Locked, so save passes on the session's own ID. A disabled box takes no focus, which is why
    // typing starts in TxtOld.
    TxtUser->setEnabled(false);
    connect(Command1, &QPushButton::clicked, this, &FrmPassword::save);
    connect(Command2, &QPushButton::clicked, this, [this] { unloadForm(); });
    TxtOld->setFocus();
}

void FrmPassword::save() {
    using signin::PasswordChange;
    PasswordChange r;
    try {
        r = signin::changePassword(ctx_.db, TxtUser->text(), TxtOld->text(), TxtNew->text(),
                                   TxtConfirm->text());
    } catch (const db::Error& e) {
        // The boxes keep their text here, so the same change can be tried again.
        ctx_.ui.message(e.message(), QStringLiteral("Mirta Security"), platform::Icon::Stop);
        return;
    }
    switch (r) {
    case PasswordChange::OldPasswordWrong:
        ctx_.ui.message(QStringLiteral("Your Password doesn't match"), QStringLiteral("Mirta Secutiry"),
                        platform::Icon::Stop);
        // The old password is checked first, so this case also covers a confirmation that differs;
        // all three boxes start over.
        TxtNew->clear();
        TxtOld->clear();
        TxtConfirm->clear();
        TxtOld->setFocus();
        return;
    case PasswordChange::ConfirmationDiffers:
        ctx_.ui.message(QStringLiteral("You must type the same password "), QStringLiteral("Mirta Security"),
                        platform::Icon::Exclamation);
        // The old password matched, so just the confirmation is typed again.
        TxtConfirm->clear();
        TxtConfirm->setFocus();
        return;
    case PasswordChange::Changed:
        unloadForm();
        return;
    }
}

} // namespace core
