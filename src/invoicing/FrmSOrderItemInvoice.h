#pragma once
// "Form sales Order": the second order screen. Orders of the "SB/" series are
// entered here, header first (DETAIL), then lines through the line editor;
// any order of the shared tables can be looked up by number or customer PO.
#include "core/AppContext.h"
#include "db/RowAsRead.h"
#include "lookup/Lookup.h"
#include "platform/Form.h"

class QAbstractButton;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace sales {
class ResultModel;
struct OrderHeader;
struct StoredLine;
} // namespace sales

namespace invoicing {

class FrmSOrderItemInvoice : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
    Q_PROPERTY(bool BrowsePO MEMBER browsePO_)
public:
    explicit FrmSOrderItemInvoice(core::AppContext& ctx);

    void lookupAnswer(const lookup::LookupAnswer& a) override;

    // F9: the lines' form from the grid, the order's otherwise; from the detail
    // button only the lines of the PO.
    static report::ReportRequest f9Print(bool fromGrid, bool fromDetail, const QString& orderId,
                                         const QString& po);

    // The header of the order on screen as the screen read it: its line
    // editor's new lines go to that header only.
    const db::RowAsRead& headerRead() const { return header_; }
    // Another clerk's save found by a posting of this screen or its line editor
    // (the clerk has been told): the screen shows the order as it is stored now,
    // or, when it went, starts a new order under the next free number.
    void headerChangedMeanwhile(bool removed);

protected:
    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void opening();
    void kosong();
    void objNav(bool headerMode);
    void orderLookUp();
    void poLookUp();
    void showLines(db::Result r, bool bind);
    void readHeader(const QString& orderId);
    void showHeader(const sales::OrderHeader& h, const QString& po);
    void changedMeanwhile(const QString& what, bool removed);
    void total();
    void poInUseCheck();
    void detail();
    void openEditor(bool newLine);
    void removeLine();
    void cancelOrder();
    void featureList();
    void functionKey(QObject* from, int key);
    void setOrderNumberQuietly(const QString& no);
    qint64 currentSeqId() const;

    core::AppContext& ctx_;
    bool browsePO_ = false;
    bool quiet_ = false; // a number written by the save runs no look-up
    QString proposed_;   // the number drawn at the opening
    bool bound_ = false; // the grid shows one of the order queries
    bool headerMode_ = true;
    db::RowAsRead header_; // the header under the number in the box, as last read

    QLineEdit* TxtOrderID = nullptr;
    QLineEdit* TxtPO = nullptr;
    QLineEdit* TxtSupplier = nullptr;
    QLineEdit* TxtPbb = nullptr;
    QLineEdit* TxtDivisi = nullptr;
    QLineEdit* TxtCurrency = nullptr;
    QDateTimeEdit* TxtOrderDate = nullptr;
    QLabel* LblKet = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Lblharga = nullptr;
    QLabel* LblTotal = nullptr;
    QLabel* Lblcur = nullptr;
    QLabel* LCurrency = nullptr;
    QGroupBox* Frame1 = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
    QAbstractButton* CmdDetail = nullptr;
    QAbstractButton* CmdBrowseOrder = nullptr;
    QAbstractButton* CmdBrowseSupp = nullptr;
};

// "Order Item Details": one line of a second-screen order. It books no stock.
class FrmSOrderItemDetailsInv : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
    Q_PROPERTY(int StatusRecord MEMBER statusRecord_)
    Q_PROPERTY(QString StrOrderID MEMBER strOrderID_)
    Q_PROPERTY(QString StrOrderSeqID MEMBER strOrderSeqID_)
    Q_PROPERTY(bool EditProductFeature MEMBER editProductFeature_)
    Q_PROPERTY(int OrderType MEMBER orderType_)
    Q_PROPERTY(QString PoNum MEMBER poNum_)
public:
    explicit FrmSOrderItemDetailsInv(core::AppContext& ctx);
    void lookupAnswer(const lookup::LookupAnswer& a) override;
    qint64 featureKey() const { return featureKey_; }

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void productLookUp();
    void partLookUp();
    void feature();
    void ok();

    core::AppContext& ctx_;
    int statusRecord_ = 0;
    QString strOrderID_, strOrderSeqID_, poNum_;
    bool editProductFeature_ = false;
    int orderType_ = 1;
    qint64 seqId_ = 0;      // the line being edited
    qint64 featureKey_ = 0; // drawn once for a new line; the stored one for an edit
    bool found_ = false;
    db::RowAsRead line_; // the line being edited, as the editor showed it

    void showLine(const sales::StoredLine& l);

    QLineEdit *TxtQuantity = nullptr, *TxtUnitPrice = nullptr, *TxtProductID = nullptr,
              *TxtProductName = nullptr, *TxtProdBahan = nullptr, *TxtPanjang = nullptr, *TxtColor = nullptr,
              *TxtSat = nullptr, *txtCount = nullptr, *TxtNote = nullptr, *TxtShippIns = nullptr,
              *TxtItemDesc = nullptr, *TxtComment = nullptr, *TXtPartID = nullptr, *TxtPartDesc = nullptr,
              *TxtStock = nullptr, *TxtQuanInOrder = nullptr, *TxtReady = nullptr;
    QDateTimeEdit* TxtExtDelDate = nullptr;
    QAbstractButton* CmdOK = nullptr;
};

} // namespace invoicing
