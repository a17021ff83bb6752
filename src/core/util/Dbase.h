#pragma once
// dBASE III tables written through shapelib as the dBASE programs on the other
// side read them: the values of a record, and the check that a written table
// holds all it should.
#include <QString>
#include <QVariant>
#include <shapefil.h>

namespace util {

// A value into a field of a record; the record after the last one appends a
// record. A null is blanks, whatever the field's type: shapelib's own null
// (asterisks in a numeric field, zeros in a date, "?" in a logical) reads on
// the other side as an overflow, a day or a value. Numbers go in at the
// field's decimals, days as yyyymmdd, text as single bytes (a character
// outside Latin-1 as "?"). False when the field cannot take the value: too
// wide for it, or not a number or a day where the field wants one.
bool writeDbaseValue(DBFHandle table, int record, int field, const QVariant& value);

// The table's written copy takes the table's place in one step: a run that
// dies here leaves the old table or the new one, never a folder without it.
// False (the copy left where it is) when it cannot, as when the table is in use.
bool replaceByCopy(const QString& copy, const QString& table);

// An open table, closed when it goes.
class DbaseTable {
public:
    explicit DbaseTable(DBFHandle table = nullptr) : h_(table) {}
    DbaseTable(const DbaseTable&) = delete;
    DbaseTable& operator=(const DbaseTable&) = delete;
    ~DbaseTable() { close(); }

    DBFHandle handle() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }
    void close();
    // Closes the table; true when its file then holds the header and every
    // record, and its header counts them (a write that failed leaves it short).
    bool closeComplete(const QString& file);

private:
    DBFHandle h_;
};

} // namespace util
