#pragma once
// A grid's rows read a range at a time by the values of their ordering key, each
// range a statement of its own that has ended before the next one runs. A
// statement left half-read would hold its connection's view of the data as it
// was when the grid opened: on SQLite that connection would see no newer rows
// and its next posting would fail as locked while the grid stays open. Read by
// ranges, the grid shows the rows as they stand when it reaches them.
//
// The order is the key's columns ascending, each with the engine's own place for
// a NULL (first on SQLite, last on PostgreSQL), so an index on the first column
// serves every range; rows the columns' own comparison holds equal (codes that
// differ in letter case alone) follow in the order of their bytes, so every
// statement lists them alike. Rows whose keys are the same to the byte are
// counted, not lost: the next range starts at the last key read again and
// passes over the rows of it already read. Such rows are interchangeable only
// where the key holds every column the grid shows, or is unique.
//
// A first key that names the rows (a primary key: never NULL, never the same
// in two rows) orders them alone: each range is its index followed from the
// last key read, with nothing to sort and no key compared twice.
#include "db/Database.h"

#include <QStringList>
#include <functional>
#include <string>
#include <vector>

namespace controls {

class KeyRanges {
public:
    // `sql` gives the rows as a SELECT without ORDER BY or LIMIT (it may join,
    // group or list DISTINCT rows); `keys` names its result columns that order
    // them. The database must outlive the reader.
    KeyRanges(db::Database& db, QString sql, db::Params params, QStringList keys);
    // Whether the first key names the rows (see above); told by the caller, who
    // knows the table behind `sql`.
    enum class FirstKey { Any, NamesRows };
    KeyRanges(db::Database& db, QString sql, db::Params params, QStringList keys, FirstKey first);

    // Up to n further rows, each handed to `row` while the cursor stands on it;
    // the statement has ended when it returns. False once the rows are all read.
    // A failed read throws db::Error and leaves the reader where it stood.
    bool read(int n, const std::function<void(const db::Cursor&)>& row);
    bool atEnd() const { return done_; }
    // The result's columns (the rows' own), once a range has been read; the
    // cursor handed to `row` holds these first.
    const QStringList& columns() const { return columns_; }

private:
    // The rows of one part: the first key NULL, or holding a value.
    enum class Part { Nulls, Values };
    QString condition(Part part, db::Params& p) const;
    QString after(int term, db::Params& p) const;
    QString statement(db::Params& p, int asked) const;
    // The last key read of key i as a parameter.
    QVariant lastKey(size_t i) const;
    // Key i of the cursor's row as text (UTF-8), valid until the cursor moves.
    QByteArrayView keyText(const db::Cursor& c, int col, size_t i);

    db::Database& db_;
    QString sql_;
    db::Params params_;
    QStringList keys_;
    QStringList texts_; // on PostgreSQL each key written as text
    QStringList order_; // the keys, then each key's text by its bytes
    QStringList columns_;
    bool nullsFirst_;
    bool namesRows_ = false; // the first key names the rows
    Part parts_[2];
    int part_ = 0;                  // the part being read (index into parts_)
    bool started_ = false;          // a row of this part has been read
    std::vector<std::string> last_; // the key read last in this part, as text (UTF-8)
    std::vector<bool> lastNull_;
    // SQLite writes a REAL with 15 digits, which keys that differ may share:
    // such a key is taken by all its digits and compared as the number.
    std::vector<char> real_; // per key: -1 not known yet, 0 no, 1 REAL
    char realText_[32];      // the digits of the REAL key read last
    int seen_ = 0;           // rows read of that key
    bool done_ = false;
};

} // namespace controls
