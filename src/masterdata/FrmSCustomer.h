#pragma once
// "Master Customer": the customer rows of SPartyDetail. Adding is free;
// changing a customer takes an edit granted through the access dialog.
#include "masterform/MasterForm.h"
#include "masterdata/CustomerRules.h"

class QLineEdit;

namespace masterdata {

class FrmSCustomer : public masterform::MasterForm {
    Q_OBJECT
    Q_PROPERTY(QString Kodecust MEMBER Kodecust)
    Q_PROPERTY(bool FindRecord MEMBER FindRecord)
    Q_PROPERTY(bool ed MEMBER ed)
public:
    explicit FrmSCustomer(core::AppContext& ctx);

    QString Kodecust;        // a customer code to show at the next activation
    bool FindRecord = false; // Kodecust waits to be found
    bool ed = false;         // the open edit counts against the quota

    const EditQuota& quota() const { return quota_; }

    static inline const QString kCodeAndNpwpGroup =
        QStringLiteral("You must fill Customer Code and NPWP Group");

protected:
    void onLoad() override;
    void onActivate() override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdFind() override;

private:
    void showQuota();
    void hideColumns(bool withAp);
    void openEdit();
    QLineEdit* Txt_For = nullptr;
    QLineEdit* Txt_To = nullptr;
    EditQuota quota_;
};

} // namespace masterdata
