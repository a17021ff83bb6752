#pragma once
// The purchase order window: the order header above, its lines below.
// Public surface: the order box TxtOrderID (the browser writes an order number
// into it) and the supplier box TxtSupplier (the supplier look-up writes into it).
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace purchasing {

class PurchaseGridModel;

class FrmPurchaseOrder : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseOrder(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void build();
    void loading();
    void kosong();
    void objNav(bool header);
    void comboDiv();
    void showOrder();
    void listLines();
    void supplierName();
    void currencyLabels();
    void divisionPicked();
    void detail();
    bool headerSaved();
    void newLine();
    void editLine();
    void removeLine();
    void printOrder();
    bool functionKey(int key);
    bool gridHasLines() const;
    QVariant lineKey(int row) const; // the grid line's own key (hidden)

    core::AppContext& ctx_;
    PurchaseGridModel* model_ = nullptr;
    QString proposal_;           // the number made at load, until it is saved
    QString pbbProposal_;        // the request number made at the last division pick, until saved
    db::RowAsRead headerAsRead_; // the stored header as the boxes show it

    QLineEdit* TxtOrderID = nullptr;
    QPushButton* CmdBrowseOrder = nullptr;
    QLineEdit* TxtSupplier = nullptr;
    QPushButton* CmdBrowseSupp = nullptr;
    QLabel* LblKet = nullptr;
    QLineEdit* TxtCurrency = nullptr;
    QLabel* LCurrency = nullptr;
    QDateTimeEdit* TxtOrderDate = nullptr;
    QDateTimeEdit* ShippDate = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* TxtPbb = nullptr;
    QLineEdit* TxtPay = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* CmdDetail = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdDelete = nullptr;
    QTableView* DataGrid1 = nullptr;
    QLabel* Lblharga = nullptr;
    QLabel* LblTotal = nullptr;
};

} // namespace purchasing
