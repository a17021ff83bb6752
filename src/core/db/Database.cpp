#include "db/Database.h"
#include "db/StatementObserver.h"

#include "db/BadValue.h"
#include "db/ColumnNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <deque>
#include <sqlite3.h>

namespace db {

// ---------------------------------------------------------------- values

namespace {

const QString kDateTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");
const QString kPgDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

} // namespace

QVariant toDbValue(const QVariant& v, Engine e) {
    if (!v.isValid() || v.isNull()) return QVariant();
    const QString& fmt = e == Engine::SQLite ? kDateTimeFormat : kPgDateTimeFormat;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QVariant(v.toBool() ? 1 : 0);
    case QMetaType::QDate:
        return QVariant(v.toDate().startOfDay().toString(fmt));
    case QMetaType::QDateTime:
        return QVariant(v.toDateTime().toString(fmt));
    case QMetaType::QTime:
        return QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
    default:
        return v;
    }
}

QString likeEscape(const QString& t) {
    QString out;
    out.reserve(t.size() + 4);
    for (const QChar c : t) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}
QString likeContains(const QString& t) {
    return QLatin1Char('%') + likeEscape(t) + QLatin1Char('%');
}
QString likePrefix(const QString& t) {
    return likeEscape(t) + QLatin1Char('%');
}

int Result::column(const QString& name) const {
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Result::value(int row, const QString& name) const {
    const int c = column(name);
    if (c < 0) throw Error(Error::Kind::Other, QStringLiteral("No column %1 in the result").arg(name));
    return at(row, c);
}

// ---------------------------------------------------------------- cursors

class CursorImpl {
public:
    virtual ~CursorImpl() = default;
    virtual bool next() = 0;
    virtual QVariant value(int c) const = 0;
    virtual bool isNull(int c) const = 0;
    virtual QString text(int c) const { return isNull(c) ? QString() : value(c).toString(); }
    virtual QByteArrayView utf8(int c) const {
        if (scratch.size() <= c) scratch.resize(c + 1);
        scratch[c] = text(c).toUtf8();
        return scratch[c];
    }
    virtual double number(int c) const { return isNull(c) ? 0.0 : value(c).toDouble(); }
    virtual qint64 integer(int c) const { return isNull(c) ? 0 : value(c).toLongLong(); }
    virtual QDateTime dateTime(int c) const { return value(c).toDateTime(); }
    virtual void close() = 0;
    QStringList columns;
    mutable QList<QByteArray> scratch; // utf8() of the current row, per column
};

Cursor::Cursor() = default;
Cursor::Cursor(std::unique_ptr<CursorImpl> impl) : impl_(std::move(impl)) {}
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;
Cursor::~Cursor() {
    close();
}

const QStringList& Cursor::columns() const {
    static const QStringList none;
    return impl_ ? impl_->columns : none;
}
int Cursor::column(const QString& name) const {
    const QStringList& cs = columns();
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}
bool Cursor::next() {
    return impl_ && impl_->next();
}
QVariant Cursor::value(int c) const {
    return impl_->value(c);
}
bool Cursor::isNull(int c) const {
    return impl_->isNull(c);
}
QString Cursor::text(int c) const {
    return impl_->text(c);
}
QByteArrayView Cursor::utf8(int c) const {
    return impl_->utf8(c);
}
double Cursor::number(int c) const {
    return impl_->number(c);
}
qint64 Cursor::integer(int c) const {
    return impl_->integer(c);
}
QDateTime Cursor::dateTime(int c) const {
    return impl_->dateTime(c);
}
void Cursor::close() {
    if (impl_) {
        impl_->close();
        impl_.reset();
    }
}

// ---------------------------------------------------------------- backends

class Backend {
public:
    virtual std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p) = 0;
    virtual ~Backend() = default;
    virtual int exec(const QString& sql, const Params& p) = 0;
    virtual Result query(const QString& sql, const Params& p) = 0;
    virtual QVariant value(const QString& sql, const Params& p) = 0;
    virtual qint64 insertReturningId(const QString& sql, const Params& p, const QString& idColumn) = 0;
    virtual void execRaw(const QString& sql) = 0;
    virtual void close() = 0;
};

