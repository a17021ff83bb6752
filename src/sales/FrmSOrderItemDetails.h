#pragma once
// The order-line editor: adds a line to the order on screen or changes one of
// its lines. Public variables (properties set by the opener): StatusRecord
// (1 add, 2 change), StrOrderID, StrOrderSeqID, OrderType, EditProductFeature,
// PoNum.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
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

class FrmSOrderItemDetails : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderItemDetails(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void build();
    bool adding() const { return property("StatusRecord").toInt() != 2; }
    QString orderWindowText(const char* box) const;
    void productLookUp();
    void partLookUp();
    void ok();
    void cancel();

    core::AppContext& ctx_;
    bool filled_ = false;
    qint64 lineKey_ = 0; // OrderItemSeqID of the line being changed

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
