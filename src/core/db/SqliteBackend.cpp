// SQLite through its C API, on the connection Qt's SQLite driver opened.
#include "db/private/Backend_p.h"

#include <QElapsedTimer>
#include <QHash>
#include <algorithm>
#include <iterator>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace {

// Runs SQL on a borrowed connection handle. exec(), query() and value() share one path: prepare()
// finds or compiles the statement, bind() sets its parameters, step() runs it and done() makes it
// ready for reuse. Cursors use the same helpers on a statement of their own.
class SqliteBackend : public Backend {
    // Copies share the raw statement pointer and there is no destructor, so whoever holds the
    // Stmt, the cache or a cursor, must finalize it exactly once.
    struct Stmt {
        sqlite3_stmt* s = nullptr;
        // -1 means describe() has not run yet; 0 is a real count, for a statement that returns no
        // columns.
        int cols = -1;
        std::vector<char> isDate;
        QStringList names;
    };

public:
    SqliteBackend(sqlite3* h, QString connName) : h_(h), connName_(std::move(connName)) {}
    ~SqliteBackend() override {
        // The timeout set below also replaces waitForWriter, as SQLite keeps one busy handler per
        // connection. Left in place, it would be called with a pointer to this destroyed object.
        close();
        // Qt's driver keeps the handle a little longer: it waits on its own from now on.
        sqlite3_busy_timeout(h_, lockWaitMs);
    }

    void applyLockWait() override { sqlite3_busy_handler(h_, &SqliteBackend::waitForWriter, this); }

    void close() override {
        // SQLite cannot fully close a connection while statements on it are unfinalized. Emptying
        // the cache afterwards makes a second close() harmless.
        for (auto& st : cache_)
            sqlite3_finalize(st.s);
        cache_.clear();
    }

    [[noreturn]] void fail(const QString& sql) {
        const int ext = sqlite3_extended_errcode(h_);
        // The low byte of an extended code is the primary one: SQLITE_CONSTRAINT_UNIQUE is 2067,
        // that is 8 * 256 + 19, and 19 is SQLITE_CONSTRAINT.
        const int rc = ext & 0xff;
        // For a BUSY, gaveUp_ is read and cleared in one go, so a wait that ran out marks one
        // failure as LockTimeout and a later BUSY is judged afresh.
        Error::Kind k = Error::Kind::Other;
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            k = Error::Kind::UniqueViolation;
        else if (rc == SQLITE_CONSTRAINT)
            k = Error::Kind::Constraint;
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            k = std::exchange(gaveUp_, false) ? Error::Kind::LockTimeout : Error::Kind::Busy;
        if (k == Error::Kind::LockTimeout) throw Error(k, heldMessage(), sql);
        throw Error(k, QString::fromUtf8(sqlite3_errmsg(h_)), sql);
    }