namespace {

// ---- SQLite through its C API on Qt's connection

class SqliteBackend : public Backend {
    struct Stmt {
        sqlite3_stmt* s = nullptr;
        int cols = -1;
        std::vector<char> isDate;
        QStringList names;
    };

public:
    SqliteBackend(sqlite3* h, QString connName) : h_(h), connName_(std::move(connName)) {}
    ~SqliteBackend() override { close(); }

    void close() override {
        for (auto& st : cache_)
            sqlite3_finalize(st.s);
        cache_.clear();
    }

    [[noreturn]] void fail(const QString& sql) {
        const int ext = sqlite3_extended_errcode(h_);
        const int rc = ext & 0xff;
        Error::Kind k = Error::Kind::Other;
        if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY)
            k = Error::Kind::UniqueViolation;
        else if (rc == SQLITE_CONSTRAINT)
            k = Error::Kind::Constraint;
        else if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            k = Error::Kind::Busy;
        throw Error(k, QString::fromUtf8(sqlite3_errmsg(h_)), sql);
    }

    Stmt& prepare(const QString& sql) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) return *it;
        const QByteArray u = sql.toUtf8();
        Stmt st;
        if (sqlite3_prepare_v3(h_, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st.s, nullptr) !=
            SQLITE_OK)
            fail(sql);
        return *cache_.insert(sql, st);
    }

    void bind(Stmt& st, const QString& sql, const Params& p) {
        sqlite3_stmt* s = st.s;
        const int n = sqlite3_bind_parameter_count(s);
        if (n != int(p.size()))
            throw Error(Error::Kind::Other,
                        QStringLiteral("The statement takes %1 parameter(s), %2 given").arg(n).arg(p.size()),
                        sql);
        for (int i = 0; i < n; ++i) {
            const QVariant& v = p[size_t(i)];
            int rc = SQLITE_OK;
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
                    rc = sqlite3_bind_blob(s, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                case QMetaType::QString: {
                    // The parameters outlive the statement's run, and done() drops the bindings.
                    const QString& t = *static_cast<const QString*>(v.constData());
                    rc = sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_STATIC);
                    break;
                }
                default: {
                    const QString t = toDbValue(v, Engine::SQLite).toString();
                    rc = sqlite3_bind_text16(s, i + 1, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                }
                }
            }
            if (rc != SQLITE_OK) fail(sql);
        }
    }

    void describe(Stmt& st) {
        if (st.cols >= 0) return;
        st.cols = sqlite3_column_count(st.s);
        st.isDate.assign(size_t(st.cols), 0);
        for (int c = 0; c < st.cols; ++c) {
            st.names << QString::fromUtf8(sqlite3_column_name(st.s, c));
            if (const char* d = sqlite3_column_decltype(st.s, c)) {
                const QByteArray t = QByteArray(d).toUpper();
                st.isDate[size_t(c)] = (t.startsWith("DATE") || t.startsWith("TIMESTAMP")) ? 1 : 0;
            }
        }
    }

    QVariant columnValue(const Stmt& st, int c) {
        sqlite3_stmt* s = st.s;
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
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
            const QString str = QString::fromUtf8(t, sqlite3_column_bytes(s, c));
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
            done(st);
            fail(sql);
        }
        return rc;
    }

    // Ready for the next run; no binding keeps pointing at the caller's text.
    static void done(Stmt& st) {
        sqlite3_reset(st.s);
        sqlite3_clear_bindings(st.s);
    }

    int exec(const QString& sql, const Params& p) override {
        Stmt& st = prepare(sql);
        bind(st, sql, p);
        while (step(st, sql) == SQLITE_ROW) {
        }
        done(st);
        return sqlite3_changes(h_);
    }

    Result query(const QString& sql, const Params& p) override {
        Stmt& st = prepare(sql);
        bind(st, sql, p);
        describe(st);
        Result r;
        r.columns = st.names;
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
        if (step(st, sql) == SQLITE_ROW && st.cols > 0) v = columnValue(st, 0);
        done(st);
        return v;
    }

    qint64 insertReturningId(const QString& sql, const Params& p, const QString&) override {
        exec(sql, p);
        return sqlite3_last_insert_rowid(h_);
    }

    // A cursor gets a statement of its own: the cached ones may run again while
    // it is still open (a query per row of a report).
    class SqliteCursor : public CursorImpl {
    public:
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
                sqlite3_finalize(st_.s);
                st_.s = nullptr;
                throw;
            }
            b_.describe(st_);
            columns = st_.names;
        }
        ~SqliteCursor() override { close(); }
        bool next() override {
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
        QByteArrayView utf8(int c) const override {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_.s, c));
            return t ? QByteArrayView(t, sqlite3_column_bytes(st_.s, c)) : QByteArrayView();
        }
        double number(int c) const override { return sqlite3_column_double(st_.s, c); }
        qint64 integer(int c) const override { return sqlite3_column_int64(st_.s, c); }
        QDateTime dateTime(int c) const override {
            const QVariant v = value(c);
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

    std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p) override {
        return std::make_unique<SqliteCursor>(*this, sql, p);
    }

    void execRaw(const QString& sql) override {
        char* err = nullptr;
        if (sqlite3_exec(h_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
            sqlite3_free(err);
            fail(sql);
        }
    }

private:
    sqlite3* h_;
    QString connName_;
    QHash<QString, Stmt> cache_;
};

