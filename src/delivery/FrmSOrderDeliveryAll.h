#pragma once
// "Order Delivery All": the lines of the D.O already made, by number, customer
// code or date; the D.O list reports, box counts of a line, the packing list.
#include "core/AppContext.h"
#include "platform/Form.h"

#include <functional>

class QDateTimeEdit;
class QLineEdit;
class QTableView;

namespace controls {
class ButtonEx;
}

namespace delivery {

class CaptionedModel;

class FrmSOrderDeliveryAll : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderDeliveryAll(core::AppContext& ctx);

protected:
    void onLoad() override;
    bool onUnload() override;

private:
    void list(const std::function<db::Result()>& query, const QStringList& hidden);
    void showOneDelivery();
    void view();
    void packingList();
    void openBoxes();
    core::AppContext& ctx_;
    CaptionedModel* model_ = nullptr;
    QLineEdit* TxtDeliveryNo = nullptr;
    QLineEdit* TxtCompany = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    controls::ButtonEx* Command1 = nullptr;
    controls::ButtonEx* CmdOk = nullptr;
    controls::ButtonEx* Cmd_PackingList = nullptr;
    QTableView* DataGrid1 = nullptr;
};

} // namespace delivery