    // The exact SQL text is the cache key, so values belong in parameters, not in the text. The
    // returned reference points into the hash and a later insert may move it: do not hold it
    // across another prepare().
    Stmt& prepare(const QString& sql) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) return *it;
        const QByteArray u = sql.toUtf8();
        Stmt st;
        // The persistent flag tells SQLite that the statement will be kept for long. On failure
        // the pointer is null, so there is nothing to free and nothing enters the cache.
        if (sqlite3_prepare_v3(h_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st.s, nullptr) !=
            SQLITE_OK)
            fail(sql);
        return *cache_.insert(sql, st);
    }

    void bind(Stmt& st, const QString& sql, const Params& p) {
        sqlite3_stmt* s = st.s;
        const int n = sqlite3_bind_parameter_count(s);
        // SQLite treats an unbound parameter as NULL, so without this check a list that is too
        // short would run with wrong values instead of failing.
        if (n != int(p.size()))
            throw Error(Error::Kind::Other,
                        QStringLiteral("The statement takes %1 parameter(s), %2 given").arg(n).arg(p.size()),
                        sql);
        for (int i = 0; i < n; ++i) {
            const QVariant& v = p[size_t(i)];
            int rc = SQLITE_OK;
            // In Qt 6 a variant holding a null QString is not itself null, so it passes this test
            // and reaches the string case below.
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(s, i + 1);
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool:
                    rc = sqlite3_bind_int(s, i + 1, v.toBool() ? 1 : 0);
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::LongLong:
                case QMetaType::Long:
                case QMetaType::Char:
                case QMetaType::SChar:
                case QMetaType::UChar:
                    rc = sqlite3_bind_int64(s, i + 1, v.toLongLong());
                    break;
                case QMetaType::ULongLong:
                case QMetaType::ULong:
                    rc = sqlite3_bind_int64(s, i + 1, qint64(v.toULongLong()));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rc = sqlite3_bind_double(s, i + 1, v.toDouble());
                    break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    // b goes out of scope before the statement runs, so SQLite must take its own
                    // copy (SQLITE_TRANSIENT).
                    rc = sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QString: {
                    // The parameters outlive the statement's run, and done() drops the bindings.
                    // A null one is the empty text, as toDbValue writes it for the other engines.
                    const QString& t = *static_cast<const QString*>(v.constData());
                    // The length is in bytes, two per UTF-16 unit: "P01" gives 6.
                    rc = t.isNull()
                             ? sqlite3_bind_text16(s, i + 1, u"", 0, SQLITE_STATIC)
                             : sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
                    break;
                }
                default: {
                    const QVariant dv = toDbValue(v, Engine::SQLite);
                    if (dv.isNull()) {
                        rc = sqlite3_bind_null(s, i + 1);
                        break;
                    }
                    // Unlike the caller's string above, t is a local, so SQLite has to copy it.
                    const QString t = dv.toString();
                    rc = sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK) fail(sql);
        }
    }

    void describe(Stmt& st) {
        // The description is made once and kept with the cached statement.
        if (st.cols >= 0) return;
        st.cols = sqlite3_column_count(st.s);
        st.isDate.assign(size_t(st.cols), 0);
        for (int c = 0; c < st.cols; ++c) {
            st.names << QString::fromUtf8(sqlite3_column_name(st.s, c));
            // SQLite gives a declared type only for a result column taken straight from a table
            // column. An expression such as MAX(...) has none, so its dates come back as text.
            if (const char* d = sqlite3_column_decltype(st.s, c)) {
                const QByteArray t = QByteArray(d).toUpper();
                st.isDate[size_t(c)] = (t.startsWith("DATE") || t.startsWith("TIMESTAMP")) ? 1 : 0;
            }
        }
    }

    QVariant columnValue(const Stmt& st, int c) {
        sqlite3_stmt* s = st.s;
        // SQLite types each cell, not the column, so one column can yield different variant types
        // from row to row.
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(s, c)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(s, c));
        case SQLITE_BLOB: {
            const void* b = sqlite3_column_blob(s, c);
            return QVariant(QByteArray(static_cast<const char*>(b), sqlite3_column_bytes(s, c)));
        }
        case SQLITE_NULL:
            return QVariant();
        default: {
            // The text is fetched before its byte count, because fetching may convert the cell and
            // change its length.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            const QString str = QString::fromUtf8(t, sqlite3_column_bytes(s, c));
            // Text that fits none of the date forms is returned unchanged as a string.
            if (st.isDate[size_t(c)]) {
                QDateTime dt = QDateTime::fromString(str, Qt::ISODateWithMs);
                if (!dt.isValid()) dt = QDateTime::fromString(str, Qt::ISODate);
                if (!dt.isValid()) {
                    const QDate d = QDate::fromString(str, Qt::ISODate);
                    if (d.isValid()) dt = d.startOfDay();
                }
                if (dt.isValid()) return QVariant(dt);
            }
            return QVariant(str);
        }
        }
    }

    int step(Stmt& st, const QString& sql) {
        const int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            // The cached statement must be reusable after an error too. Resetting keeps the failed
            // run's error code on the connection, so fail() can still read it.
            done(st);
            fail(sql);
        }
        return rc;
    }

    // Ready for the next run; no binding keeps pointing at the caller's text.
    static void done(Stmt& st) {
        // A reset ends the run, and with it the statement's hold on the database, but keeps the
        // bindings; those need the second call.
        sqlite3_reset(st.s);
        sqlite3_clear_bindings(st.s);
    }

    int exec(const QString& sql, const Params& p) override {
        Stmt& st = prepare(sql);
        bind(st, sql, p);
        while (step(st, sql) == SQLITE_ROW) {
        }
        done(st);
        // The count has meaning only after INSERT, UPDATE or DELETE; SQLite leaves it as it was
        // for other statements.
        return sqlite3_changes(h_);
    }

    Result query(const QString& sql, const Params& p) override {
        Stmt& st = prepare(sql);
        bind(st, sql, p);
        describe(st);
        Result r;
        r.columns = st.names;
        // Cells are stored flat, row after row: with three columns, row 1, column 2 (both from 0)
        // is at index 5.
        while (step(st, sql) == SQLITE_ROW)
            for (int c = 0; c < st.cols; ++c)
                r.cells.push_back(columnValue(st, c));
        done(st);
        return r;
    }

    QVariant value(const QString& sql, const Params& p) override {
        Stmt& st = prepare(sql);
        bind(st, sql, p);
        describe(st);
        QVariant v;
        // Only the first row is read. No row and a NULL cell both give an invalid QVariant.
        if (step(st, sql) == SQLITE_ROW && st.cols > 0) v = columnValue(st, 0);
        done(st);
        return v;
    }

    qint64 insertReturningId(const QString& sql, const Params& p, const QString&) override {
        exec(sql, p);
        // The id belongs to the connection's latest insert, so no other statement may run between
        // the two calls.
        return sqlite3_last_insert_rowid(h_);
    }

    // A cursor gets a statement of its own: the cached ones may run again while
    // it is still open (a query per row of a report).
    class SqliteCursor : public CursorImpl {
    public:
        // The parameters are moved in before binding, so the bound text pointers refer to the
        // cursor's own strings and stay valid after the caller's are gone.
        SqliteCursor(SqliteBackend& b, QString sql, Params p)
            : b_(b), sql_(std::move(sql)), params_(std::move(p)) {
            const QByteArray u = sql_.toUtf8();
            if (sqlite3_prepare_v2(b_.h_, u.constData(), int(u.size()), &st_.s, nullptr) != SQLITE_OK) {
                sqlite3_finalize(st_.s);
                st_.s = nullptr;
                b_.fail(sql_);
            }
            try {
                b_.bind(st_, sql_, params_);
            } catch (...) {
                // A constructor that throws gets no destructor call, so the statement must be
                // freed here.
                sqlite3_finalize(st_.s);
                st_.s = nullptr;
                throw;
            }
            b_.describe(st_);
            columns = st_.names;
        }
        ~SqliteCursor() override { close(); }
        bool next() override {
            // Stepping a finished statement would start the query over. As close() clears the
            // pointer at the end, further calls keep returning false.
            if (!st_.s) return false;
            const int rc = sqlite3_step(st_.s);
            if (rc == SQLITE_ROW) return true;
            if (rc == SQLITE_DONE) {
                close();
                return false;
            }
            // The error text is the connection's; read it before the statement goes.
            try {
                b_.fail(sql_);
            } catch (...) {
                close();
                throw;
            }
        }
        QVariant value(int c) const override { return b_.columnValue(st_, c); }
        bool isNull(int c) const override { return sqlite3_column_type(st_.s, c) == SQLITE_NULL; }
        QString text(int c) const override {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_.s, c));
            return t ? QString::fromUtf8(t, sqlite3_column_bytes(st_.s, c)) : QString();
        }
        // The view points into SQLite's memory: it holds only until the next next() or close(), or
        // until another read converts the same cell. Copy what must last longer.
        QByteArrayView utf8(int c) const override {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_.s, c));
            return t ? QByteArrayView(t, sqlite3_column_bytes(st_.s, c)) : QByteArrayView();
        }
        // NULL reads as 0 here and in integer(); use isNull() to tell them apart.
        double number(int c) const override { return sqlite3_column_double(st_.s, c); }
        qint64 integer(int c) const override { return sqlite3_column_int64(st_.s, c); }
        QDateTime dateTime(int c) const override {
            const QVariant v = value(c);
            // Columns with a declared date type arrive parsed; computed ones arrive as text and
            // are parsed below. NULL gives an invalid QDateTime.
            if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
            const QString str = v.toString();
            QDateTime dt = QDateTime::fromString(str, Qt::ISODateWithMs);
            if (!dt.isValid()) dt = QDateTime::fromString(str, Qt::ISODate);
            return dt;
        }
        void close() override {
            if (st_.s) sqlite3_finalize(st_.s);
            st_.s = nullptr;
        }

    private:
        SqliteBackend& b_;
        QString sql_;
        Params params_; // bound without copying: they live as long as the statement
        Stmt st_;
    };

    // Every cursor steps through the file's pages as it is read.
    std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p, Reading) override {
        return std::make_unique<SqliteCursor>(*this, sql, p);
    }

    void execRaw(const QString& sql) override {
        char* err = nullptr;
        // Unlike prepare(), which compiles only the first statement of a text, this runs all of
        // them in turn. The separate message is freed because fail() reads the connection's own.
        if (sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            sqlite3_free(err);
            fail(sql);
        }
    }

