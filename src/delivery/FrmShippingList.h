#pragma once
// "Shipping List": the free stock of each product spread over its open domestic
// order lines by due date; F4 hides a line, F5 overrides its figure, Enter in
// "Find PO" finds a PO in the list, PRINT prints it.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace delivery {

class CaptionedModel;

class FrmShippingList : public platform::Form {
    Q_OBJECT
public:
    explicit FrmShippingList(core::AppContext& ctx);

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void fillTmp();
    // False when nothing is listed (the user has been told).
    bool fillGrid();
    void hideLine();
    void overrideLine();
    void findPo();
    void moveToPo(const QString& text, bool exact);
    qint64 currentNo() const; // -1 without a current row
    core::AppContext& ctx_;
    CaptionedModel* model_ = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;
    QTableView* DataGrid1 = nullptr;
    QLineEdit* TxtPO = nullptr;
    QLabel* Label3 = nullptr;
};

} // namespace delivery
