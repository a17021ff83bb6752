#pragma once
// The sales-order report launcher. Public variable judul (a property set by
// the opener): "all", "Exp", "zizovudoPC", "OrderLatesPC" or "WE Cancel".
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLineEdit;

namespace sales {

class FrmSOrderSalesOS : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderSalesOS(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void print(const std::vector<report::ReportRequest>& requests);

    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLineEdit* TxtCustID = nullptr;
};

// The print job of the order form: prints this run's job rows of the scratch
// database to the printer once it is shown, empties them two seconds after it
// was loaded and closes.
class FrmSOrderItem_Print : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderItem_Print(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void tick();

    core::AppContext& ctx_;
    std::unique_ptr<platform::Timer> timer_;
    bool printed_ = false;
};

} // namespace sales
