#pragma once
// "Budget / Target Control": a month's invoiced kilograms and amount against
// its budget, with percentages and bars. Reads only.
#include "core/AppContext.h"
#include "platform/Form.h"

class QComboBox;
class QFrame;
class QLabel;

namespace invoicing {

class FrmTargetControl : public platform::Form {
    Q_OBJECT
public:
    explicit FrmTargetControl(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    void process();

    core::AppContext& ctx_;
    QComboBox *CmbBulan = nullptr, *CmbTahun = nullptr;
    QLabel *LblHariKerja = nullptr, *LblMount = nullptr, *LblKg = nullptr, *LblTtlMount = nullptr,
           *LblTtlKg = nullptr, *LblAktualKg = nullptr, *LblAktualMount = nullptr, *LblKgPersen = nullptr,
           *LblUsdPersen = nullptr;
    QFrame *Shape1 = nullptr, *Shape2 = nullptr;
};

// "###,###.##": thousands grouped, at most two decimals.
QString kgText(double v);
// The system's currency form.
QString currencyText(double v);

} // namespace invoicing
