#pragma once
// "Form Invoice CEK": a stored invoice shown with its D.O's lines and figures;
// a double-click on a line opens the line price editor. Nothing else can be
// typed here but the rate of a USD invoice.
#include "core/AppContext.h"
#include "db/Money.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTableView;

namespace sales {
class ResultModel;
}

namespace invoicing {

// The older window's counter: seven digits after the highest number of the
// whole table (in text order); empty from 9999999 on, or when that number is
// of the ten-digit series.
QString checkFormNumber(const QString& highest);

class FrmInvoiceCek : public platform::Form {
    Q_OBJECT
    Q_PROPERTY(QString Aksi MEMBER aksi_)
    Q_PROPERTY(QString NoFak MEMBER noFak_)
public:
    explicit FrmInvoiceCek(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void readLines();
    void total();
    void currency();
    void openPriceEditor();

    core::AppContext& ctx_;
    QString aksi_, noFak_;
    QLineEdit *TxtFaktur = nullptr, *TxtNoFaktur = nullptr, *TxtNoSuratJln = nullptr, *TxtCustID = nullptr,
              *TxtValuta = nullptr, *TxtKurs = nullptr, *TxtPajakBM = nullptr;
    QDateTimeEdit *TxtTglSrtJln = nullptr, *TxtTglJthTmp = nullptr, *TxtTglFaktur = nullptr;
    QLabel *LblValuta = nullptr, *LblTotal = nullptr, *LblVat = nullptr, *LblTotalDue = nullptr,
           *LblHarVal = nullptr, *LblHarVal2 = nullptr, *LblHarVal3 = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
};

// "Compare Invoice - D.O": moves the planned start of the listed work efforts
// (those planned on the chosen days) to today, each at its own time of day.
class CompareDataBase : public platform::Form {
    Q_OBJECT
public:
    explicit CompareDataBase(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void list();
    void proses();

    core::AppContext& ctx_;
    QDateTimeEdit *DTPicker1 = nullptr, *DTPicker2 = nullptr;
    QTableView* grid_ = nullptr;
    sales::ResultModel* model_ = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace invoicing
