/*
 * Declares the area window, a MasterForm that replaces the load, activation, add and save steps
 * and leaves the others to the base class.
 */
#pragma once
// "AREA": the sales areas (Wilayah).
#include "masterform/MasterForm.h"

namespace masterdata {

class FrmMasterWilayah : public masterform::MasterForm {
    Q_OBJECT
public:
    explicit FrmMasterWilayah(core::AppContext& ctx);

    static inline const QString kLength = QStringLiteral("Text Kode Wilayah length mustbe 2 character");

protected:
    void onLoad() override;
    void onActivate() override;
    void cmdAdd() override;
    void cmdSave() override;
};

} // namespace masterdata
