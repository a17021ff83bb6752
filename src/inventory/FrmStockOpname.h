#pragma once
// The stock-taking prints: standard and special colours, by colour number or
// all, plain, bonded-zone ("Version VUR") and recap, and the second site.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLineEdit;

namespace inventory {

class FrmStockOpname : public platform::Form {
    Q_OBJECT
public:
    explicit FrmStockOpname(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    core::AppContext& ctx_;
    QLineEdit* TxtStock = nullptr;
    QLineEdit* TxtStockSP = nullptr;
};

} // namespace inventory
