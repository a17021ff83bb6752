#pragma once
// The MySQL transfer: four commands, each replacing one MySQL table's rows by
// the current ones of the main database after a question.
#include "core/AppContext.h"
#include "exchange/MySqlTransfer.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLabel;
class QProgressBar;
class QPushButton;

namespace exchange {

class FrmTrans_MySQL : public platform::Form {
    Q_OBJECT
public:
    explicit FrmTrans_MySQL(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void transfer(MySqlCopy copy);
    db::Database* target();

    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QPushButton* Command[4] = {};
    QProgressBar* ProgressBar[4] = {};
    QLabel* Label[4] = {};
};

} // namespace exchange
