#pragma once
// The record set behind a master-data window: the window's own copy of its
// table (or query), the current row, and add, save, cancel, delete, re-read and
// find on it. No widgets: the windows show and collect the boxes, this keeps
// the rows and writes them.
//
// Writes go to one table. A new row is inserted with the columns the window
// gives; an edited row is written back with only the columns whose value
// changed. Several clerks work on one table: an edit or a delete first compares
// the row as the window read it (every column of the table it read) with what
// is stored, in the same transaction, and writes nothing when another user
// changed or removed it meanwhile.
#include "db/Database.h"

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace masterform {

// What a box holds for one column, by position in the record set.
struct ColumnValue {
    int position = 0;
    QVariant value; // a box's text (QString), or a typed value (number, date, null)
};

struct SaveOutcome {
    enum class Kind {
        Saved,
        Refused, // the database refused the row, or a value does not fit its column
        // Nothing written: another user changed the row since it was read. The
        // record set now holds the row as it is stored.
        ChangedMeanwhile,
        // Nothing written: another user removed the row since it was read. It
        // has left the record set.
        RemovedMeanwhile,
        // Nothing written: another user's posting holds the row, and the wait
        // for it gave up.
        Held,
    } kind = Kind::Saved;
    QStringList columns; // ChangedMeanwhile: the columns stored otherwise than read
    QString detail;      // Refused: the driver's text or the value that did not fit
    int position = -1;   // Refused for a value that does not fit its column: its position
    QString typed;       // and the text typed for it
    bool ok() const { return kind == Kind::Saved; }
    bool meanwhile() const { return kind == Kind::ChangedMeanwhile || kind == Kind::RemovedMeanwhile; }
};

class MasterRecords {
public:
    explicit MasterRecords(db::Database& db) : db_(db) {}

    // The table rows are written to; its column 0 identifies a row unless
    // setKeyColumns names others. An autoId key is left to the database.
    void setTable(const QString& table) { table_ = table; }
    const QString& table() const { return table_; }
    void setKeyColumns(const QStringList& columns) { keyColumns_ = columns; }
    void setAutoKey(const QString& column) { autoKey_ = column; }

    // Reads every row of the query; the first row becomes current.
    void open(const QString& sql, const db::Params& params = {});
    // The same query again.
    void requery();
    bool isOpen() const { return open_; }
    const QString& sql() const { return sql_; }

    const QStringList& columns() const { return columns_; }
    // Position of a column by name, without regard to case; -1 when absent.
    int columnOf(const QString& name) const;
    QString columnName(int position) const;

    // Rows, a pending new row included.
    int rowCount() const { return int(rows_.size()); }
    bool empty() const { return rows_.empty(); }
    const QVariant& value(int row, int position) const;
    QVariant value(int row, const QString& column) const;

    // The position: -1 before the first row, rowCount() after the last.
    int position() const { return pos_; }
    bool hasCurrent() const { return pos_ >= 0 && pos_ < rowCount(); }
    bool atEnd() const { return pos_ >= rowCount(); }
    QVariant current(int position) const;
    QVariant current(const QString& column) const;
    void setPosition(int row);

    // Navigation as the windows have always had it: nothing on an empty set;
    // Next on the last row and Previous on the first row stay where they are.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Searches forward from the current row for the first row whose key
    // (column 0) equals the answer: as a number when the answer reads as one,
    // otherwise as text without regard to case. No match leaves the position
    // after the last row.
    bool find(const QString& answer);
    // The first row, from the top, whose column equals the text (case ignored).
    bool findText(const QString& column, const QString& text);
    static bool readsAsNumber(const QString& text);

    // A new empty row at the end, current, until save or cancel.
    void addNew();
    bool adding() const { return adding_; }
    // Abandons a pending new row; the position goes to the row before it.
    void cancelNew();

    // Writes the pending new row with the values given (and nothing else, so
    // the database's defaults fill the rest), in one transaction with the step
    // given, which may add values (a key handed out for the row), and with
    // `afterInsert`, a write of the window's own on the new row (its stock
    // through the stock book).
    using NewRowStep = std::function<void(std::vector<ColumnValue>&)>;
    using RowStep = std::function<void()>;
    SaveOutcome saveNew(const std::vector<ColumnValue>& values, const NewRowStep& inTransaction = {},
                        const RowStep& afterInsert = {});
    // Writes the changed values of the current row, while it is stored as it
    // was read, in one transaction with the step given (a write of the window's
    // own, such as a stock column through the stock book), which runs after
    // the comparison even when no value changed.
    SaveOutcome saveCurrent(const std::vector<ColumnValue>& values, const RowStep& inTransaction = {});
    // Deletes the current row from the table and the record set, while it is
    // stored as it was read: the row the clerk saw is the row the clerk decided
    // to delete.
    SaveOutcome deleteCurrent();
    // Re-reads the current row from the table; false when it is no longer
    // stored, and the row has left the record set.
    bool refreshCurrent();

    // A box's text (or value) as the column's value; nullopt when it does not
    // fit the column (a text in a number column, an amount out of range, a
    // quantity the scale cannot hold). An amount is read as db::Money reads it
    // and a quantity at its scale.
    std::optional<QVariant> toColumnValue(int position, const QVariant& boxValue) const;
    // Why a text toColumnValue does not take is refused, naming the box `field`:
    // a figure that is no number or past its range. Empty for a column of
    // another kind (a date), whose refusal the window words itself.
    QString valueRefusal(int position, const QString& text, const QString& field) const;
    // A stored value as a box shows it.
    static QString displayText(const QVariant& v);
    // The same for a value of the column at `position`: an amount is read as every
    // stored amount is (db::amountText), so one past the range throws, naming it.
    QString displayText(int position, const QVariant& v) const;

private:
    enum class Kind { Text, Integer, Real, Money, Date, Other };
    Kind kindOf(int position) const;
    QString keyCondition(const std::vector<int>& keys, db::Params& params,
                         const std::vector<QVariant>& row) const;
    std::vector<int> keyPositions() const;
    std::optional<std::vector<QVariant>> readRow(const std::vector<int>& keys,
                                                 const std::vector<QVariant>& keyRow);
    void loadKinds();
    // Runs the write on the current row inside one transaction, after comparing
    // the row as read with what is stored; a row changed or removed meanwhile
    // gives its outcome, with the record set brought up to the table.
    SaveOutcome writeAsRead(const std::function<void()>& write);
    void dropCurrent();
    // Runs an UPDATE or DELETE by the key of the row shown; throws (a refused row)
    // unless it reached exactly one row.
    void writeOneRow(const QString& sql, const db::Params& params);

    db::Database& db_;
    QString table_;
    QStringList keyColumns_;
    QString autoKey_;
    std::vector<int> inTable_; // the positions of the record set that are columns of the table
    QString sql_;
    db::Params params_;
    bool open_ = false;
    QStringList columns_;
    std::vector<Kind> kinds_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = -1;
    bool adding_ = false;
    int beforeAdd_ = -1;
};

} // namespace masterform
