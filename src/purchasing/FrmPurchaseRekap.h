#pragma once
// The purchase recap: each item's ordered quantity over a range of order dates,
// stored in INVENT.Qty_Print and printed. The caption is the mode: it chooses
// the recap that prints.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QProgressBar;
class QPushButton;

namespace purchasing {

class FrmPurchaseRekap : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseRekap(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void print();

    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QPushButton* Command2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace purchasing
