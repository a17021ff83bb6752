#pragma once
// "Part Bill Of Material": the lines of the bills; the grid lists the lines of
// the part the current line belongs to. FrmCheckSpartBom lists every line with
// its part's name and type.
#include "inventory/ResourceMaster.h"

class QStandardItemModel;
class QTableView;

namespace inventory {

class FrmSPartBom : public ResourceMaster {
    Q_OBJECT
public:
    explicit FrmSPartBom(core::AppContext& ctx);
    void FillGrid();

protected:
    void afterBuild() override;
    void opening() override;
    void cmdSave() override;
    void cmdCancel() override;
    void cmdDelete() override;
    void cmdFind() override;

private:
    QTableView* lines_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};

class FrmCheckSpartBom : public platform::Form {
    Q_OBJECT
public:
    explicit FrmCheckSpartBom(core::AppContext& ctx);

protected:
    void onLoad() override;

private:
    core::AppContext& ctx_;
};

// Fills a grid model with a result: header and rows as text.
void fillModel(QStandardItemModel& model, const db::Result& r);

} // namespace inventory
