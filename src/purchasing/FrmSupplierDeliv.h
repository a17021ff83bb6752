#pragma once
// "Supplier Dilevery" and its dialog "Quantity Check": a purchase-order line's
// delivered quantity booked onto the inventory item the user picks.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace purchasing {

class PurchaseGridModel;

class FrmSupplierDeliv : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSupplierDeliv(core::AppContext& ctx);
    void FillGrid();

protected:
    void onLoad() override;

private:
    void update();
    core::AppContext& ctx_;
    QComboBox* Combo1 = nullptr;
    QTableView* DataGrid1 = nullptr;
    PurchaseGridModel* lines_ = nullptr;
};

class FrmSupplierDelivDetail : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSupplierDelivDetail(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void ok();
    core::AppContext& ctx_;
    QLineEdit* TxtQuanOrder = nullptr;
    QLineEdit* TxtQuanOnHand = nullptr;
    QComboBox* CboItem = nullptr;
};

} // namespace purchasing
