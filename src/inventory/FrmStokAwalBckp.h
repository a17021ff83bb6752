#pragma once
// "Transfer Dbase SProduct": step 2 of the beginning-stock backup, one record
// per thread product into the working table.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace inventory {

class FrmStokAwalBckp : public platform::Form {
    Q_OBJECT
public:
    explicit FrmStokAwalBckp(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void start();
    core::AppContext& ctx_;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
};

} // namespace inventory
