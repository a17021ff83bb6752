#pragma once
// The lines of the look-up list, read from a cursor a batch at a time as the
// list scrolls, so the first lines show at once however many rows match and
// only the rows the user scrolled past are held.
//
// A line is "code<TAB>description" (the value alone on a one-column list), as
// the request table cuts it; the view shows code and description as columns.
#include "db/Database.h"

#include <QAbstractTableModel>
#include <functional>
#include <vector>

namespace lookup {

class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kBatch = 200;

    explicit LookupModel(QObject* parent = nullptr);

    // Replaces the list by the rows of `cursor` and reads the first batch.
    // A one-column list shows the first column only; otherwise the first two.
    void reset(db::Cursor cursor, bool oneColumn);
    // An empty list; the open cursor, if any, is released.
    void clear();
    // Stops reading: the lines read so far stay, the cursor is released.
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
    // The lines' text lies in large blocks, one after the other, so a long list
    // costs its characters and a few bytes a row rather than a string a row.
    struct Row {
        quint32 block;
        quint32 offset;
        quint32 length;
    };
    static constexpr qsizetype kBlockChars = 64 * 1024;
    void append(const QString& code, const QString* description);
    QStringView view(int row) const;

    db::Cursor cursor_;
    bool open_ = false;
    bool oneColumn_ = false;
    std::vector<QString> blocks_;
    std::vector<Row> rows_;
    int shown_ = 0; // the rows the view knows of
    std::function<void(const db::Error&)> onError_;
};

} // namespace lookup
