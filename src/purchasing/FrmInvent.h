#pragma once
// "Form INVENT" (purchased-goods master) and "Form Row Material Product" (the
// same table in the layout of a product master), on the master-data pattern.
#include "masterform/MasterForm.h"

namespace purchasing {

// What both windows share: the kind check at Save, the Find by code, and the
// pattern's message when the database refuses a delete.
class InventMasterBase : public masterform::MasterForm {
    Q_OBJECT
public:
    using MasterForm::MasterForm;

protected:
    // False (and the message shown) when the Type box names no kind of JNS_INV.
    bool kindKnown();
    void findCode(const QString& code);
    void cmdDelete() override;
};

class FrmInvent : public InventMasterBase {
    Q_OBJECT
public:
    explicit FrmInvent(core::AppContext& ctx);

protected:
    void onLoad() override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdFind() override;
};

class FrmSMaterial : public InventMasterBase {
    Q_OBJECT
    Q_PROPERTY(QString KodeBarang MEMBER KodeBarang)
public:
    explicit FrmSMaterial(core::AppContext& ctx);
    int StatusRecord = 0; // 1 adding, 2 editing
    QString KodeBarang;   // the item the Find look-up chose

protected:
    void onLoad() override;
    void onActivate() override;
    void keyPressEvent(QKeyEvent* e) override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdFind() override;
    void cmdFirst() override;
    void cmdPrevious() override;
    void cmdNext() override;
    void cmdLast() override;
    void cmdExit() override;

private:
    void recordCaption();
    void kindChanged();
    void feature();
    void stockUpdate();
};

} // namespace purchasing
