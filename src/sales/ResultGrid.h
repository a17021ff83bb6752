#pragma once
// A read-only grid over a materialised result: the order windows bind their
// data grids to the row set of their last look-up, headed by its column names.
#include "controls/PickGrid.h"
#include "db/Database.h"
#include "util/Numbers.h"

#include <QAbstractTableModel>

class QTableView;

namespace sales {

class ResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(db::Result r);
    void clear() { setResult({}); }
    const db::Result& result() const { return r_; }
    // The value at a row and column position; invalid outside the rows.
    QVariant cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::Result r_;
};

// A control with its object name, as the windows name theirs.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
// "DataGrid1": a read-only list of whole rows over the model.
QTableView* listGrid(QWidget* parent, ResultModel* model);
// "DataGrid1" of a picker: the same list, whose rows only the user chooses.
controls::PickGrid* pickGrid(QWidget* parent, ResultModel* model);

} // namespace sales
