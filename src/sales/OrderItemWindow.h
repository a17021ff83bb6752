#pragma once
// What the domestic and the export order windows share: the order header above,
// the order's lines below, and the keys and buttons that act on them. Each
// window names its order book and controls and adds the steps it does its own way.
// Public variables (properties set by openers): Purchase, BrowsePO.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/OrderPostings.h"
#include "sales/OrderQueries.h"

#include <optional>

class QCheckBox;
class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sales {

class ResultModel;

class OrderItemWindow : public platform::Form {
    Q_OBJECT
public:
    // The grid's current line key, if there is a current line.
    std::optional<qint64> currentLineKey() const;
    // The header of the order on screen as the window read it (headerAsShown):
    // its line editor's new lines go to that header only.
    const db::RowAsRead& headerRead() const { return header_; }
    // Another clerk's save found by a posting of this window or its line editor
    // (the clerk has been told): the window shows the order as it is stored now,
    // or, when it went, starts a new order under the next free number.
    void headerChangedMeanwhile(bool removed);

protected:
    struct Setup {
        const OrderBook* book = nullptr;
        const char* poLabelName = nullptr;       // the PO caption's object name
        const char* customerLabelName = nullptr; // the customer caption's object name
        QString divisiCaption;
        int poPickRequest = 0;  // FormRequest of the PO picker
        int customerLookUp = 0; // the customer look-up's request code
        QString detailsWindow;  // the line editor's name
        QString nothingToCancel;
        // Look-ups leave the customer box (when the order names none) and the date box as they are.
        bool keepsCustomerAndDate = false;
        // The customer button stays disabled from the load until the first OK: the opener's customer stands.
        bool customerPickAfterFirstOk = false;
        bool adminCancelsOnly = false;
        bool divisiIsLineComment = false; // a new line takes the Attn / Divisi text as its comment
    };
    enum class PrintFrom { Grid, OrderBox, DetailButton };

    OrderItemWindow(core::AppContext& ctx, Setup setup);

    void onLoad() override;
    void onActivate() override;
    bool filterEvent(QObject* o, QEvent* e) override;

    // The window's own steps.
    virtual void addOwnHeaderBoxes(QGridLayout*) {}
    virtual QString proposedNumber() = 0;
    // Whether the line may be changed (removal false) or removed; says why not. May throw db::Error.
    virtual bool lineMayChange(qint64, bool) { return true; }
    // A removal refused by the posting.
    virtual void removalRefused(qint64 key) = 0;
    // F9.
    virtual void print(PrintFrom from) = 0;

    core::AppContext& ctx_;

    QLineEdit* TxtOrderID = nullptr;
    QLineEdit* TxtPO = nullptr;
    QLineEdit* TxtSupplier = nullptr;
    QLineEdit* TxtDivisi = nullptr;
    QLineEdit* TxtPbb = nullptr;
    QLineEdit* TxtCurrency = nullptr; // the export window's, hidden

private:
    void build();
    // The grid opens as wide as the lines of an order will need it.
    void reserveLineColumns();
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
    // po: the PO of the order's first line, which is what the lines are found by.
    void showHeader(const OrderHeader& h, const QString& po);
    void readHeader(const QString& orderId);
    // Tells the clerk that another user changed or removed the record meanwhile.
    void changedMeanwhile(const QString& what, bool removed);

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
    // Tells the user what a removal or a cancel gave back of stock made ready for packing.
    void readyGivenBack(double cones);
    void featureList();
    bool functionKey(int key); // F2 to F5

    const Setup setup_;
    const OrderTables& tables_;
    ResultModel* model_ = nullptr; // the data control: the rows of the last look-up
    std::optional<std::pair<LineLookup, QString>> source_;
    bool bound_ = false;
    int lineType_ = 1;
    QString proposal_;     // the number computed at load, until it is saved
    db::RowAsRead header_; // the header under the number in the box, as last read

    QPushButton* CmdBrowseOrder = nullptr;
    QPushButton* CmdBrowsePO = nullptr;
    QLabel* customerLabel_ = nullptr;
    QPushButton* CmdBrowseSupp = nullptr;
    QLabel* LblKet = nullptr;
    QDateTimeEdit* TxtOrderDate = nullptr;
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

} // namespace sales
