/*
 * Holds the rows of a query in memory, tracks a current position among them, and writes one row at
 * a time back to a single table. Opening reads the rows and then sorts the columns into kinds, and
 * those kinds decide how a box's text is turned into a value before any SQL is built. Inserts run
 * their own transaction, while updates and deletes share one path that compares the row with the
 * table before writing. The in-memory rows and the position are shared by navigation, search and
 * saving, and saved values reach them only after the transaction has gone through.
 */
#include "masterform/MasterRecords.h"
#include "db/BadValue.h"
#include "db/Money.h"
#include "db/RowAsRead.h"
#include "db/Schema.h"
#include "util/Numbers.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace masterform {

namespace {
// Returned by reference for a cell outside the rows or columns, so it must outlive every caller.
const QVariant kNull;

// The row itself was refused (a key taken, a check or a value the table does
// not take): the window's own message says so. Anything else is no answer
// about the row.
bool isRowRefused(const db::Error& e) {
    // Callers test for a lock timeout before asking this, and rethrow whatever it answers false
    // for.
    return e.isUniqueViolation() || e.kind() == db::Error::Kind::Constraint || db::isBadValue(e);
}

} // namespace

void MasterRecords::open(const QString& sql, const db::Params& params) {
    sql_ = sql;
    params_ = params;
    // The query runs before the old rows are dropped, so an exception from it leaves rows_,
    // columns_ and the position as they were.
    db::Result r = db_.query(sql, params);
    columns_ = r.columns;
    rows_.clear();
    rows_.reserve(size_t(r.size()));
    for (int i = 0; i < r.size(); ++i) {
        std::vector<QVariant> row(size_t(r.columnCount()));
        for (int c = 0; c < r.columnCount(); ++c)
            row[size_t(c)] = r.at(i, c);
        rows_.push_back(std::move(row));
    }
    open_ = true;
    adding_ = false;
    pos_ = 0; // the first row; with none, the position stands after the last
    // Must follow the filling of rows_: a column the table does not have takes its kind from the
    // values read.
    loadKinds();
}

void MasterRecords::requery() {
    // open resets the position to the first row and forgets a pending new row, so neither survives
    // this call.
    open(sql_, params_);
}

// Settles a kind for each column in three steps: the type in the table's own record, else the type
// of a value read, then the schema's word where it has one. It also rebuilds inTable_, which
// decides the columns compared before a write.
void MasterRecords::loadKinds() {
    kinds_.assign(size_t(columns_.size()), Kind::Other);
    inTable_.clear();
    QSqlRecord rec;
    if (!table_.isEmpty()) rec = db_.qt().record(table_);
    // A server keeps the names it was given unquoted in lower case, and its driver looks them up as written.
    if (rec.isEmpty() && db_.isPostgreSQL()) rec = db_.qt().record(table_.toLower());
    const db::SchemaRegistry* schema = db::SchemaRegistry::catalogue();
    const db::TableDef* def = schema && !table_.isEmpty() ? schema->findTable(table_) : nullptr;
    for (int c = 0; c < columns_.size(); ++c) {
        int id = QMetaType::UnknownType;
        // indexOf ignores case and gives -1 for a column the table lacks, such as a computed one.
        const int f = rec.indexOf(columns_[c]);
        if (f >= 0) {
            id = rec.field(f).metaType().id();
            inTable_.push_back(c);
        } else
            for (const auto& row : rows_)
                if (!row[size_t(c)].isNull()) {
                    // The first non-null value decides; a column that is null in every row leaves
                    // id at UnknownType.
                    id = row[size_t(c)].metaType().id();
                    break;
                }
        // The floating types are tested before the general number test, so they become Real and
        // not Integer.
        Kind k = Kind::Other;
        if (id == QMetaType::QString || id == QMetaType::QByteArray)
            k = Kind::Text;
        else if (id == QMetaType::Double || id == QMetaType::Float)
            k = Kind::Real;
        else if (db::isNumberType(id))
            k = Kind::Integer;
        else if (id == QMetaType::QDate || id == QMetaType::QDateTime)
            k = Kind::Date;
        // The schema tells an amount from a quantity, which the drivers give alike.
        if (const db::Column* col = def ? def->column(columns_[c]) : nullptr) {
            // Only these two schema types override the driver; a column of another schema type
            // keeps the kind found above.
            if (col->type == db::ColumnType::Money)
                k = Kind::Money;
            else if (col->type == db::ColumnType::Quantity)
                k = Kind::Real;
        }
        kinds_[size_t(c)] = k;
    }
}

