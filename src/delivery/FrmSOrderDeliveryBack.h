#pragma once
// "Control D.O": the D.O whose signed copy has not come back, searches by
// number, PO and date, Enter on a row records the return, and the print of
// the returns of a period.
#include "core/AppContext.h"
#include "delivery/DeliveryReturns.h"
#include "platform/Form.h"

class QAbstractButton;
class QDateTimeEdit;
class QLineEdit;
class QTableView;

namespace sales {
class ResultModel;
}

namespace delivery {

class FrmSOrderDeliveryBack : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderDeliveryBack(core::AppContext& ctx);

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void list(const ReturnSearch& s);
    void okSearch();
    void recordReturnOfCurrent();
    void print();

    core::AppContext& ctx_;
    ReturnSearch shown_; // the list's condition, shown again after a return

    QLineEdit* TxtDeliveryNo = nullptr;
    QLineEdit* TxtCompany = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QAbstractButton* Command1 = nullptr;
    QAbstractButton* CmdOk = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
};

} // namespace delivery
