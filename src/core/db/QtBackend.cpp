// Every other engine (PostgreSQL, MySQL, ODBC) through Qt's drivers.
#include "db/private/Backend_p.h"

#include "db/BadValue.h"
#include "db/ConnectionLoss.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <deque>
#include <dlfcn.h>
#include <exception>

namespace db {

namespace {

// The SQLSTATE of the last error on an ODBC handle (a statement's or the
// connection's). Qt's driver reports only the driver's own number, which says
// nothing across drivers; the driver manager still holds the record.
QString odbcState(const QVariant& handle, short type) {
    if (!handle.isValid() || !handle.data()) return {};
    void* h = *static_cast<void* const*>(handle.constData());
    if (!h) return {};
    using GetDiagRec = short (*)(short, void*, short, unsigned char*, int*, unsigned char*, short, short*);
    static const GetDiagRec get = [] {
        void* lib = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetDiagRec>(dlsym(lib, "SQLGetDiagRec")) : nullptr;
    }();
    if (!get) return {};
    unsigned char state[6] = {};
    int native = 0;
    short len = 0;
    const short r = get(type, h, 1, state, &native, nullptr, 0, &len);
    if (r != 0 && r != 1) return {}; // SQL_SUCCESS, SQL_SUCCESS_WITH_INFO
    return QString::fromLatin1(reinterpret_cast<const char*>(state), 5);
}

// Whether the ODBC driver holds its connection for ended (the standard
// SQL_ATTR_CONNECTION_DEAD, answered without a round trip to the server). A
// driver reports a loss under the words of whatever it was doing, a general
// error (psqlODBC: SQLSTATE S1000 for "server closed the connection
// unexpectedly", or for the savepoint it sets before a statement in a
// transaction), or the server's own SQLSTATE for ending the session (57P01).
bool odbcDead(const QVariant& handle) {
    if (!handle.isValid() || !handle.data()) return false;
    void* h = *static_cast<void* const*>(handle.constData());
    if (!h) return false;
    using GetConnectAttr = short (*)(void*, int, void*, int, int*);
    static const GetConnectAttr get = [] {
        void* lib = dlopen("libodbc.so.2", RTLD_LAZY | RTLD_NOLOAD);
        return lib ? reinterpret_cast<GetConnectAttr>(dlsym(lib, "SQLGetConnectAttr")) : nullptr;
    }();
    if (!get) return false;
    // SQLUINTEGER by the standard; room for a driver that writes SQLULEN.
    quint64 dead = 0;
    const short r = get(h, 1209 /* SQL_ATTR_CONNECTION_DEAD */, &dead, 0, nullptr);
    return (r == 0 || r == 1) && (dead & 0xffffffffu) == 1 /* SQL_CD_TRUE */;
}

class QtBackend : public Backend {
public:
    QtBackend(Engine e, QString connName) : engine_(e), connName_(std::move(connName)) {}
    ~QtBackend() override { close(); }
    void close() override { cache_.clear(); }

    QSqlDatabase qdb() const { return QSqlDatabase::database(connName_, false); }

    // PostgreSQL's driver reads the connection's state from libpq, which marks
    // it bad once the server ended it or the network failed; the other drivers
    // keep the flag of their last open, so for them only the error codes tell.
    bool connectionLost() override { return lost_ || (engine_ == Engine::PostgreSQL && !qdb().isOpen()); }

    void reconnect() override {
        // The prepared statements belong to the old session: dropped first,
        // while that session is still the driver's.
        cache_.clear();
        if (streaming_) streaming_->abandon();
        QSqlDatabase q = qdb();
        q.close();
        if (!q.open()) throw Error(Error::Kind::Connection, lost::notMadeAgain(q.lastError().text()));
        lost_ = false;
    }

    // The query (when there is one) lets ODBC's SQLSTATE be read.
    [[noreturn]] void fail(const QSqlError& err, const QString& sql, const QSqlQuery* query = nullptr) {
        QString code = err.nativeErrorCode();
        if (engine_ == Engine::ODBC) {
            code = query && query->result() ? odbcState(query->result()->handle(), 3) : QString();
            if (code.isEmpty()) code = odbcState(qdb().driver()->handle(), 2);
        }
        Error::Kind k = kindOfCode(engine_, code);
        // An error without a code from a connection libpq has marked bad:
        // the socket closed or failed under the statement.
        if (engine_ == Engine::PostgreSQL && connectionLost()) k = Error::Kind::Connection;
        if (engine_ == Engine::ODBC && odbcDead(qdb().driver()->handle())) k = Error::Kind::Connection;
        if (err.type() == QSqlError::ConnectionError) k = Error::Kind::Connection;
        QString text = err.text();
        if (engine_ == Engine::PostgreSQL && !err.databaseText().isEmpty()) {
            // The server's first line says what went wrong; its DETAIL lines
            // repeat the refused row (passwords included), which no message
            // shown to a user may carry.
            text = err.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
            if (text.startsWith(QLatin1String("ERROR:")) || text.startsWith(QLatin1String("FATAL:")))
                text = text.mid(6).trimmed();
        }
        // Class 22: a data exception, the value itself was refused.
        if (engine_ == Engine::PostgreSQL && code.startsWith(QLatin1String("22")))
            throw BadValue(k, text, sql);
        if (k == Error::Kind::Connection) {
            lost_ = true;
            text = lost::serverWords(text);
        }
        throw Error(k, text, sql);
    }

