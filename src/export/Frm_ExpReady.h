#pragma once
// "EXPORT READY DETAIL": the ready rows waiting for the next packing list;
// VIEW prints them, FINAL posts them as one packing list and prints it.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/ResultGrid.h"

class QLabel;
class QPushButton;
class QTableView;

namespace controls {
class XP_ProgressBar;
}

namespace exporting {

class Frm_ExpReady : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_ExpReady(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void load();
    void final();

    core::AppContext& ctx_;
    sales::ResultModel* model_ = nullptr;
    bool posting_ = false;
    QTableView* DataGrid1 = nullptr;
    QPushButton* Cmd_View = nullptr;
    QPushButton* Cmd_Final = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    controls::XP_ProgressBar* mdpBar1 = nullptr;
    controls::XP_ProgressBar* mdpBar2 = nullptr;
    controls::XP_ProgressBar* mdpBar3 = nullptr;
    controls::XP_ProgressBar* CoolPgBar1 = nullptr;
};

} // namespace exporting
