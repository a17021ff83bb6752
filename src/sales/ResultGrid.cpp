/*
 * Shows a query result in read-only tables. ResultModel holds the rows and answers Qt's calls from
 * them; the two factories build a view on a model the caller supplies. The view does not take
 * ownership of that model.
 */
#include "sales/ResultGrid.h"
#include "util/Numbers.h"

#include <QDateTime>
#include <QTableView>

namespace sales {

void ResultModel::setResult(db::Result r) {
    // The swap sits inside a reset, so attached views drop indexes and selection belonging to the
    // old rows.
    beginResetModel();
    r_ = std::move(r);
    endResetModel();
}

QVariant ResultModel::cell(int row, int column) const {
    // With 3 rows, row -1 or 3 yields an invalid QVariant.
    if (row < 0 || row >= r_.size() || column < 0 || column >= r_.columnCount()) return {};
    return r_.at(row, column);
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : r_.size();
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : r_.columnCount();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QVariant v = cell(index.row(), index.column());
    if (role == Qt::DisplayRole) return util::valueText(v);
    // The unformatted value, for code needing more than the display text.
    if (role == Qt::EditRole) return v;
    return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < r_.columnCount() ? r_.columns.at(section) : QVariant();
    // Sections count from 0, so the first row is headed 1.
    return section + 1;
}

namespace {

template <class View> View* asList(View* v, ResultModel* model) {
    named(v, "DataGrid1");
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setModel(model);
    return v;
}

} // namespace

QTableView* listGrid(QWidget* parent, ResultModel* model) {
    return asList(new QTableView(parent), model);
}

controls::PickGrid* pickGrid(QWidget* parent, ResultModel* model) {
    return asList(new controls::PickGrid(parent), model);
}

} // namespace sales
