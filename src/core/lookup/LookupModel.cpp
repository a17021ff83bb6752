/*
 * Holds the look-up list as packed text and feeds it to the view in batches. reset() takes a row
 * source and reads the first batch; the view then asks through canFetchMore() and fetchMore()
 * until stop() drops the source. append() stores a row and bytes() finds it again, both relying on
 * the same packing of block number and offset. While a batch is read rows_ runs ahead of shown_,
 * the count the view works with.
 */
#include "lookup/LookupModel.h"

#include <algorithm>
#include <optional>

namespace lookup {

LookupModel::LookupModel(QObject* parent) : QAbstractTableModel(parent) {}

void LookupModel::reset(std::unique_ptr<controls::KeyRanges> rows, bool oneColumn, int limit) {
    beginResetModel();
    source_ = std::move(rows);
    limit_ = limit;
    open_ = true;
    oneColumn_ = oneColumn;
    blocks_.clear();
    rows_.clear();
    rows_.shrink_to_fit();
    shown_ = 0;
    endResetModel();
    // Must follow endResetModel(): it announces its rows as an insert, which can't be nested in a
    // reset.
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
    source_.reset();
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
    const QString l = line(index.row());
    if (oneColumn_) return l;
    // The columns split the line where the cut splits it: at the first tab.
    const qsizetype tab = l.indexOf(QLatin1Char('\t'));
    if (index.column() == 0) return tab < 0 ? l : l.left(tab);
    // Later tabs stay in the description: "A\tB\tC" shows as "A" and "B\tC".
    return tab < 0 ? QString() : l.mid(tab + 1);
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QStringLiteral("Code") : QStringLiteral("Description");
}

bool LookupModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && open_;
}

QByteArrayView LookupModel::bytes(int row) const {
    const quint32 start = rows_[size_t(row)];
    const quint32 block = start >> kBlockShift, offset = start & (kBlockBytes - 1);
    // A next row in another block says nothing about this row's end, so the block's used size
    // gives it. A start of 2097157 is block 2, offset 5.
    const bool nextInBlock = size_t(row) + 1 < rows_.size() && rows_[size_t(row) + 1] >> kBlockShift == block;
    const quint32 end = nextInBlock ? rows_[size_t(row) + 1] & (kBlockBytes - 1) : blocks_[block].size;
    return QByteArrayView(blocks_[block].text.get() + offset, qsizetype(end - offset));
}

QString LookupModel::line(int row) const {
    return row >= 0 && row < shown_ ? QString::fromUtf8(bytes(row)) : QString();
}

void LookupModel::append(QByteArrayView code, const QByteArrayView* description) {
    const qsizetype bytes = code.size() + (description ? 1 + description->size() : 0);
    const auto room = quint32(bytes);
    // A row's offset must fit its 20 bits: a block takes no row past its first megabyte.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < room ||
        blocks_.back().size >= kBlockBytes) {
        Block b;
        // A row of 1,500,000 bytes gets a block of just that size; the next row then opens a new
        // one.
        b.capacity = std::max(kBlockBytes, room);
        b.text.reset(new char[b.capacity]);
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    rows_.push_back(quint32((blocks_.size() - 1) << kBlockShift) | b.size);
    char* out = b.text.get() + b.size;
    out = std::copy(code.begin(), code.end(), out);
    if (description) {
        *out++ = '\t';
        out = std::copy(description->begin(), description->end(), out);
    }
    b.size = quint32(out - b.text.get());
}

void LookupModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || !open_) return;
    const int first = int(rows_.size());
    std::optional<db::Error> failed;
    try {
        // A batch grows with the list (as many rows as are read), so scrolling far
        // reads in few statements, each as large as all before it, and holds at most
        // as many again as were seen.
        int batch = std::max(kBatch, first);
        // With no limit the list grows 200, 400, 800; with a limit of 100 the first batch asks for
        // 100 and the list closes.
        if (limit_ > 0) batch = std::min(batch, limit_ - first);
        bool full = false;
        source_->read(batch, [&](const db::Cursor& c) {
            if (full) return;
            if (blocks_.size() >= kMaxBlocks) { // four gigabytes listed: the list ends here
                // Only a flag is set here: stop() would destroy the source while its read() is
                // still running.
                full = true;
                return;
            }
            if (oneColumn_ || source_->columns().size() < 2) {
                append(c.utf8(0), nullptr);
            } else {
                const QByteArrayView code = c.utf8(0), description = c.utf8(1);
                append(code, &description);
            }
        });
        if (full || source_->atEnd() || (limit_ > 0 && int(rows_.size()) >= limit_)) stop();
    } catch (const db::Error& e) {
        stop();
        failed = e;
    }
    // The batch is read; the view learns of it in one step.
    if (int(rows_.size()) > first) {
        // Rows stored before a failure are announced too. shown_ changes between the two calls, as
        // Qt requires.
        beginInsertRows({}, first, int(rows_.size()) - 1);
        shown_ = int(rows_.size());
        endInsertRows();
    }
    // Told last, when the counts agree and reading is closed: the handler may show a message, and
    // a repaint meanwhile can't start another read.
    if (failed && onError_) onError_(*failed);
}

} // namespace lookup
