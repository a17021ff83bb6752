#pragma once
// "Form Row Material Product": the raw materials (SProduct rows of Type 2) with
// their supplier.
#include "masterform/MasterForm.h"

namespace masterdata {

class FrmSProdRowMat : public masterform::MasterForm {
    Q_OBJECT
    Q_PROPERTY(int StatusRecord MEMBER StatusRecord)
public:
    explicit FrmSProdRowMat(core::AppContext& ctx);
    int StatusRecord = 0; // 1 adding, 2 editing

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdDelete() override;
    void cmdFind() override;
    void cmdFirst() override;
    void cmdPrevious() override;
    void cmdNext() override;
    void cmdLast() override;

private:
    void recordCaption();
    void holdMoves(bool hold);
};

} // namespace masterdata
