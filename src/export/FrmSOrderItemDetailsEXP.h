#pragma once
// The export order-line editor: adds a line to the export order on screen or
// changes one of its lines. Public variables (properties set by the opener): StatusRecord
// (1 add, 2 change), StrOrderID, StrOrderSeqID, OrderType, EditProductFeature,
// PoNum.
#include "core/AppContext.h"
#include "platform/Form.h"
#include "sales/FrmSOrderItemDetails.h"

class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace exporting {

class FrmSOrderItemDetailsEXP : public platform::Form {
    Q_OBJECT
public:
    explicit FrmSOrderItemDetailsEXP(core::AppContext& ctx);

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

    core::AppContext& ctx_;
    bool filled_ = false;
    qint64 lineKey_ = 0; // OrderItemSeqID of the line being changed

    QLineEdit* TxtProductID = nullptr;
    QPushButton* CmdProdBrowse = nullptr;
    QLineEdit* TxtProductName = nullptr;
    QLineEdit* TxtProdBahan = nullptr;
    QLineEdit* TxtPanjang = nullptr;
    QLineEdit* TxtColor = nullptr;
    QLineEdit* TxtSat = nullptr;
    QLineEdit* txtCount = nullptr;
    QLineEdit* TxtUnitPrice = nullptr;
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

} // namespace exporting