// A position out of range counts as Other, which toColumnValue then treats as plain text.
MasterRecords::Kind MasterRecords::kindOf(int position) const {
    return position >= 0 && position < int(kinds_.size()) ? kinds_[size_t(position)] : Kind::Other;
}

int MasterRecords::columnOf(const QString& name) const {
    // If two columns of the query share a name, the leftmost one is found.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString MasterRecords::columnName(int position) const {
    return position >= 0 && position < columns_.size() ? columns_[position] : QString();
}

// The reference points into rows_, so it holds only until rows are added, removed or read again.
const QVariant& MasterRecords::value(int row, int position) const {
    if (row < 0 || row >= rowCount() || position < 0 || position >= columns_.size()) return kNull;
    return rows_[size_t(row)][size_t(position)];
}

QVariant MasterRecords::value(int row, const QString& column) const {
    // An unknown name becomes position -1, which reads as null.
    return value(row, columnOf(column));
}

QVariant MasterRecords::current(int position) const {
    return hasCurrent() ? value(pos_, position) : QVariant();
}

QVariant MasterRecords::current(const QString& column) const {
    return current(columnOf(column));
}

void MasterRecords::setPosition(int row) {
    // Both ends of the range are off the rows: with 3 rows, 7 becomes 3 (after the last) and -5
    // becomes -1 (before the first).
    pos_ = std::clamp(row, -1, rowCount());
}

void MasterRecords::moveFirst() {
    if (!empty()) pos_ = 0;
}

void MasterRecords::moveLast() {
    if (!empty()) pos_ = rowCount() - 1;
}

void MasterRecords::moveNext() {
    if (empty()) return;
    // With 3 rows, position 2 steps to 3 and is pulled back to 2; position 3, after the last, also
    // ends on 2, and -1 goes to 0.
    if (pos_ < rowCount()) ++pos_;
    if (pos_ >= rowCount()) pos_ = rowCount() - 1;
}

void MasterRecords::movePrevious() {
    if (empty()) return;
    // From after the last row this lands on the last row; from the first row it steps to -1 and is
    // put back to 0.
    if (pos_ >= 0) --pos_;
    if (pos_ < 0) pos_ = 0;
}

bool MasterRecords::readsAsNumber(const QString& text) {
    // The whole text must match: "12.", ".5" and "1D3" pass, while "1,5", "." and an empty text do
    // not.
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?\s*$)"));
    return re.match(text).hasMatch();
}

bool MasterRecords::find(const QString& answer) {
    const bool asNumber = readsAsNumber(answer);
    const double wanted = asNumber ? QString(answer).replace(QRegularExpression("[dD]"), "e").toDouble() : 0;
    // The current row itself is tested first, so repeating a search from a match finds the same
    // row until the position is moved.
    for (int r = std::max(pos_, 0); r < rowCount(); ++r) {
        const QVariant& v = value(r, 0);
        if (v.isNull()) continue;
        bool hit = false;
        if (asNumber) {
            // Comparing as numbers lets the answer 7 find a key stored as the text "007"; a key
            // that is no number cannot match here.
            bool ok = false;
            const double key = v.toString().trimmed().toDouble(&ok);
            hit = ok && key == wanted;
        } else {
            hit = v.toString().compare(answer, Qt::CaseInsensitive) == 0;
        }
        if (hit) {
            pos_ = r;
            return true;
        }
    }
    pos_ = rowCount();
    return false;
}

bool MasterRecords::findText(const QString& column, const QString& text) {
    const int c = columnOf(column);
    // An unknown column fails the loop condition at once and ends as no match. Null cells are not
    // skipped as in find: they read as empty text, so an empty search text matches them.
    for (int r = 0; r < rowCount() && c >= 0; ++r)
        if (value(r, c).toString().compare(text, Qt::CaseInsensitive) == 0) {
            pos_ = r;
            return true;
        }
    pos_ = rowCount();
    return false;
}