// ---- any other engine through Qt's drivers

class QtBackend : public Backend {
public:
    QtBackend(Engine e, QString connName) : engine_(e), connName_(std::move(connName)) {}
    ~QtBackend() override { close(); }
    void close() override { cache_.clear(); }

    QSqlDatabase qdb() const { return QSqlDatabase::database(connName_, false); }

    [[noreturn]] void fail(const QSqlError& err, const QString& sql) {
        const QString code = err.nativeErrorCode();
        Error::Kind k = Error::Kind::Other;
        if (engine_ == Engine::PostgreSQL) {
            if (code == QLatin1String("23505"))
                k = Error::Kind::UniqueViolation;
            else if (code.startsWith(QLatin1String("23")))
                k = Error::Kind::Constraint;
            else if (code == QLatin1String("40P01") || code == QLatin1String("40001") ||
                     code == QLatin1String("55P03"))
                k = Error::Kind::Busy;
            else if (code.startsWith(QLatin1String("08")))
                k = Error::Kind::Connection;
        } else if (engine_ == Engine::MySQL) {
            if (code == QLatin1String("1062")) k = Error::Kind::UniqueViolation;
            if (code == QLatin1String("1213") || code == QLatin1String("1205")) k = Error::Kind::Busy;
        }
        if (err.type() == QSqlError::ConnectionError) k = Error::Kind::Connection;
        QString text = err.text();
        if (engine_ == Engine::PostgreSQL && !err.databaseText().isEmpty()) {
            // The server's first line says what went wrong; its DETAIL lines
            // repeat the refused row (passwords included), which no message
            // shown to a user may carry.
            text = err.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
            if (text.startsWith(QLatin1String("ERROR:"))) text = text.mid(6).trimmed();
        }
        // Class 22: a data exception, the value itself was refused.
        if (engine_ == Engine::PostgreSQL && code.startsWith(QLatin1String("22")))
            throw BadValue(k, text, sql);
        throw Error(k, text, sql);
    }

