#pragma once
// "Form Invoice": the invoice of one D.O, new ("tambah") or an edit ("ed") of a
// stored invoice. Shows the D.O's lines with total, VAT and amount due, opens
// the line price editor, and saves through the invoice postings. A new
// invoice's D.O takes its prices at once; an edit holds the prices it gives
// until its save, which stores them with the invoice's figures (so the stored
// invoice always totals its lines, and an edit left unsaved changes nothing).
#include "core/AppContext.h"
#include "invoicing/InvoicePostings.h"
#include "platform/Form.h"

class QAbstractButton;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace sales {
class ResultModel;
}

namespace invoicing {

class FrmInvoice : public platform::Form {
    Q_OBJECT
public:
    explicit FrmInvoice(core::AppContext& ctx);

    // Set by the opener before the window is shown.
    QString Aksi;      // "tambah" or "ed"
    QString FakStatus; // "standart" or "sederhana"
    QString NSJ;       // the D.O of a new invoice
    QString NoFak;     // the invoice to edit
    QString reff;      // who authorised the edit
    QString CustID;    // the D.O's customer, for a new invoice

    // Recomputes total, VAT and amount due from the D.O's lines.
    void Total();
    bool saved() const { return SudahSimpan; }

signals:
    // An invoice has been stored (the form closes after it).
    void invoiceSaved();

protected:
    void onLoad() override;
    void onActivate() override;
    bool onUnload() override;

private:
    void lookUp(const QString& text);
    void lookUpUnchecked(const QString& text);
    void showLines(const QString& deliverableId);
    void clearDeliveryOrder();
    void currencyChanged();
    void rateChanged();
    void openPriceEditor();
    bool save(); // true when the invoice was stored
    void proposeNumber();
    void fillFromStoredInvoice();
    InvoiceHeader header() const;
    void tellAlreadyInvoiced(const ExistingInvoice& e);
    void tellOutcome(const SaveOutcome& o);
    void showAsStored();

    core::AppContext& ctx_;
    bool SudahSimpan = false;
    bool filled_ = false;            // the first activation filled the boxes
    bool keepDates_ = false;         // binding a stored invoice: its dates stay
    QString userId_;                 // the signed-in user, copied at load and activation
    QString NoFakBaru;               // the number shown for a new invoice
    std::vector<InvoiceLine> lines_; // the D.O's lines as stored when the form read them
    LinePrices prices_;              // an edit: the prices it gave those lines, saved with it
    bool linesBound_ = false;
    db::RowAsRead invoice_; // an edit: the invoice as the form read it

    QGroupBox* FraMaster = nullptr;
    QLineEdit* TxtFaktur = nullptr;
    QLineEdit* TxtNoFaktur = nullptr;
    QDateTimeEdit* TxtTglSrtJln = nullptr;
    QDateTimeEdit* TxtTglJthTmp = nullptr;
    QLineEdit* TxtNoSuratJln = nullptr;
    QLineEdit* TxtCustID = nullptr;
    QAbstractButton* Command1 = nullptr;
    QDateTimeEdit* TxtTglFaktur = nullptr;
    QLineEdit* TxtValuta = nullptr;
    QLabel* LblValuta = nullptr;
    QLineEdit* TxtKurs = nullptr;
    QLineEdit* TxtPajakBM = nullptr;
    QAbstractButton* CmdSimpan = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
    QAbstractButton* CmdEdit = nullptr;
    QLabel* LblTotal = nullptr;
    QLabel* LblVat = nullptr;
    QLabel* LblTotalDue = nullptr;
    QLabel* LblHarVal = nullptr;
    QLabel* LblHarVal2 = nullptr;
    QLabel* LblHarVal3 = nullptr;
};

} // namespace invoicing
