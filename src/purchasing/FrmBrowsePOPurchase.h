#pragma once
// The purchase-order browser: recent orders, searches by PO number, supplier
// and date, and the hand-over of the chosen PO by the user's rights level
// (11: the purchase order window, 12: the material receipt window).
#include "controls/PickGrid.h"
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace controls {
class ButtonEx;
}

namespace purchasing {

class PurchaseGridModel;

class FrmBrowsePOPurchase : public platform::Form {
    Q_OBJECT
public:
    explicit FrmBrowsePOPurchase(core::AppContext& ctx);
    const QString& chosenPo() const { return chosen_; }

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void show(const std::function<db::Result()>& list);
    void pickRow(int row);
    void handOver();

    core::AppContext& ctx_;
    PurchaseGridModel* model_ = nullptr;
    QString chosen_;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QPushButton* Command1 = nullptr;
    controls::PickGrid* DataGrid1 = nullptr;
    controls::ButtonEx* CmdOK = nullptr;
};

} // namespace purchasing