    QSqlQuery& run(const QString& sql, const Params& p) {
        drainStreaming();
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            auto q = std::make_shared<QSqlQuery>(qdb());
            q->setForwardOnly(true);
            if (!q->prepare(sql)) fail(q->lastError(), sql);
            it = cache_.insert(sql, q);
        }
        QSqlQuery& q = **it;
        for (size_t i = 0; i < p.size(); ++i)
            q.bindValue(int(i), toDbValue(p[i], engine_));
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            // A statement that failed may have left the driver's prepared copy unusable.
            cache_.remove(sql);
            fail(e, sql);
        }
        return q;
    }

    static QVariant clean(const QVariant& v) { return v.isNull() ? QVariant() : v; }

    int exec(const QString& sql, const Params& p) override {
        QSqlQuery& q = run(sql, p);
        const int n = q.numRowsAffected();
        q.finish();
        return n;
    }

    Result query(const QString& sql, const Params& p) override {
        QSqlQuery& q = run(sql, p);
        Result r;
        const QSqlRecord rec = q.record();
        const int cols = rec.count();
        for (int c = 0; c < cols; ++c)
            r.columns << rec.fieldName(c);
        while (q.next())
            for (int c = 0; c < cols; ++c)
                r.cells.push_back(clean(q.value(c)));
        q.finish();
        return r;
    }

    QVariant value(const QString& sql, const Params& p) override {
        QSqlQuery& q = run(sql, p);
        QVariant v;
        if (q.next()) v = clean(q.value(0));
        q.finish();
        return v;
    }

    qint64 insertReturningId(const QString& sql, const Params& p, const QString& idColumn) override {
        if (engine_ == Engine::PostgreSQL)
            return value(sql + QStringLiteral(" RETURNING ") + idColumn, p).toLongLong();
        QSqlQuery& q = run(sql, p);
        const qint64 id = q.lastInsertId().toLongLong();
        q.finish();
        return id;
    }

    void execRaw(const QString& sql) override {
        drainStreaming();
        QSqlQuery q(qdb());
        if (!q.exec(sql)) fail(q.lastError(), sql);
    }

    // Forward-only, so the drivers that can (PostgreSQL's single-row mode,
    // MySQL's unbuffered result) hand the rows over as they come. Such a
    // connection runs nothing else while rows are still coming, so before
    // another statement runs the open cursor reads the rest of its rows ahead.
    class QtCursor : public CursorImpl {
    public:
        QtCursor(QtBackend& b, const QString& sql, const Params& p) : b_(b), q_(b.qdb()) {
            b_.drainStreaming();
            q_.setForwardOnly(true);
            if (!q_.prepare(sql)) b.fail(q_.lastError(), sql);
            for (size_t i = 0; i < p.size(); ++i)
                q_.bindValue(int(i), toDbValue(p[i], b.engine_));
            if (!q_.exec()) b.fail(q_.lastError(), sql);
            const QSqlRecord rec = q_.record();
            for (int c = 0; c < rec.count(); ++c)
                columns << rec.fieldName(c);
            b_.streaming_ = this;
        }
        ~QtCursor() override { close(); }
        bool next() override {
            if (!ahead_.empty()) {
                row_ = std::move(ahead_.front());
                ahead_.pop_front();
                return true;
            }
            if (b_.streaming_ != this) return false;
            if (q_.next()) {
                readRow(row_);
                return true;
            }
            close();
            return false;
        }
        QVariant value(int c) const override { return row_.at(size_t(c)); }
        bool isNull(int c) const override { return row_.at(size_t(c)).isNull(); }
        void drain() {
            std::vector<QVariant> r;
            while (q_.next()) {
                readRow(r);
                ahead_.push_back(std::move(r));
            }
            finish();
        }
        void close() override {
            ahead_.clear();
            finish();
        }

    private:
        void readRow(std::vector<QVariant>& r) {
            const int n = int(columns.size());
            r.resize(size_t(n));
            for (int c = 0; c < n; ++c)
                r[size_t(c)] = clean(q_.value(c));
        }
        void finish() {
            if (b_.streaming_ == this) b_.streaming_ = nullptr;
            if (q_.isActive()) q_.finish();
        }
        QtBackend& b_;
        QSqlQuery q_;
        std::vector<QVariant> row_;
        std::deque<std::vector<QVariant>> ahead_;
    };

    void drainStreaming() {
        if (streaming_) streaming_->drain();
    }

    std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p) override {
        return std::make_unique<QtCursor>(*this, sql, p);
    }

private:
    Engine engine_;
    QString connName_;
    QHash<QString, std::shared_ptr<QSqlQuery>> cache_;
    QtCursor* streaming_ = nullptr;
};

} // namespace

