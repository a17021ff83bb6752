#pragma once
// "Inventory Status": the current status of one inventory item, with its date.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;

namespace inventory {

class FrmInvStatus : public platform::Form {
    Q_OBJECT
public:
    explicit FrmInvStatus(core::AppContext& ctx);

    static inline const QString kNoStatus = QStringLiteral("Cannot Proses Cause Status Empty");
    static inline const QString kNoItem = QStringLiteral("Cannot Proses Cause Inventory Item Empty");

protected:
    void onLoad() override;

private:
    void cmdOK();
    core::AppContext& ctx_;
    QLineEdit* TxtInvID = nullptr;
    QComboBox* CboStatus = nullptr;
    QDateTimeEdit* DTPicker1 = nullptr;
};

} // namespace inventory
