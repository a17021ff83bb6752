#pragma once
// "Inventory": finds an inventory item by its id and hands it to the reject recorder.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLineEdit;

namespace inventory {

class FrmUpdateInv : public platform::Form {
    Q_OBJECT
public:
    explicit FrmUpdateInv(core::AppContext& ctx);
    bool ButtonStatus = false; // True after ADD, False after REDUCE

    static inline const QString kNotFound = QStringLiteral("ID Not Found....!");

protected:
    void onLoad() override;

private:
    void lookUp(const QString& id);
    void ClearText();
    void handOver(bool add);
    // The id of the item whose details the window shows; empty when it shows none.
    QString shownItem_;
    core::AppContext& ctx_;
    QLineEdit *TxtInvItemID = nullptr, *TxtDesc = nullptr, *TxtSerialNum = nullptr, *TxtQuaOnHand = nullptr,
              *TxtFacility = nullptr, *TxtContID = nullptr, *TxtReorQuan = nullptr, *TxtSavetyStock = nullptr;
};

} // namespace inventory
