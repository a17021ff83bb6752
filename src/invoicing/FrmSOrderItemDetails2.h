#pragma once
// "Order Item Detail": the unit price of one D.O line of an invoice. Only the
// price can be changed; product and delivered quantity are shown. OK writes the
// price into the line, except in an invoice's own edit: there the price goes
// back to the invoice form, whose save stores it with the invoice's figures.
#include "core/AppContext.h"
#include "db/Money.h"
#include "db/RowAsRead.h"
#include "platform/Form.h"

#include <optional>

class QAbstractButton;
class QLineEdit;

namespace invoicing {

class FrmSOrderItemDetails2 : public platform::Form {
    Q_OBJECT
    // Openers may hand them over by name too (presetVariable).
    Q_PROPERTY(qint64 LineNo MEMBER LineNo)
    Q_PROPERTY(QString DeliverID MEMBER DeliverID)
    Q_PROPERTY(QString ProductID MEMBER ProductID)
    Q_PROPERTY(QString Reff MEMBER Reff)
    Q_PROPERTY(QString Invoice MEMBER Invoice)
public:
    explicit FrmSOrderItemDetails2(core::AppContext& ctx);

    // Set by the opener: the line (its own key), and for the record its D.O and product.
    qint64 LineNo = 0;
    QString DeliverID;
    QString ProductID;
    QString Reff; // who authorised the invoice edit, stamped on the line
    // The invoice whose own edit opened the editor (empty otherwise), and the
    // price that edit already gave the line, shown in place of the stored one.
    QString Invoice;
    std::optional<db::Money> Held;
    bool saved() const { return saved_; }

signals:
    // The invoice's edit: the price OK took for the line.
    void priceTaken(qint64 lineNo, const db::Money& price);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void fillText();
    void productLookUp(const QString& id);
    void ok();

    core::AppContext& ctx_;
    bool saved_ = false;
    db::RowAsRead line_; // the line as the boxes show it
    QLineEdit* TxtUnitPrice = nullptr;
    QLineEdit* TxtQuantity = nullptr;
    QLineEdit* TxtProductID = nullptr;
    QLineEdit* TxtProductName = nullptr;
    QLineEdit* TxtProdBahan = nullptr;
    QLineEdit* txtCount = nullptr;
    QLineEdit* TxtPanjang = nullptr;
    QLineEdit* TxtSat = nullptr;
    QLineEdit* TxtColor = nullptr;
    QLineEdit* TxtNote = nullptr;
    QLineEdit* TXtPartID = nullptr;
    QLineEdit* TxtPartDesc = nullptr;
    QAbstractButton* CmdOK = nullptr;
    QAbstractButton* CmdCancel = nullptr;
    QAbstractButton* CmdProdBrowse = nullptr;
    QAbstractButton* CmdFeature = nullptr;
    QAbstractButton* CmdPartBrowse = nullptr;
};

} // namespace invoicing
