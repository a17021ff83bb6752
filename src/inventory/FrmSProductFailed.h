#pragma once
// "Product Failed": the rejects of a period, of one division or all, in a grid,
// printed as a list and as a recap.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QStandardItemModel;
class QTableView;

namespace inventory {

class FrmSProductFailed : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSProductFailed(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void cmdOK();
    void cmdPrint();
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QComboBox* CBOdiv = nullptr;
    QTableView* DataGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
};

} // namespace inventory
