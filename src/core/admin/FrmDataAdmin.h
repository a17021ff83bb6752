#pragma once
#include "core/AppContext.h"
#include "platform/Form.h"

namespace core {

// "Data Admin": one numbered button per code table; a button hands its number
// to the code-table editor as TypeForm and gives way to it.
class FrmDataAdmin : public platform::Form {
    Q_OBJECT
public:
    explicit FrmDataAdmin(AppContext& ctx);

protected:
    void onLoad() override;

private:
    void openEditor(int typeForm);
    AppContext& ctx_;
};

} // namespace core
