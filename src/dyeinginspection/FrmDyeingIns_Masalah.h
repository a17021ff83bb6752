#pragma once
// The defect window: the dyeing division describes what is wrong with a dyed
// lot, one finding at a time (kind and value), or returns the lot. Update
// logs the finding and writes it into the lot's latest intake together.
#include "dyeinginspection/InspectionFrame.h"

class QComboBox;

namespace dyeing {

class FrmDyeingIns_Masalah : public InspectionFrame {
    Q_OBJECT
public:
    explicit FrmDyeingIns_Masalah(core::AppContext& ctx);

protected:
    void onLoad() override;
    void lookUp() override;
    void update() override;

private:
    void kindChosen(int index);
    void clearFinding();

    QComboBox* Cmb_Pilih = nullptr;
    QLineEdit* Txt_Ket = nullptr;
    QLineEdit* Txt_ProductID = nullptr;
};

inline const QString kKindPrompt = QStringLiteral("              -  -    Choose    -  -");
inline const QString kKindPromptCleared = QStringLiteral("              -  -    P i l i h    -  -");

} // namespace dyeing
