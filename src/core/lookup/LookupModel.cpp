#include "lookup/LookupModel.h"

#include <algorithm>
#include <optional>

namespace lookup {

LookupModel::LookupModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupModel::reset(db::Cursor cursor, bool oneColumn) {
    beginResetModel();
    cursor_.close();
    cursor_ = std::move(cursor);
    open_ = true;
    oneColumn_ = oneColumn || cursor_.columnCount() < 2;
    blocks_.clear();
    rows_.clear();
    rows_.shrink_to_fit();
    shown_ = 0;
    endResetModel();
    fetchMore({});
}

void LookupModel::clear() {
    beginResetModel();
    stop();
    blocks_.clear();
    rows_.clear();
    rows_.shrink_to_fit();
    shown_ = 0;
    endResetModel();
}

void LookupModel::stop() {
    cursor_.close();
    open_ = false;
}

int LookupModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

int LookupModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : (oneColumn_ ? 1 : 2);
}

QVariant LookupModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_) return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const QStringView l = view(index.row());
    if (oneColumn_) return l.toString();
    // The columns split the line where the cut splits it: at the first tab.
    const qsizetype tab = l.indexOf(QLatin1Char('\t'));
    if (index.column() == 0) return (tab < 0 ? l : l.left(tab)).toString();
    return tab < 0 ? QString() : l.mid(tab + 1).toString();
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Code") : QStringLiteral("Description");
}

bool LookupModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && open_;
}

QStringView LookupModel::view(int row) const {
    const Row& r = rows_[size_t(row)];
    return QStringView(blocks_[r.block]).mid(r.offset, r.length);
}

QString LookupModel::line(int row) const {
    return row >= 0 && row < shown_ ? view(row).toString() : QString();
}

void LookupModel::append(const QString& code, const QString* description) {
    const qsizetype length = code.size() + (description ? 1 + description->size() : 0);
    if (blocks_.empty() || blocks_.back().size() + length > blocks_.back().capacity()) {
        blocks_.emplace_back();
        blocks_.back().reserve(std::max(kBlockChars, length));
    }
    QString& b = blocks_.back();
    rows_.push_back({quint32(blocks_.size() - 1), quint32(b.size()), quint32(length)});
    b += code;
    if (description) {
        b += QLatin1Char('\t');
        b += *description;
    }
}

void LookupModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !open_) return;
    const int first = int(rows_.size());
    std::optional<db::Error> failed;
    try {
        while (int(rows_.size()) - first < kBatch) {
            if (!cursor_.next()) {
                open_ = false; // the cursor released its statement at the end
                break;
            }
            if (oneColumn_) {
                append(cursor_.text(0), nullptr);
            } else {
                const QString description = cursor_.text(1);
                append(cursor_.text(0), &description);
            }
        }
    } catch (const db::Error& e) {
        stop();
        failed = e;
    }
    // The batch is read; the view learns of it in one step.
    if (int(rows_.size()) > first) {
        beginInsertRows({}, first, int(rows_.size()) - 1);
        shown_ = int(rows_.size());
        endInsertRows();
    }
    if (failed && onError_) onError_(*failed);
}

} // namespace lookup
