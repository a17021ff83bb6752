#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

class QListWidget;

namespace core {

// "User Manager": the divisions, and the ways to the user editor and the user list.
class FrmUserMan : public platform::Form {
    Q_OBJECT
public:
    explicit FrmUserMan(AppContext& ctx);
    // Refills the division list from the table.
    void FillList();

protected:
    void onLoad() override;

private:
    void addDivision();
    void editDivision();
    void deleteDivision();
    void addUser();
    QString selectedDivision() const;

    AppContext& ctx_;
    QListWidget* List1 = nullptr;
};

} // namespace core
