#pragma once
// "Receipt Material" and its line dialog "Input Detail": materials received
// against a purchase order under one "MTR-IN/" number.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace purchasing {

class PurchaseGridModel;

class FrmMaterialMSK : public platform::Form {
    Q_OBJECT
public:
    explicit FrmMaterialMSK(core::AppContext& ctx);

    // Loads the purchase order's lines (INPUT, and every activation); a short
    // number does nothing, an unknown one warns and clears the lines and labels.
    void loadOrder();

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void newNumber();
    void showReceiptLines();
    void supplierChanged();
    void openLine();

    core::AppContext& ctx_;
    QLineEdit* TxtNomor = nullptr;
    QLineEdit* TxtSupp = nullptr;
    QLabel* LblSupp = nullptr;
    QLineEdit* TxtPO = nullptr;
    QLineEdit* TxtSJ = nullptr;
    QTableView* DataGrid1 = nullptr;
    QTableView* DataGrid2 = nullptr;
    PurchaseGridModel* lines_ = nullptr;
    PurchaseGridModel* receipt_ = nullptr;
    // Set once the receipt's first line is saved: its further lines keep it.
    bool kept_ = false;
};

class FrmMaterialDetail : public platform::Form {
    Q_OBJECT
public:
    explicit FrmMaterialDetail(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void save();
    core::AppContext& ctx_;
    QLineEdit* TxtKDProduk = nullptr;
    QLabel* LblProduk = nullptr;
    QLineEdit* TxtQty = nullptr;
    QLineEdit* TxtKg = nullptr;
};

} // namespace purchasing
