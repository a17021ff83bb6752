#pragma once
// The monthly D.O reports: the caption set by the opener is the mode ("Surat
// Jalan Bulanan" one list for the period, "... Sort Per Customer" per customer),
// each followed by the recap.
#include "core/AppContext.h"
#include "platform/Form.h"

class QDateTimeEdit;
class QLineEdit;

namespace delivery {

class Frm_SjMonth : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_SjMonth(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void preview();
    core::AppContext& ctx_;
    QDateTimeEdit* DTPicker1 = nullptr;
    QDateTimeEdit* DTPicker2 = nullptr;
    QLineEdit* Txt_KdCust = nullptr;
};

} // namespace delivery
