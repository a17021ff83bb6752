#pragma once
// The delivery-order windows: a D.O for one customer PO from the main site's
// stock (FrmSOrderDelivery) or the second site's (FrmSOrderDelivery_smr), and
// the reprint of an earlier D.O by its number.
//
// The lines a user hides (F6) and the quantities typed (F5) belong to this
// window only; the posting takes exactly the lines the grid shows.
#include "core/AppContext.h"
#include "delivery/DeliveryPostings.h"
#include "lookup/Lookup.h"
#include "platform/Form.h"

#include <QHash>

class QAbstractButton;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace sales {
class ResultModel;
}

namespace delivery {

// What differs between the two sites' windows.
struct DeliveryWindowTexts {
    StockSite site = StockSite::Main;
    int pickerRequest = 2;
    QString caption;
    bool captionShowsCustomer = false;
    QStringList lineCaptions; // the 12 grid columns of an open line; "" hides one
    QStringList reprintCaptions;
    QString lockText;
    QString quantityPrompt, quantityTitle, quantityDefault;
    QString quantityTooHigh;
    QString quantityInReprint;
    QString printQuestion;
    QString printCaption; // CmdPrint
    bool printIsButtonEx = true;
    bool printEnabledAtOpening = true;
    bool keepsCustomerCodeBox = true; // Txt_KdCust (hidden)
    bool closesAfterReprint = true;
    QString stockLabel; // "Stock DOZIRIRE" or empty
    QString hideLegend;
};

class DeliveryOrderWindow : public platform::Form, public lookup::LookupAsker {
    Q_OBJECT
    Q_PROPERTY(bool BrowsePO MEMBER browsePO_)
public:
    DeliveryOrderWindow(core::AppContext& ctx, DeliveryWindowTexts texts);

    void lookupAnswer(const lookup::LookupAnswer& a) override;

    enum class Mode { New, Reprint };
    Mode mode() const { return mode_; }
    // What the grid lists now (new-D.O mode), with the quantities to deliver.
    const std::vector<OpenLine>& shownLines() const { return lines_; }
    double quantityToDeliver(const OpenLine& l) const { return edited_.value(l.seqId, l.open()); }

protected:
    void onLoad() override;
    bool onUnload() override;
    bool filterEvent(QObject* o, QEvent* e) override;

private:
    void newMode();
    void reprintMode();
    void loadPo(const QString& po);
    void showLines();
    void clearList();
    void gridKey(int key);
    void editQuantity();
    void hideLine();
    void lookUpNumber();
    void print();
    void makeDeliveryOrder();
    void showAsStored();
    void reprint();
    void setCustomer(const Customer* c);
    void setCustomerCode(const QString& code);
    bool checkCancelled(const QString& no, bool freeze);
    int currentRow() const;

    core::AppContext& ctx_;
    DeliveryWindowTexts t_;
    Mode mode_ = Mode::New;
    bool browsePO_ = false;
    QString lock_;
    QString proposed_;
    QString loadedPo_; // the PO the list belongs to; empty when none is loaded
    QString kdCust_;   // the customer code of the loaded PO or D.O
    std::vector<OpenLine> lines_;
    QSet<qint64> hidden_;
    QHash<qint64, double> edited_;
    bool showingReprint_ = false;

    QLineEdit* TxtNomor = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLineEdit* TxtDelivery = nullptr;
    QAbstractButton* Command1 = nullptr;
    QAbstractButton* Command2 = nullptr;
    QLabel* LblNama = nullptr;
    QLabel* LblKota = nullptr;
    QLabel* Label6 = nullptr;
    QTableView* DataGrid1 = nullptr;
    sales::ResultModel* model_ = nullptr;
    QLineEdit* Txt_KdCust = nullptr;
    QLineEdit* Text1 = nullptr;
    QAbstractButton* CmdPrint = nullptr;
};

// "Create Delivery Orders": the main site.
class FrmSOrderDelivery : public DeliveryOrderWindow {
    Q_OBJECT
public:
    explicit FrmSOrderDelivery(core::AppContext& ctx);
};

} // namespace delivery
