#pragma once
// The D.O beside its invoice and its sales order, and the outcome recorded
// once per D.O: "Compare Sj & Invoice" (also in the "Check Invoice ..." mode,
// which goes by invoice number) and the administrator's variant, which also
// checks dates and customer codes and records a reason.
#include "core/AppContext.h"
#include "db/Money.h"
#include "platform/Form.h"

#include <QDateTime>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QTimer;

namespace sales {
class ResultModel;
}

namespace invoicing {

class CompareWindow : public platform::Form {
    Q_OBJECT
public:
    CompareWindow(core::AppContext& ctx, bool admin);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    bool checkMode() const;
    QString shown(const QDateTime& d) const;
    void go();
    void deliveryOrderLookUp();
    void invoiceLookUp();
    void linesLookUp();
    void information();
    void invoiceNumberLookUp();
    void save();
    void bersih();

    core::AppContext& ctx_;
    const bool admin_;
    QString lastGo_; // the D.O number the boxes show
    QDateTime doDate_, invDate_;
    std::optional<db::Money> dpp_;
    QString orderCust_;

    QLineEdit *Txt_Deliver = nullptr, *Txt_Cust = nullptr, *Txt_DoDate = nullptr, *Txt_PO = nullptr,
              *Txt_InvNum = nullptr, *Txt_InvDate = nullptr, *Txt_Dpp = nullptr;
    QLineEdit *Txt_KdCustSJ = nullptr, *Txt_KdCustInv = nullptr, *Txt_QtyID = nullptr;
    QLineEdit *Txt_Faktur = nullptr, *Txt_TglSrtJln = nullptr, *Txt_TglJthTmp = nullptr,
              *Txt_Valuta = nullptr, *Txt_Pbm = nullptr, *Txt_Kurs = nullptr, *Txt_CustID = nullptr;
    QPlainTextEdit* Txt_Reason = nullptr;
    QComboBox* Combo1 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
    QTimer* Timer1 = nullptr;
};

class Frm_Compare_SJ_Inv : public CompareWindow {
    Q_OBJECT
public:
    explicit Frm_Compare_SJ_Inv(core::AppContext& ctx) : CompareWindow(ctx, false) {}
};

class Frm_Cmpr_SJ_InvForAdmin : public CompareWindow {
    Q_OBJECT
public:
    explicit Frm_Cmpr_SJ_InvForAdmin(core::AppContext& ctx) : CompareWindow(ctx, true) {}
};

} // namespace invoicing
