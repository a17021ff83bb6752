/*
 * Declares the MasterForm window for suppliers, whose overrides extend or replace the base
 * commands, while opening reloads the rows and hideColumns trims the grid.
 */
#pragma once
// "Master Supplier": the suppliers purchasing buys from (SUPP).
#include "masterform/MasterForm.h"

namespace masterdata {

class FrmSSupplier : public masterform::MasterForm {
    Q_OBJECT
public:
    explicit FrmSSupplier(core::AppContext& ctx);

protected:
    void onLoad() override;
    void onActivate() override;
    void cmdAdd() override;
    void cmdEdit() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdDelete() override;
    void cmdFind() override;

private:
    void opening();
    void hideColumns();
};

} // namespace masterdata