    // A driver that fetches row by row fails on the fetch that met the error,
    // not at its exec: a result cut short is an error too.
    void failIfFetchFailed(QSqlQuery& q, const QString& sql) {
        const QSqlError e = q.lastError();
        if (e.isValid()) {
            const auto keep = cache_.value(sql);
            cache_.remove(sql);
            fail(e, sql, keep.get());
        }
    }

    QSqlQuery& run(const QString& sql, const Params& p) {
        drainStreaming();
        auto it = cache_.find(sql);
        if (it == cache_.end()) {
            auto q = std::make_shared<QSqlQuery>(qdb());
            q->setForwardOnly(true);
            if (!q->prepare(sql)) fail(q->lastError(), sql, q.get());
            it = cache_.insert(sql, q);
        }
        QSqlQuery& q = **it;
        for (size_t i = 0; i < p.size(); ++i)
            q.bindValue(int(i), toDbValue(p[i], engine_));
        if (!q.exec()) {
            const QSqlError e = q.lastError();
            // A statement that failed may have left the driver's prepared copy unusable,
            // but it is read for the error's code first.
            const auto keep = *it;
            cache_.remove(sql);
            fail(e, sql, keep.get());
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
        failIfFetchFailed(q, sql);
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
        if (!q.exec(sql)) fail(q.lastError(), sql, &q);
    }

    // Forward-only, taking the rows as the driver hands them over. Qt 6.4's
    // PostgreSQL and MySQL drivers read a result whole at its exec (a loss
    // while the server sends it fails the exec); ODBC's fetches row by row,
    // and its connection runs nothing else while rows are still coming, so
    // before another statement runs the open cursor reads the rest ahead.
    class QtCursor : public CursorImpl {
    public:
        QtCursor(QtBackend& b, const QString& sql, const Params& p) : b_(b), q_(b.qdb()), sql_(sql) {
            b_.drainStreaming();
            q_.setForwardOnly(true);
            if (!q_.prepare(sql)) b.fail(q_.lastError(), sql, &q_);
            for (size_t i = 0; i < p.size(); ++i)
                q_.bindValue(int(i), toDbValue(p[i], b.engine_));
            if (!q_.exec()) b.fail(q_.lastError(), sql, &q_);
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
            // The rows read ahead were not all: the rest was cut off.
            if (cut_) std::rethrow_exception(cut_);
            if (b_.streaming_ != this) return false;
            if (q_.next()) {
                readRow(row_);
                return true;
            }
            const QSqlError e = q_.lastError();
            close();
            if (e.isValid()) b_.fail(e, sql_, nullptr);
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
            const QSqlError e = q_.lastError();
            finish();
            if (!e.isValid()) return;
            // The statement that made it read ahead fails; the cursor itself
            // fails once its rows read so far are taken.
            try {
                b_.fail(e, sql_, nullptr);
            } catch (...) {
                cut_ = std::current_exception();
                throw;
            }
        }
        // The session it read from is gone: it hands over the rows it holds
        // and then fails, since its rows were not all read.
        void abandon() {
            finish();
            cut_ = std::make_exception_ptr(Error(Error::Kind::Connection, lost::serverWords({}), sql_));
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
            // The statement is released on the session that prepared it, not
            // later on one made again after a lost connection, where releasing
            // it would fail and break that session's transaction.
            q_ = QSqlQuery();
        }
        QtBackend& b_;
        QSqlQuery q_;
        QString sql_;
        std::vector<QVariant> row_;
        std::deque<std::vector<QVariant>> ahead_;
        std::exception_ptr cut_; // the rows ended by an error, thrown after the rows read ahead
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
    bool lost_ = false; // an error said the connection went
};

} // namespace

std::unique_ptr<Backend> detail::makeQtBackend(Engine e, QString connName) {
    return std::make_unique<QtBackend>(e, std::move(connName));
}

} // namespace db
