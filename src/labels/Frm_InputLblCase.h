#pragma once
// The case-label entry: the user types the inspection-stage work effort
// ("C" and five digits); the window finds the product it makes, the product's
// thread code and label colour, the thread's size code, length and lot prefix,
// proposes today's date and a lot code, takes the box number and the number of
// copies, and saves one Caselabel job for Frm_PrintingLabel_Case.
#include "core/AppContext.h"
#include "labels/LabelDatabase.h"
#include "platform/Form.h"

#include <memory>

class QLineEdit;
class QPushButton;

namespace labels {

class Frm_InputLblCase : public platform::Form {
    Q_OBJECT
public:
    explicit Frm_InputLblCase(core::AppContext& ctx);
    ~Frm_InputLblCase() override;

protected:
    void onLoad() override;
    void onActivate() override;

private:
    void seekThread(bool setLot);
    void workEffortLookup(const QString& text);
    void productLookup();
    void dayChanged();
    void monthChanged();
    void yearAndLot();
    bool lotNeedsPrefix() const;
    void save();
    void clear();

    core::AppContext& ctx_;
    std::unique_ptr<LabelDatabase> labels_;
    std::optional<ThreadCode> thread_;

    QLineEdit* Txt_WorkEffortID = nullptr;
    QLineEdit* Txt_ProductID = nullptr;
    QLineEdit* Txt_Code = nullptr;
    QLineEdit* Txt_Color = nullptr;
    QLineEdit* Txt_Tanggal = nullptr;
    QLineEdit* Txt_Bulan = nullptr;
    QLineEdit* Txt_Tahun = nullptr;
    QLineEdit* Txt_Tanggal1 = nullptr;
    QLineEdit* Txt_Bulan1 = nullptr;
    QLineEdit* Txt_Tahun1 = nullptr;
    QLineEdit* Txt_Lot = nullptr;
    QLineEdit* Txt_Box = nullptr;
    QLineEdit* Txt_Qty = nullptr;
    QLineEdit* Txt_Code1 = nullptr;
    QLineEdit* Txt_Panjang = nullptr;
    QLineEdit* Txt_Record = nullptr;
    QPushButton* Cmd_Simpan = nullptr;
    QPushButton* Cmd_Keluar = nullptr;
};

} // namespace labels
