#pragma once
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {

// The editor of one user, in the mode the opener put into UserEditMode:
// 0 add, 1 edit the row the opener filled in, 3 the signed-in user's own row (read only).
class FrmAddUser : public platform::Form {
    Q_OBJECT
public:
    explicit FrmAddUser(AppContext& ctx);

    // The user ID TxtUser showed when the window last became active: the row an edit rewrites.
    QString UserBackup;

    // Enables or disables the boxes and Save together.
    void EditEnable(bool enabled);
    // Fills the boxes as the user list does before an edit (loads the window first).
    // The password boxes stay empty: the stored password is never shown, and it
    // stays unless a new one is typed into both.
    void fillFrom(const QString& userId, const QString& division);
    // Mode 1: fills the boxes from the user as the list read it (admin::userAsRead),
    // the row an edit rewrites while it is stored so.
    void editRow(const db::RowAsRead& user);
    // Puts a division into the division box, adding it when the list lacks it.
    void setDivision(const QString& division);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void showOwnRow();
    void save();
    void saveNew();
    void saveEdit();
    void cancel();

    AppContext& ctx_;
    db::RowAsRead asRead_;
    QLineEdit* TxtUser = nullptr;
    QLineEdit* TxtPass = nullptr;
    QLineEdit* TxtConfirm = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

} // namespace core
