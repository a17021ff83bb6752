#pragma once
// What the domestic and the export order-line editors share: adds a line to the
// order on screen or changes one of its lines. Public variables (properties set
// by the opener): StatusRecord (1 add, 2 change), StrOrderID, StrOrderSeqID,
// OrderType, EditProductFeature, PoNum.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/OrderPostings.h"

class QDateTimeEdit;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace sales {

// Lines go only to an order whose header is saved (DETAIL).
inline QString orderNotSavedMessage(const QString& orderId) {
    return QStringLiteral(
               "Order %1 has not been saved yet.\nPress DETAIL to save the order, then add its lines.")
        .arg(orderId);
}

class OrderLineEditor : public platform::Form {
    Q_OBJECT
protected:
    struct Setup {
        const OrderBook* book = nullptr;
        QString title;
        QString orderWindow; // the order window the editor reads its PO and customer from
        QString productCaption;
        QString duplicateCaption;
        QString fillMessage;
        QString refusedQuantity; // the posting refused the quantity
        QString changedMeanwhile;
        bool protectsOnCancel = false; // CANCEL on an existing line marks it protected
    };

    OrderLineEditor(core::AppContext& ctx, Setup setup);

    void onLoad() override;
    void onActivate() override;

    // The editor's own boxes and what they show.
    virtual void addArtikelBoxes(QWidget*, QGridLayout*) {}
    virtual void addQuantityBoxes(QGridLayout*) {}
    virtual void showStoredLine(qint64) {}
    virtual void showProduct(const db::Result&) {}

    // A box that shows a value and takes no input.
    static QLineEdit* shown(QWidget* parent, const char* name);

    core::AppContext& ctx_;

private:
    void build();
    bool adding() const { return property("StatusRecord").toInt() != 2; }
    QString orderWindowText(const char* box) const;
    // The stored line in the boxes (date: a changed line keeps its delivery date).
    void showLine(const StoredLine& line);
    void productLookUp();
    void partLookUp();
    void ok();
    void cancel();

    const Setup setup_;
    bool filled_ = false;
    qint64 lineKey_ = 0; // OrderItemSeqID of the line being changed
    db::RowAsRead line_; // that line as the editor showed it

    QLineEdit* TxtProductID = nullptr;
    QPushButton* CmdProdBrowse = nullptr;
    QLineEdit* TxtProductName = nullptr;
    QLineEdit* TxtProdBahan = nullptr;
    QLineEdit* TxtPanjang = nullptr;
    QLineEdit* TxtColor = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QDateTimeEdit* TxtExtDelDate = nullptr;
    QLineEdit* TxtStock = nullptr;
    QLineEdit* TxtQuanInOrder = nullptr;
    QLineEdit* TxtReady = nullptr;
    QGroupBox* FrmPart = nullptr;
    QLineEdit* TXtPartID = nullptr;
    QLineEdit* TxtPartDesc = nullptr;
    QLineEdit* TxtShippIns = nullptr;
    QLineEdit* TxtItemDesc = nullptr;
    QLineEdit* TxtComment = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancel = nullptr;
};

} // namespace sales
