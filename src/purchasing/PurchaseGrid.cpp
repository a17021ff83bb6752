/*
 * Serves a stored query result to Qt views as table cells and headings. setResult swaps the whole
 * result inside a model reset, so views drop their old indexes, and data reads through the bounds
 * check in cell.
 */
#include "purchasing/PurchaseGrid.h"
#include "util/Numbers.h"

#include <QDateTime>

namespace purchasing {

void PurchaseGridModel::setResult(db::Result r) {
    beginResetModel();
    r_ = std::move(r);
    endResetModel();
}

QVariant PurchaseGridModel::cell(int row, int column) const {
    if (row < 0 || row >= r_.size() || column < 0 || column >= r_.columnCount()) return {};
    return r_.at(row, column);
}

int PurchaseGridModel::rowCount(const QModelIndex& parent) const {
    // Cells have no children, so a valid parent reports none, as Qt expects of a table.
    return parent.isValid() ? 0 : r_.size();
}

int PurchaseGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : r_.columnCount();
}

QVariant PurchaseGridModel::data(const QModelIndex& index, int role) const {
    const QVariant v = cell(index.row(), index.column());
    // Editors get the raw value; only display turns it into text.
    if (role == Qt::EditRole) return v;
    if (role != Qt::DisplayRole) return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    return util::valueText(v);
}

QVariant PurchaseGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section < r_.columnCount() ? r_.columns.at(section) : QVariant();
    return section + 1;
}

} // namespace purchasing
