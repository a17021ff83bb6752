#pragma once
// "Master Kode Color": a customer's colour-code prefix.
#include "core/AppContext.h"
#include "platform/Form.h"

class QLabel;
class QLineEdit;

namespace lab {

class Frm_MasterCodeCol : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_MasterCodeCol(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void simpan();
    core::AppContext& ctx_;
    QLineEdit* TxtKdCust = nullptr;
    QLineEdit* TxtCust = nullptr;
    QLineEdit* TxtKodeCol = nullptr;
    QLineEdit* TxtMidCol = nullptr;
    QLineEdit* TxtCol = nullptr;
    QLabel* Label6 = nullptr;
};

} // namespace lab
