#pragma once
// The lines of the look-up list, read a batch at a time as the list scrolls,
// so the first lines show at once however many rows match and only the rows
// the user scrolled past are held. Each batch is a range of the list's order
// read by a statement of its own (controls::KeyRanges): no statement stays
// open on the connection while the dialog is.
//
// A line is "code<TAB>description" (the value alone on a one-column list), as
// the request table cuts it; the view shows code and description as columns.
#include "controls/KeyRanges.h"

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <vector>

namespace lookup {

class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The first batch; later ones grow with the list.
    static constexpr int kBatch = 200;

    explicit LookupModel(QObject* parent = nullptr);

    // Replaces the list by `rows` (at most `limit` of them, 0: all) and reads
    // the first batch. A one-column list shows the first column only;
    // otherwise the first two.
    void reset(std::unique_ptr<controls::KeyRanges> rows, bool oneColumn, int limit = 0);
    // An empty list.
    void clear();
    // Stops reading: the lines read so far stay.
    void stop();

    // Called when reading a further batch fails (the lines read so far stay).
    void setErrorHandler(std::function<void(const db::Error&)> h) { onError_ = std::move(h); }

    QString line(int row) const;
    int lineCount() const { return shown_; }
    bool atEnd() const { return !open_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    // The lines lie as UTF-8 in blocks of a megabyte, one after the other, so a
    // long list costs about a byte a character and four bytes a row. A row is
    // its start, block number and offset in one; it ends where the next row of
    // its block starts, or where its block's text ends. A line longer than a
    // block gets a block of its own.
    static constexpr int kBlockShift = 20;
    static constexpr quint32 kBlockBytes = 1u << kBlockShift;
    static constexpr size_t kMaxBlocks = (size_t(1) << (32 - kBlockShift)) - 1; // four gigabytes of text
    struct Block {
        std::unique_ptr<char[]> text;
        quint32 size = 0;
        quint32 capacity = 0;
    };
    void append(QByteArrayView code, const QByteArrayView* description);
    QByteArrayView bytes(int row) const;

    std::unique_ptr<controls::KeyRanges> source_;
    int limit_ = 0;
    bool open_ = false;
    bool oneColumn_ = false;
    std::vector<Block> blocks_;
    std::vector<quint32> rows_;
    int shown_ = 0; // the rows the view knows of
    std::function<void(const db::Error&)> onError_;
};

} // namespace lookup
