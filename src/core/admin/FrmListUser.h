#pragma once
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

class QListWidget;

namespace core {

// The list of users: every user for the division "admin", the own division's otherwise.
class FrmListUser : public platform::Form {
    Q_OBJECT
public:
    explicit FrmListUser(AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void refill();
    void editUser();
    void deleteUser();
    QString selected() const;

    AppContext& ctx_;
    QListWidget* List1 = nullptr;
    std::vector<db::RowAsRead> listed_; // the users as the list shows them, in its order
};

} // namespace core