void MasterRecords::addNew() {
    // There is at most one pending row; a second call leaves it and beforeAdd_ as they are.
    if (adding_) return;
    beforeAdd_ = pos_;
    // Builds a row with one null value for each column.
    rows_.emplace_back(size_t(columns_.size()));
    pos_ = rowCount() - 1;
    adding_ = true;
}

void MasterRecords::cancelNew() {
    if (!adding_) return;
    // The pending row is the last one, because addNew appends it and deleting or refreshing does
    // nothing while it is pending.
    rows_.pop_back();
    adding_ = false;
    // beforeAdd_ may have stood after the last row: with 3 rows, 3 becomes 2. A position before
    // the first row, or an empty set, ends at 0.
    pos_ = std::min(beforeAdd_, rowCount() - 1);
    if (pos_ < 0) pos_ = 0;
}

QString MasterRecords::displayText(const QVariant& v) {
    return util::valueText(v);
}

QString MasterRecords::displayText(int position, const QVariant& v) const {
    return kindOf(position) == Kind::Money ? db::amountText(v) : displayText(v);
}

// Two empty answers differ here: a null QVariant is a value to store as null, while nullopt means
// the text does not fit and the save must be refused.
std::optional<QVariant> MasterRecords::toColumnValue(int position, const QVariant& boxValue) const {
    if (boxValue.metaType().id() != QMetaType::QString) return boxValue; // already typed
    const QString text = boxValue.toString();
    const Kind k = kindOf(position);
    // Text keeps its surrounding spaces, and only a truly empty box becomes null; the kinds below
    // are trimmed first, so spaces alone are null for them.
    if (k == Kind::Text || k == Kind::Other) return text.isEmpty() ? QVariant() : QVariant(text);
    const QString t = text.trimmed();
    if (t.isEmpty()) return QVariant();
    if (k == Kind::Date) {
        // The day comes before the month, so 03/04/2024 is 3 April.
        for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
            const QDate d = QDate::fromString(t, QLatin1String(f));
            if (d.isValid()) return QVariant(d);
        }
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        if (dt.isValid()) return QVariant(dt);
        return std::nullopt;
    }
    if (k == Kind::Real) {
        // A quantity through the reader of every typed quantity: at its scale
        // (1.23456 is 1.2346); a number it cannot hold (past the range, NaN) is
        // refused, naming it, rather than stored as another figure.
        if (const std::optional<double> q = util::readQuantity(t)) return QVariant(*q);
        return std::nullopt;
    }
    // Rejects the text as a whole, so "12abc" is refused before the amount or integer conversion
    // sees it.
    if (!readsAsNumber(t)) return std::nullopt;
    const QString number = QString(t).replace(QRegularExpression("[dD]"), "e");
    // An amount by its digits, as every amount typed is read; past the range it
    // is refused (valueRefusal names it).
    if (k == Kind::Money) {
        try {
            return db::Money::fromLeadingNumber(number).toVariant();
        } catch (const std::overflow_error&) {
            return std::nullopt;
        }
    }
    // "2.0" and "1e3" give 2 and 1000, while "2.5" is refused. The bound of 9.2e18 lies just
    // inside the range of qint64, about 9.22e18, so the cast below is defined.
    const double d = number.toDouble();
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.2e18) return std::nullopt;
    return QVariant(qint64(d));
}