// ---------------------------------------------------------------- Database

QString Database::sqliteFile(const ConnectionSpec& spec, const QString& baseDir) {
    QString path = spec.dataSource;
    if (path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:"))) return {};
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path)) path = QDir(baseDir).filePath(path);
    return path;
}

std::unique_ptr<Database> Database::open(const ConnectionSpec& spec, const QString& baseDir,
                                         const QString& connectionName) {
    std::unique_ptr<Database> d(new Database);
    d->engine_ = spec.engine;
    d->connectionName_ = connectionName;
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);

    auto failOpen = [&](const QString& what) -> void {
        {
            QSqlDatabase q = QSqlDatabase::database(connectionName, false);
            q.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(Error::Kind::Connection, what);
    };

    switch (spec.engine) {
    case Engine::SQLite: {
        const QString file = sqliteFile(spec, baseDir);
        const QString path = file.isEmpty() ? spec.dataSource : file;
        if (!file.isEmpty()) QDir().mkpath(QFileInfo(file).absolutePath());
        QSqlDatabase q = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        q.setDatabaseName(path);
        if (!q.open())
            failOpen(QStringLiteral("Cannot open the database %1: %2").arg(path, q.lastError().text()));
        const QVariant hv = q.driver()->handle();
        sqlite3* h = nullptr;
        if (hv.isValid() && qstrcmp(hv.typeName(), "sqlite3*") == 0)
            h = *static_cast<sqlite3* const*>(hv.data());
        if (!h) failOpen(QStringLiteral("The SQLite driver gave no handle"));
        sqlite3_busy_timeout(h, 15000);
        d->b_ = std::make_unique<SqliteBackend>(h, connectionName);
        try {
            if (path != QLatin1String(":memory:")) {
                d->b_->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
                d->b_->execRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
            }
            // Touch the file so that a database that is not one fails here, not later.
            d->b_->value(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        } catch (const Error& e) {
            d->b_.reset();
            failOpen(QStringLiteral("Cannot open the database %1: %2").arg(path, e.message()));
        }
        break;
    }
    case Engine::PostgreSQL:
    case Engine::MySQL:
    case Engine::ODBC: {
        const QString driver = spec.engine == Engine::PostgreSQL ? QStringLiteral("QPSQL")
                               : spec.engine == Engine::MySQL    ? QStringLiteral("QMYSQL")
                                                                 : QStringLiteral("QODBC");
        if (!QSqlDatabase::isDriverAvailable(driver))
            throw Error(
                Error::Kind::Connection,
                QStringLiteral("The %1 database driver is not installed").arg(engineName(spec.engine)));
        QSqlDatabase q = QSqlDatabase::addDatabase(driver, connectionName);
        if (spec.engine == Engine::ODBC) {
            q.setDatabaseName(spec.dataSource);
        } else {
            q.setHostName(spec.host);
            if (spec.port) q.setPort(spec.port);
            q.setDatabaseName(spec.database);
            q.setUserName(spec.user);
            q.setPassword(spec.password);
            if (!spec.options.isEmpty()) q.setConnectOptions(spec.options);
        }
        if (!q.open())
            failOpen(QStringLiteral("Cannot connect to the %1 database %2: %3")
                         .arg(engineName(spec.engine),
                              spec.database.isEmpty() ? spec.dataSource : spec.database,
                              q.lastError().text()));
        d->b_ = std::make_unique<QtBackend>(spec.engine, connectionName);
        if (spec.engine == Engine::PostgreSQL)
            d->b_->execRaw(QStringLiteral("SET client_min_messages TO warning"));
        break;
    }
    }
    return d;
}

Database::~Database() {
    setStatementObserver(*this, {});
    if (b_) {
        if (depth_ > 0) try {
                b_->execRaw(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        b_->close();
        b_.reset();
    }
    {
        QSqlDatabase q = QSqlDatabase::database(connectionName_, false);
        q.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

namespace {
QHash<const Database*, StatementObserver>& observers() {
    static QHash<const Database*, StatementObserver> o;
    return o;
}
void observe(const Database* d, const QString& sql, const Params& params = {}) {
    if (observers().isEmpty()) return;
    const auto it = observers().constFind(d);
    if (it != observers().constEnd()) (*it)(sql, params);
}
void rawStatement(const Database& d, Backend& b, const QString& sql) {
    observe(&d, sql);
    b.execRaw(sql);
}
} // namespace

void setStatementObserver(const Database& db, StatementObserver f) {
    if (f)
        observers().insert(&db, std::move(f));
    else
        observers().remove(&db);
}

namespace {
// A NUL character is text no engine keeps whole: PostgreSQL refuses it and
// Qt's PostgreSQL driver cuts the value short at it; SQLite would store what
// no comparison finds again. Such a value is refused on every engine alike.
void refuseNul(const QString& sql, const Params& params) {
    for (const QVariant& p : params)
        if (p.typeId() == QMetaType::QString && p.toString().contains(QChar(0)))
            throw BadValue(Error::Kind::Constraint,
                           QStringLiteral("A text holds a NUL character, which cannot be stored."), sql);
}
} // namespace

int Database::exec(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return b_->exec(sql, params);
}
Result Database::query(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    Result r = b_->query(sql, params);
    if (engine_ == Engine::PostgreSQL) r.columns = spelledAsWritten(sql, r.columns);
    return r;
}
Cursor Database::cursor(const QString& sql, const Params& params) {
    observe(this, sql, params);
    auto impl = b_->cursor(sql, params);
    if (engine_ == Engine::PostgreSQL) impl->columns = spelledAsWritten(sql, impl->columns);
    return Cursor(std::move(impl));
}
QVariant Database::value(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return b_->value(sql, params);
}
qint64 Database::insertReturningId(const QString& sql, const Params& params, const QString& idColumn) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return b_->insertReturningId(sql, params, idColumn);
}

void Database::execScript(const QString& sql) {
    // Statements are separated by ";" at a line end.
    const QStringList parts =
        sql.split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")), Qt::SkipEmptyParts);
    for (const QString& s : parts)
        if (!s.trimmed().isEmpty()) {
            observe(this, s.trimmed());
            b_->execRaw(s.trimmed());
        }
}

void Database::begin() {
    if (depth_ == 0) {
        rawStatement(*this, *b_,
                     engine_ == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        innerFailed_ = false;
    } else if (innerSavepoints_) {
        rawStatement(*this, *b_, QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0) throw Error(Error::Kind::Other, QStringLiteral("Commit without a transaction"));
    if (depth_ == 1) {
        if (innerFailed_) {
            // Part of it was undone without a savepoint: none of it may stay.
            rollback();
            throw Error(Error::Kind::Other,
                        QStringLiteral("A step inside the transaction failed; all of it was rolled back"));
        }
        rawStatement(*this, *b_, QStringLiteral("COMMIT"));
    } else if (innerSavepoints_) {
        rawStatement(*this, *b_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    }
    --depth_;
}

void Database::rollback() {
    if (depth_ <= 0) return;
    --depth_;
    if (depth_ == 0) {
        innerFailed_ = false;
        rawStatement(*this, *b_, QStringLiteral("ROLLBACK"));
    } else if (!innerSavepoints_) {
        innerFailed_ = true;
    } else {
        rawStatement(*this, *b_, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_));
        rawStatement(*this, *b_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_));
    }
}

QSqlDatabase Database::qt() const {
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::tableExists(const QString& table) {
    if (engine_ == Engine::SQLite)
        return value(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? "
                                    "COLLATE NOCASE"),
                     {table})
            .isValid();
    if (engine_ == Engine::PostgreSQL)
        return value(QStringLiteral(
                         "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_name = lower(?)"),
                     {table})
            .isValid();
    return qt().tables(QSql::AllTables).contains(table, Qt::CaseInsensitive);
}

QString Database::currentSchema() {
    if (engine_ != Engine::PostgreSQL) return {};
    return value(QStringLiteral("SELECT current_schema()")).toString();
}

} // namespace db
