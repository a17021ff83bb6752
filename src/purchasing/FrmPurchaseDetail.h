#pragma once
// The purchase line editor: the item list on the left, the line's detail on
// the right. Public variables (set by the opener before it shows the editor):
// StrOrderID, StrTabel, StrField, StatusRecord (1 new line, 2 change), StrKodeBrg,
// and for a change LineID, the key of the line changed.
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace purchasing {

class FrmPurchaseDetail : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseDetail(core::AppContext& ctx);

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void build();
    void objekNav(bool list);
    bool showLine(); // false when the line is no longer there
    void fillList(int filter, const QString& text);
    void showItem(const QString& code);
    void entry();
    void ok();

    core::AppContext& ctx_;
    QString strOrderID_, strTabel_, strField_, strKodeBrg_;
    QVariant lineId_;
    db::RowAsRead lineAsRead_; // the line being edited, as the boxes show it
    int statusRecord_ = 1;

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QListWidget* List1 = nullptr;
    QPushButton* CmdEntry = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* TxtKdBrg = nullptr;
    QLineEdit* TxtNmBarang = nullptr;
    QLineEdit* TxtUnitPrice = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QLabel* LblSatuan = nullptr;
    QLineEdit* TxtDisc = nullptr;
    QRadioButton* Opt_ppn = nullptr;
    QRadioButton* Opt_Nonppn = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace purchasing
