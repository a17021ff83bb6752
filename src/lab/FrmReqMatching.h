#pragma once
// "REQUEST OF COLOR MATCHING": sales asks the laboratory to match a colour.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QLineEdit;

namespace lab {

class FrmReqMatching : public platform::Form {
    Q_OBJECT
public:
    explicit FrmReqMatching(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void propose();
    void save();
    void bersih();
    core::AppContext& ctx_;
    QLineEdit* TxtRqNo = nullptr;
    QLineEdit* TxtCustID = nullptr;
    QLineEdit* TxtCustName = nullptr;
    QLineEdit* TxtDate = nullptr;
    QComboBox* CmbJenis = nullptr;
    QLineEdit* Txt_ColName = nullptr;
    QLineEdit* TxtName = nullptr;
};

} // namespace lab
