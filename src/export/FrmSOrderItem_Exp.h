#pragma once
// The export order window: the export order header above, its lines below.
// Public variables (properties set by openers): Purchase, BrowsePO.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/OrderQueries.h"
#include "sales/ResultGrid.h"

#include <optional>

class QCheckBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace exporting {

using sales::LineLookup;
using sales::OrderHeader;
using sales::ResultModel;

class FrmSOrderItem_Exp : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderItem_Exp(core::AppContext& ctx);

    // The grid's current line key, if there is a current line.
    std::optional<qint64> currentLineKey() const;

protected:
    void onLoad() override;
    void onActivate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void loading();
    void kosong();
    void objNav(bool header);
    void total();
    void recount();
    void resetTotal();
    void lookUp(LineLookup how, const QString& key);
    void bindGrid();
    void unbindGrid();
    int firstLineType() const;
    void clearHeaderAndDate();
    void showHeader(const OrderHeader& h);

    void showOrderByNumber();
    // The PO look-ups: the first order carrying the PO with its header; false when no line has the PO.
    bool showOrderOfPo(LineLookup how);
    void pickedPoLookUp();
    void poLookUpOnEnter();
    void poCheck();
    void companyName();
    void detail();
    void newLine();
    void editLine();
    void removeLine();
    void cancelOrder();
    void featureList();
    void printOrder(const QString& formula);
    bool functionKey(int key); // F2 to F5

    core::AppContext& ctx_;
    ResultModel* model_ = nullptr; // the data control: the rows of the last look-up
    std::optional<std::pair<LineLookup, QString>> source_;
    bool bound_ = false;
    int lineType_ = 1;
    QString proposal_; // the number computed at load, until it is saved

    QLineEdit* TxtOrderID = nullptr;
    QPushButton* CmdBrowseOrder = nullptr;
    QLineEdit* TxtPO = nullptr;
    QPushButton* CmdBrowsePO = nullptr;
    QLineEdit* TxtSupplier = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* CmdBrowseSupp = nullptr;
    QLabel* LblKet = nullptr;
    QDateTimeEdit* TxtOrderDate = nullptr;
    QLineEdit* TxtDivisi = nullptr;
    QLineEdit* TxtPbb = nullptr;
    QLineEdit* TxtCurrency = nullptr;
    QCheckBox* ChkRetur = nullptr;
    QPushButton* CmdDetail = nullptr;
    QPushButton* Command1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QPushButton* CmdAdd = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdRemove = nullptr;
    QTableView* DataGrid1 = nullptr;
    QLabel* Lblharga = nullptr;
    QLabel* LblTotal = nullptr;
    QLineEdit* Text1 = nullptr;
};

} // namespace exporting
