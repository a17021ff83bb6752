/*
 * Lists the users that the signed-in user's division may see and lets the selected one be edited
 * or deleted. refill runs at load and at each activation, so the list is read again when the
 * window becomes active after the editor closes. It keeps List1 and listed_ in the same order,
 * which deleteUser needs to get from the selected line to the row as read. Outside the admin
 * division, users can change or delete only themselves, and both commands check this against the
 * session before acting.
 */
#include "admin/FrmListUser.h"

#include "admin/FrmAddUser.h"
#include "admin/Users.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace core {

using platform::Answer;
using platform::Buttons;
using platform::Icon;

FrmListUser::FrmListUser(AppContext& ctx) : ctx_(ctx) {}

void FrmListUser::onLoad() {
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("User List in Mirta Indonesia"), this);
    label->setObjectName(QStringLiteral("Label1"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    auto* Command1 = button("Command1", QStringLiteral("&Edit User"));
    auto* Command2 = button("Command2", QStringLiteral("&Delete User"));
    auto* Command3 = button("Command3", QStringLiteral("&Close Window"));
    grid->addWidget(label, 0, 0, 1, 3);
    grid->addWidget(List1, 1, 0, 1, 3);
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(Command3, 2, 2, Qt::AlignLeft);
    // The list takes the spare width, past the row of buttons.
    grid->setColumnStretch(2, 1);
    connect(Command1, &QPushButton::clicked, this, &FrmListUser::editUser);
    connect(Command2, &QPushButton::clicked, this, &FrmListUser::deleteUser);
    connect(Command3, &QPushButton::clicked, this, [this] { unloadForm(); });
    refill();
}

void FrmListUser::onActivate() {
    refill();
}

void FrmListUser::refill() {
    const bool admin = ctx_.session.CurrentDivision == admin::kAdminDivision;
    setWindowTitle(QStringLiteral("User Logon ") + ctx_.session.CurrentUserID +
                   (admin ? QStringLiteral(" Administrator") : QString()));
    // Both lists are emptied before the query, so a failed read leaves both empty instead of a
    // display that no longer matches listed_.
    List1->clear();
    listed_.clear();
    try {
        listed_ = admin::listUsers(ctx_.db, ctx_.session.CurrentDivision);
        for (const db::RowAsRead& u : listed_)
            List1->addItem(u.value(QStringLiteral("UserID")).toString());
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
    }
}

// Returns an empty string when no line is current; both commands take that as "nothing selected".
QString FrmListUser::selected() const {
    const auto* item = List1->currentItem();
    return item ? item->text() : QString();
}

void FrmListUser::editUser() {
    const QString id = selected();
    if (id.isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must select item from the List"), QStringLiteral("Warning"),
                        Icon::Exclamation);
        return;
    }
    // The user is read again by ID instead of being taken from listed_, so the edit starts from
    // the row as stored now. A failure here returns before the editor is even requested.
    db::RowAsRead u;
    try {
        u = admin::userAsRead(ctx_.db, id);
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
        return;
    }
    auto* editor = ctx_.windows.form<FrmAddUser>(QStringLiteral("FrmAddUser"));
    if (!editor) return;
    // The mode must be set before ensureLoaded: the editor's onLoad looks at it, and a leftover 3
    // would fill in the signed-in user's own row and lock the boxes.
    ctx_.session.UserEditMode = 1;
    // Combo1 exists only once the editor has loaded, and findChild below would return null without
    // it.
    editor->ensureLoaded();
    if (ctx_.session.CurrentDivision != admin::kAdminDivision) {
        // Any other division keeps its own division and only sees the others.
        editor->findChild<QComboBox*>(QStringLiteral("Combo1"))->setEnabled(false);
        // IDs are compared without regard to case. EditEnable(false) locks Save as well, so
        // another user's row can be looked at but not stored.
        if (id.compare(ctx_.session.CurrentUserID, Qt::CaseInsensitive) != 0) editor->EditEnable(false);
    }
    editor->presetCaption(QStringLiteral("Edit User"));
    // Filling works on locked boxes too, since disabling a box stops only the user's input and not
    // setText.
    editor->editRow(u);
    ctx_.windows.showModal(editor);
}

void FrmListUser::deleteUser() {
    const QString id = selected();
    if (id.isEmpty()) {
        ctx_.ui.message(QStringLiteral("You must select from the List"), QStringLiteral("Warning"),
                        Icon::Exclamation);
        return;
    }
    // The right to delete is checked before the question, so nobody is asked to confirm a deletion
    // that would then be refused.
    if (ctx_.session.CurrentDivision != admin::kAdminDivision &&
        id.compare(ctx_.session.CurrentUserID, Qt::CaseInsensitive) != 0) {
        ctx_.ui.message(QStringLiteral("You Can't delete other user !"), QStringLiteral("Mirta Security"),
                        Icon::Stop);
        return;
    }
    if (ctx_.ui.message(QStringLiteral("Are you sure you want to delete this ") + id +
                            QStringLiteral(" record"),
                        QStringLiteral("Warning"), Icon::Exclamation, Buttons::YesNo) != Answer::Yes)
        return;
    // The list's row number doubles as the index into listed_. currentRow is -1 when nothing is
    // current, and the range test below then passes an empty RowAsRead instead of reading outside
    // the vector.
    const int row = List1->currentRow();
    try {
        admin::deleteUser(ctx_.db,
                          row >= 0 && row < int(listed_.size()) ? listed_[size_t(row)] : db::RowAsRead());
    } catch (const db::RowChangedMeanwhile& m) {
        ctx_.ui.message(db::changedMeanwhileMessage(QStringLiteral("this user"), m.removed()), {},
                        Icon::Exclamation);
        // The user as it now stands: a second Delete deletes it.
        refill();
        // MatchFixedString compares the whole text without regard to case, so the user is found
        // again even if the ID now differs in case. If the user was removed, nothing matches and
        // nothing is selected.
        const auto found = List1->findItems(id, Qt::MatchFixedString);
        if (!found.isEmpty()) List1->setCurrentItem(found.first());
        return;
    } catch (const db::Error& e) {
        ctx_.ui.message(e.message(), {}, Icon::Exclamation);
        return;
    }
    // A successful deletion closes the window instead of refilling it.
    unloadForm();
}

} // namespace core
