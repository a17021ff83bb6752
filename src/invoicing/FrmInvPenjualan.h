#pragma once
// "Form Invoice", the invoice register: the newest invoices, one current; Add
// makes the invoice of a D.O, Edit opens the current one within the allowance
// a supervisor grants, Delete, Find, and the prints and reports of invoices.
#include "core/AppContext.h"
#include "invoicing/InvoicePrints.h"
#include "platform/Form.h"

#include <optional>

class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTableView;

namespace sales {
class ResultModel;
}

namespace invoicing {

class FrmInvoice;

class FrmInvPenjualan : public platform::Form {
    Q_OBJECT
public:
    explicit FrmInvPenjualan(core::AppContext& ctx);

    // Reads the default list again; the first row becomes current.
    void reload();

protected:
    void onLoad() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void setList(db::Result r);
    void showInvoice(FrmInvoice* f);
    void moveTo(int row);
    void showCurrent();
    void FakturTpl();
    void add();
    void edit();
    void openEdit();
    void del();
    void showAsStored(const QString& noFaktur);
    void find();
    void print(InvoicePrint what);
    void openReport(const QString& proses);
    CurrentInvoice current() const;
    bool hasCurrent() const;

    core::AppContext& ctx_;
    int row_ = -1;
    std::optional<QString> findFrom_; // the answer of the Find whose list is shown

    QGroupBox* Framaster = nullptr;
    QLabel* LblFak = nullptr;
    QLabel* LblPjk = nullptr;
    QLineEdit* TxtCustID = nullptr;
    QLineEdit* TxtCustName = nullptr;
    QLineEdit* TxtValuta = nullptr;
    QLineEdit* TxtNoFaktur = nullptr;
    QLineEdit* TxtSJ = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Lbl_Reff = nullptr;
    QLineEdit* Txt_For = nullptr;
    QLineEdit* Txt_To = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
    QList<QAbstractButton*> needRow_; // commands that need a current invoice
    QAbstractButton* cmdFind = nullptr;
};

} // namespace invoicing
