#pragma once
// "Shipping List Exp": the open export lines with the stock each can take,
// the packing list in preparation and the month's targets and actuals. F3
// moves a line's due date, F4 hides a row, F5 overrides its stock figure; a
// double click makes receipts ready for the line; "View detail" posts the
// packing list.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace delivery {
class CaptionedModel;
}

namespace exporting {

class FrmShippExp : public platform::Form {
    Q_OBJECT
public:
    explicit FrmShippExp(core::AppContext& ctx);
    // Rebuilds this run's list as of the list date; shows the list.
    void FillTMP();
    void FillGrid();
    QString packingListNumber() const;

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void findPo();
    void moveToPo(const QString& text, bool exact);
    void hideRow();
    void overrideStock();
    void moveDate();
    void openReady();
    void month();
    qint64 currentNo() const;

    core::AppContext& ctx_;
    delivery::CaptionedModel* model_ = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QLabel* LblPackPO = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CmdFinal = nullptr;
    QPushButton* Cmd_View = nullptr;
    QLineEdit* TxtPO = nullptr;
    QTableView* DataGrid1 = nullptr;
    QLineEdit* Txt_TotalCn = nullptr;
    QLineEdit* Txt_Kg = nullptr;
    QLineEdit* Txt_Mg[4] = {};
    QLineEdit* Txt_ReadyCones = nullptr;
    QLineEdit* Txt_ReadyKG = nullptr;
    QLineEdit* Txt_BlnCone = nullptr;
    QLineEdit* Txt_BlnKg = nullptr;
    QLabel* Lbl_Persen1 = nullptr;
    QLabel* LblPersen2 = nullptr;
    QFrame* Shape1 = nullptr;
    QFrame* Shape2 = nullptr;
};

} // namespace exporting
