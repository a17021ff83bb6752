#pragma once
// "Create Qty BOX": the small-box and big-box counts of one D.O line, opened by
// a double-click in the D.O list with the line's No in NoDel.
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace delivery {

class CaptionedModel;

class FrmSOrdDelBox : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrdDelBox(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void showLine();
    void lineGone();
    void ok();
    core::AppContext& ctx_;
    bool shown_ = false;
    qint64 no_ = -1;     // the line shown; -1 when there is none
    db::RowAsRead line_; // the line as the boxes show it
    CaptionedModel* model_ = nullptr;
    QLineEdit* Txt_Deliverableid = nullptr;
    QLineEdit* Txt_ConId = nullptr;
    QLineEdit* Txt_Color = nullptr;
    QLineEdit* Txt_Quantity = nullptr;
    QLineEdit* Txt_BoxK = nullptr;
    QLineEdit* Txt_BoxB = nullptr;
    QTableView* DataGrid1 = nullptr;
    QPushButton* CmdPrint = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace delivery
