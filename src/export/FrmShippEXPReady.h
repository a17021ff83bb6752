#pragma once
// "Shipping EXP Ready": free warehouse receipts of an export line's product,
// made ready for the line in whole boxes. Public variable: StrOrderSeqIDTmp.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/ResultGrid.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace exporting {

class FrmShippEXPReady : public platform::Form {
    Q_OBJECT
public:
    explicit FrmShippEXPReady(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void choose();
    void ok();

    core::AppContext& ctx_;
    sales::ResultModel* model_ = nullptr;
    std::optional<qint64> receipt_; // the receipt of the last double click
    double berat_ = 0;

    QLineEdit* Txt_ProductID = nullptr;
    QLineEdit* Txt_PO = nullptr;
    QLineEdit* Txt_Order = nullptr;
    QLineEdit* Txt_Kirim = nullptr;
    QLineEdit* Txt_Sisa = nullptr;
    QLineEdit* Txt_Ready = nullptr;
    QLineEdit* Txt_Kg = nullptr;
    QLineEdit* Txt_Lot = nullptr;
    QLineEdit* Txt_PerBox = nullptr;
    QLineEdit* Txt_StrOrderSeqID = nullptr;
    QPushButton* Cmd_OK = nullptr;
    QPushButton* Cmd_Cancel = nullptr;
    QTableView* DataGrid1 = nullptr;
};

} // namespace exporting
