#pragma once
// The windows over the snapshot and stock rules: the checking tables, the
// inspection stock ready to deliver, and the daily and colour stock.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace reports {

// "Checking Order": rebuilds this run's dyeing-control or open-order snapshot
// (`Title` chooses) and prints it.
class FrmSOrderItem_02Trans : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderItem_02Trans(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    enum class Mode { None, DyeingControl, Orders };
    Mode mode() const;
    void check();
    void print(bool second);
    bool checked_ = false; // this opening has taken its snapshot
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command4 = nullptr;
};

// "Stock ready to Deliver": the open inspection stages that have produced; F4
// hands the current one over.
class FrmReady : public platform::Form {
    Q_OBJECT
public:
    explicit FrmReady(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void fill(int keepRow = 0);
    void handOverCurrent();
    core::AppContext& ctx_;
    QTableView* DataGrid1 = nullptr;
    QStandardItemModel* model_ = nullptr;
};

// "Color Control": the daily product report for a count ("Daily Stock"), or,
// under the caption "Stock Control & Color System", the open orders and work of
// a count and colour against its stock.
class FrmPCColorControl : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPCColorControl(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool stockControl() const;
    void view();
    void printForm();
    core::AppContext& ctx_;
    QLineEdit* TxtConID = nullptr;
    QLineEdit* TxtColorID = nullptr;
    QWidget* stockPanel_ = nullptr;
    QTableView* DataGrid1 = nullptr;
    QTableView* DataGrid2 = nullptr;
    QStandardItemModel* orders_ = nullptr;
    QStandardItemModel* works_ = nullptr;
    QPushButton* CmdView = nullptr;
    QPushButton* Cmd_Print = nullptr;
};

} // namespace reports
