#pragma once
// "Variance": a stock variance of one purchased item, recorded with its reason
// and lowering the item's stock.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QTextEdit;

namespace purchasing {

class FrmPurchaseItemUpdate : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseItemUpdate(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void reasonPicked();
    void ok();
    core::AppContext& ctx_;
    QLineEdit *TxtInvID = nullptr, *TxtNamaBrg = nullptr, *TxtJumlah = nullptr, *TxtQuantity = nullptr;
    QDateTimeEdit* TxtPhyInvDate = nullptr;
    QComboBox *CboReason = nullptr, *CboDivisi = nullptr;
    QTextEdit* TxtComment = nullptr;
};

} // namespace purchasing
