#pragma once
// "Form Purchase Order" (goods receipt) and its line dialog "Receive Purchase
// Detail": quantities of a purchase order's lines received under one receipt
// number, printed as the receipt document.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "purchasing/GoodsReceipts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace purchasing {

class PurchaseGridModel;

class FrmPurchaseMasuk : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseMasuk(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* watched, QEvent* e) override;

private:
    void startOver();
    void KodeOrderID();
    void KodeNomor();
    void kosong();
    void lookUp();
    void showLines(GoodsLineList list);
    void requery();
    void clearHeader();
    void addLine();
    void receiveLine();
    void deleteLine();
    void showFeatures();
    void print();
    bool hasLines() const;
    QVariant lineKey(int row) const; // the grid line's own key (hidden)

    core::AppContext& ctx_;
    QLineEdit* TxtOrderID = nullptr;
    QLineEdit* TxtPenerima = nullptr;
    QLabel* LblNomor = nullptr;
    QLabel *LblKet = nullptr, *LCurrency = nullptr, *LblPay = nullptr, *LblDivisi = nullptr,
           *LblPbb = nullptr, *LblOrderDate = nullptr, *LblShippDate = nullptr, *Lblharga = nullptr,
           *LblTotal = nullptr;
    QCheckBox* Check1 = nullptr;
    QTableView* DataGrid1 = nullptr;
    PurchaseGridModel* lines_ = nullptr;
    GoodsLineList list_ = GoodsLineList::AfterChange; // the list the grid shows
    bool kept_ = false; // the receipt number is the receipt's own (a line was saved under it)
};

class FrmPurchaseMasukDetail : public platform::Form {
    Q_OBJECT
public:
    explicit FrmPurchaseMasukDetail(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void ok();
    core::AppContext& ctx_;
    QLineEdit *TxtKdBrg = nullptr, *TxtNmBarang = nullptr, *TxtUnitPrice = nullptr, *TxtQuantity = nullptr,
              *TxtDisc = nullptr, *TxtJml = nullptr, *TxtNoSJ = nullptr, *TxtKet = nullptr,
              *TxtWarna = nullptr, *TxtUkuran = nullptr;
    QLabel *LblCurr = nullptr, *LblSatuan = nullptr;
    QRadioButton *Opt_ppn = nullptr, *Opt_Nonppn = nullptr;
    QVariant price_;
};

} // namespace purchasing
