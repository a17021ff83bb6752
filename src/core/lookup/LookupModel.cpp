#include "lookup/LookupModel.h"

namespace lookup {

LookupModel::LookupModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupModel::reset(db::Cursor cursor, bool oneColumn) {
    beginResetModel();
    cursor_.close();
    cursor_ = std::move(cursor);
    open_ = true;
    oneColumn_ = oneColumn || cursor_.columnCount() < 2;
    lines_.clear();
    lines_.shrink_to_fit();
    endResetModel();
    fetchMore({});
}

void LookupModel::clear() {
    beginResetModel();
    stop();
    lines_.clear();
    lines_.shrink_to_fit();
    endResetModel();
}

void LookupModel::stop() {
    cursor_.close();
    open_ = false;
}

int LookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(lines_.size());
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (oneColumn_ ? 1 : 2);
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(lines_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const QString& l = lines_[size_t(index.row())];
    if (oneColumn_) return l;
    // The columns split the line where the cut splits it: at the first tab.
    const qsizetype tab = l.indexOf(QLatin1Char('\t'));
    if (index.column() == 0) return tab < 0 ? l : l.left(tab);
    return tab < 0 ? QString() : l.mid(tab + 1);
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Code") : QStringLiteral("Description");
}

bool LookupModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && open_;
}

void LookupModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !open_) return;
    std::vector<QString> batch;
    batch.reserve(kBatch);
    try {
        while (int(batch.size()) < kBatch) {
            if (!cursor_.next()) {
                open_ = false; // the cursor released its statement at the end
                break;
            }
            if (oneColumn_)
                batch.push_back(cursor_.text(0));
            else
                batch.push_back(cursor_.text(0) + QLatin1Char('\t') + cursor_.text(1));
        }
    } catch (const db::Error& e) {
        stop();
        if (onError_) onError_(e);
    }
    if (batch.empty()) return;
    const int first = int(lines_.size());
    beginInsertRows({}, first, first + int(batch.size()) - 1);
    lines_.insert(lines_.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    endInsertRows();
}

} // namespace lookup