private:
    // Waits for the writer's lock another connection holds, in the steps
    // SQLite's own busy timeout takes, and notes when the wait ran out: that
    // BUSY is a lock timeout. One that comes without a wait (a reader that
    // cannot become the writer) is worth running the posting again.
    static int waitForWriter(void* self, int count) {
        auto* b = static_cast<SqliteBackend*>(self);
        // SQLite counts the calls within one wait from 0, so 0 starts a new wait and its clock.
        if (count == 0) {
            b->waited_.start();
            b->gaveUp_ = false;
        }
        // Measured time is used, not the sum of the sleeps, which can overrun. Returning 0 makes
        // SQLite report BUSY; 1 makes it try again.
        const qint64 left = b->lockWaitMs - b->waited_.elapsed();
        if (left <= 0) {
            b->gaveUp_ = true;
            return 0;
        }
        static const int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
        // The twelve steps add up to 328 ms, then each is 100 ms. The last is cut to what remains:
        // with 40 ms left it sleeps 40, and the next call gives up.
        const int step = count < int(std::size(steps)) ? steps[count] : 100;
        sqlite3_sleep(int(std::min<qint64>(step, left)));
        return 1;
    }

    sqlite3* h_;
    QString connName_;
    QHash<QString, Stmt> cache_;
    QElapsedTimer waited_;
    bool gaveUp_ = false; // the last wait for the writer's lock ran out
};

} // namespace

std::unique_ptr<Backend> detail::makeSqliteBackend(sqlite3* h, QString connName) {
    return std::make_unique<SqliteBackend>(h, std::move(connName));
}

} // namespace db