// Meant for a text toColumnValue has already refused: the Integer branch words a refusal even for
// a text that would fit.
QString MasterRecords::valueRefusal(int position, const QString& text, const QString& field) const {
    const QString t = text.trimmed();
    switch (kindOf(position)) {
    case Kind::Real:
        return util::typedQuantityRefusal(field, t);
    case Kind::Money:
        if (!readsAsNumber(t)) return util::notANumber(field, t);
        // The conversion is repeated only for the message of its exception; an amount that
        // converts gives no refusal.
        try {
            db::Money::fromLeadingNumber(QString(t).replace(QRegularExpression("[dD]"), "e"));
        } catch (const std::overflow_error& e) {
            return field + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
        return {};
    case Kind::Integer:
        if (!readsAsNumber(t)) return util::notANumber(field, t);
        return QStringLiteral("%1: \"%2\" is not a number: it takes a whole number.").arg(field, t);
    default:
        return {};
    }
}

// An empty answer means the rows cannot be identified: writeAsRead refuses, readRow finds nothing
// and refreshCurrent leaves the row alone.
std::vector<int> MasterRecords::keyPositions() const {
    std::vector<int> keys;
    for (const QString& k : keyColumns_) {
        const int p = columnOf(k);
        if (p < 0) return {}; // a key the record set does not hold finds no row
        keys.push_back(p);
    }
    // Without named key columns, the first column of the query is the key.
    if (keyColumns_.isEmpty() && !columns_.isEmpty()) keys.push_back(0);
    return keys;
}

// Zero rows reached is an error as well as several. The Constraint kind makes isRowRefused accept
// it, so the caller reports a refused save instead of passing the exception on.
void MasterRecords::writeOneRow(const QString& sql, const db::Params& params) {
    // A key that does not tell the row shown from others would write them all: none is written.
    if (const int n = db_.exec(sql, params); n != 1)
        throw db::Error(db::Error::Kind::Constraint,
                        QStringLiteral("%1 rows of %2 hold the key of the row shown.").arg(n).arg(table_));
}

// Appends its values to params, so the values of any earlier placeholders must already be there:
// in an UPDATE those of SET come first.
QString MasterRecords::keyCondition(const std::vector<int>& keys, db::Params& params,
                                    const std::vector<QVariant>& row) const {
    QStringList terms;
    for (int k : keys) {
        const QVariant& v = row[size_t(k)];
        // In SQL "= NULL" is not true for any row, so a null key part needs its own form. A key of
        // a = 5 and b null gives "a = ? AND b IS NULL" with one parameter.
        if (v.isNull()) {
            terms << columns_[k] + QStringLiteral(" IS NULL");
        } else {
            terms << columns_[k] + QStringLiteral(" = ?");
            params.push_back(v);
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

std::optional<std::vector<QVariant>> MasterRecords::readRow(const std::vector<int>& keys,
                                                            const std::vector<QVariant>& keyRow) {
    if (keys.empty()) return std::nullopt;
    db::Params params;
    const QString where = keyCondition(keys, params, keyRow);
    // Selecting by columns_ in their own order puts result column c at position c of the row. The
    // three texts go in with one arg call, so a percent sign in a name is not taken for a
    // placeholder.
    const db::Result r = db_.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(columns_.join(", "), table_, where), params);
    if (r.empty()) return std::nullopt;
    std::vector<QVariant> row(size_t(columns_.size()));
    for (int c = 0; c < r.columnCount() && c < columns_.size(); ++c)
        row[size_t(c)] = r.at(0, c);
    return row;
}

// Converts the values, inserts them and reads the row back. On any failure adding_ stays true and
// the row stays pending, so the save can be tried again or cancelled.
SaveOutcome MasterRecords::saveNew(const std::vector<ColumnValue>& given, const NewRowStep& inTransaction,
                                   const RowStep& afterInsert) {
    SaveOutcome out;
    if (!adding_ || !hasCurrent()) {
        out.kind = SaveOutcome::Kind::Refused;
        return out;
    }
    // This reference is used again after the transaction, so the steps passed in must not add,
    // remove or re-read rows.
    std::vector<QVariant>& row = rows_[size_t(pos_)];
    std::vector<QVariant> typed;
    // An automatic key counts only when the record set has that column, since its new value is
    // stored at that position.
    const bool hasAutoKey = !autoKey_.isEmpty() && columnOf(autoKey_) >= 0;
    try {
        db_.transact(
            [&] {
                // The step may run more than once, so the values, typed and the SQL are built
                // afresh each time; a key handed out in an earlier run is not carried over.
                std::vector<ColumnValue> values = given;
                // Keys handed out for the new row are taken inside its posting.
                if (inTransaction) inTransaction(values);
                typed = row;
                QStringList names, marks;
                db::Params params;
                for (const auto& cv : values) {
                    if (cv.position < 0 || cv.position >= columns_.size()) continue;
                    // A value given for the automatic key is dropped; the database supplies it.
                    if (hasAutoKey && columns_[cv.position].compare(autoKey_, Qt::CaseInsensitive) == 0)
                        continue;
                    const auto v = toColumnValue(cv.position, cv.value);
                    if (!v) {
                        // out is filled before the throw because the exception carries only the
                        // column's name, which ends up in detail; position and typed let the
                        // caller point at the box.
                        out.position = cv.position;
                        out.typed = cv.value.toString();
                        throw db::Error(db::Error::Kind::Constraint, columns_[cv.position]);
                    }
                    typed[size_t(cv.position)] = *v;
                    if (v->isNull()) continue; // the database's default
                    names << columns_[cv.position];
                    marks << QStringLiteral("?");
                    params.push_back(*v);
                }
                // A row with no value at all is no row the table takes.
                if (names.isEmpty()) throw db::Error(db::Error::Kind::Constraint, table_);
                const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(table_, names.join(", "), marks.join(", "));
                // The new id goes into typed so that the read-back below can find the row when
                // that column is part of its key.
                if (hasAutoKey)
                    typed[size_t(columnOf(autoKey_))] = db_.insertReturningId(sql, params, autoKey_);
                else
                    db_.exec(sql, params);
                if (afterInsert) afterInsert();
            },
            // Running again only helps when a key handed out in the step was taken meanwhile.
            inTransaction ? 5 : 1);
    } catch (const db::Error& e) {
        if (e.kind() == db::Error::Kind::LockTimeout) {
            out.kind = SaveOutcome::Kind::Held;
            return out;
        }
        if (!isRowRefused(e)) throw; // a lost connection is no refused row: the guard tells it
        out.kind = SaveOutcome::Kind::Refused;
        out.detail = e.message();
        return out;
    }
    adding_ = false;
    // What the database made of the row (defaults, its own key).
    try {
        // The insert has already gone through, so a db::Error while reading back is swallowed and
        // the row keeps the values as sent.
        if (auto stored = readRow(keyPositions(), typed)) typed = std::move(*stored);
    } catch (const db::Error&) {
    }
    row = std::move(typed);
    return out;
}

SaveOutcome MasterRecords::saveCurrent(const std::vector<ColumnValue>& values, const RowStep& inTransaction) {
    SaveOutcome out;
    // For a pending row the step becomes afterInsert, so it runs after the row has been inserted.
    if (adding_) return saveNew(values, {}, inTransaction);
    if (!hasCurrent()) {
        out.kind = SaveOutcome::Kind::Refused;
        return out;
    }
    // Edits go into a copy, so a refused value or a failed write leaves the row as it was read.
    std::vector<QVariant> typed = rows_[size_t(pos_)];
    QStringList sets;
    db::Params params;
    for (const auto& cv : values) {
        if (cv.position < 0 || cv.position >= columns_.size()) continue;
        const auto v = toColumnValue(cv.position, cv.value);
        if (!v) {
            out.kind = SaveOutcome::Kind::Refused;
            out.detail = columns_[cv.position];
            out.position = cv.position;
            out.typed = cv.value.toString();
            return out;
        }
        // Boxes whose value is still the one read add nothing to the UPDATE, so the other columns
        // are not written.
        if (db::sameStoredValue(*v, typed[size_t(cv.position)])) continue;
        sets << columns_[cv.position] + QStringLiteral(" = ?");
        params.push_back(*v);
        typed[size_t(cv.position)] = *v;
    }
    if (sets.isEmpty() && !inTransaction) return out; // nothing changed
    const std::vector<int> keys = keyPositions();
    out = writeAsRead([&] {
        if (!sets.isEmpty()) {
            // The condition uses the row as read, not typed, because the table still holds the old
            // key. Editing a key from 5 to 7 sets 7 where the key is 5, and the read-back then
            // looks for 7.
            const QString where = keyCondition(keys, params, rows_[size_t(pos_)]);
            writeOneRow(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table_, sets.join(", "), where), params);
        }
        if (inTransaction) inTransaction();
    });
    // writeAsRead may have replaced or removed the current row by now, so typed must not be stored
    // over it.
    if (!out.ok()) return out;
    // What the database made of the row (its own forms of the values written),
    // found by its key as written: the key may have been edited too.
    try {
        if (auto stored = readRow(keys, typed)) typed = std::move(*stored);
    } catch (const db::Error&) {
    }
    rows_[size_t(pos_)] = std::move(typed);
    return out;
}

SaveOutcome MasterRecords::deleteCurrent() {
    SaveOutcome out;
    // A pending row is not in the table yet; cancelNew is the way to discard it.
    if (adding_ || !hasCurrent()) {
        out.kind = SaveOutcome::Kind::Refused;
        return out;
    }
    out = writeAsRead([&] {
        db::Params params;
        const QString where = keyCondition(keyPositions(), params, rows_[size_t(pos_)]);
        writeOneRow(QStringLiteral("DELETE FROM %1 WHERE %2").arg(table_, where), params);
    });
    // The row leaves memory only once the DELETE has gone through.
    if (out.ok()) dropCurrent();
    return out;
}

// Callers must make sure there is a current row, since it is read here without a check.
SaveOutcome MasterRecords::writeAsRead(const std::function<void()>& write) {
    SaveOutcome out;
    const std::vector<int> keys = keyPositions();
    if (keys.empty()) {
        out.kind = SaveOutcome::Kind::Refused;
        out.detail = QStringLiteral("The rows of %1 are read without their key.").arg(table_);
        return out;
    }
    const std::vector<QVariant>& row = rows_[size_t(pos_)];
    QStringList keyColumns, read;
    db::Params key, values;
    for (int k : keys) {
        keyColumns << columns_[k];
        key.push_back(row[size_t(k)]);
    }
    // Columns the query adds from elsewhere are left out, as the table has nothing to compare them
    // with. Names and values are pushed in step, so the two lists match by index.
    for (int c : inTable_) {
        read << columns_[c];
        values.push_back(row[size_t(c)]);
    }
    const db::RowAsRead asRead = db::RowAsRead::of(table_, keyColumns, key, read, values);
    try {
        db_.transact([&] {
            // Throws when the stored row differs, so the write is not reached.
            asRead.requireAsRead(db_);
            write();
        });
        return out;
    } catch (const db::RowChangedMeanwhile& e) {
        std::optional<std::vector<QVariant>> stored;
        // The row can vanish between the failed comparison and this read; finding nothing is then
        // treated as removed.
        if (!e.removed()) stored = readRow(keys, row);
        if (!stored) {
            out.kind = SaveOutcome::Kind::RemovedMeanwhile;
            dropCurrent();
            return out;
        }
        out.kind = SaveOutcome::Kind::ChangedMeanwhile;
        // Must come before the assignment below: row refers to the very element that stored is
        // moved into.
        for (int c : inTable_)
            if (!db::sameStoredValue((*stored)[size_t(c)], row[size_t(c)])) out.columns << columns_[c];
        rows_[size_t(pos_)] = std::move(*stored);
        return out;
    } catch (const db::Error& e) {
        if (e.kind() == db::Error::Kind::LockTimeout) {
            out.kind = SaveOutcome::Kind::Held;
            return out;
        }
        if (!isRowRefused(e)) throw; // a lost connection is no refused row: the guard tells it
        out.kind = SaveOutcome::Kind::Refused;
        out.detail = e.message();
        return out;
    }
}

// Needs a current row, as erasing at the end is undefined.
void MasterRecords::dropCurrent() {
    rows_.erase(rows_.begin() + pos_);
    // The following row slides into the same position. Dropping the last of 3 rows moves 2 to 1;
    // dropping the only row ends at 0, which is after the last.
    if (pos_ >= rowCount()) pos_ = rowCount() - 1;
    if (pos_ < 0) pos_ = 0;
}

bool MasterRecords::refreshCurrent() {
    // True here means only that nothing was dropped: without a current row, with a pending one or
    // without a key, the table is not asked.
    if (!hasCurrent() || adding_ || keyPositions().empty()) return true;
    auto stored = readRow(keyPositions(), rows_[size_t(pos_)]);
    if (!stored) {
        dropCurrent();
        return false;
    }
    rows_[size_t(pos_)] = std::move(*stored);
    return true;
}

} // namespace masterform
