#pragma once
// The intake window: a dyeing inspector takes a dyed lot in from the drying
// room. The intake gate admits a dyeing stage work effort whose material
// request carries a recorded dyeing process; Update records the intake and
// finishes the dyeing stage, or, with "Dikembalikan (masalah)" chosen and
// confirmed, returns the lot. Update acts on the admitted id only.
#include "dyeinginspection/InspectionFrame.h"

class QComboBox;

namespace dyeing {

class FrmDyeingIns : public InspectionFrame {
    Q_OBJECT
public:
    explicit FrmDyeingIns(core::AppContext& ctx);
    const QString& admittedId() const { return admitted_; }

protected:
    void onLoad() override;
    void lookUp() override;
    void update() override;

private:
    void forget();
    bool saveIntake();
    bool saveReturn();

    QString admitted_;
    qint64 intakeSeen_ = 0; // the lot's latest intake the look-up showed (0: none)
    QComboBox* Cmb_Nama = nullptr;
    QLineEdit* Txt_BclassQty = nullptr;
    QComboBox* Cmb_BClass = nullptr;
    QLineEdit* Txt_WasteQty = nullptr;
    QComboBox* Cmb_Waste = nullptr;
};

// Asks whether to return the lot, naming what the return changes; true on Yes.
bool confirmReturn(core::AppContext& ctx, const QString& typedId);
// Returns the lot after the question; false when refused, declined or failed (the box says why).
bool returnLot(core::AppContext& ctx, const QString& typedId, const QDate& masalahDate);

} // namespace dyeing
