// Every other engine (PostgreSQL, MySQL, ODBC) through Qt's drivers.
#include "db/private/Backend_p.h"

#include "db/BadValue.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <deque>

namespace db {

namespace {

// What a clerk is told first when the server is gone; the driver's own words follow.
QString lostMessage(const QString& detail) {
    const QString d = detail.section(QLatin1Char('\n'), 0, 0).simplified();
    return d.isEmpty() ? QStringLiteral("The connection to the database server was lost.")
                       : QStringLiteral("The connection to the database server was lost (%1).").arg(d);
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
        if (!q.open())
            throw Error(Error::Kind::Connection,
                        QStringLiteral("The connection to the database server was lost and could not be made "
                                       "again: %1")
                            .arg(q.lastError().text().simplified()));
        lost_ = false;
    }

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
            // Class 08, and the server ending the session: an administrator's
            // command, a crash of another backend, a shutdown.
            else if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
                k = Error::Kind::Connection;
            // An error without a code from a connection libpq has marked bad:
            // the socket closed or failed under the statement.
            if (connectionLost()) k = Error::Kind::Connection;
        } else if (engine_ == Engine::MySQL) {
            if (code == QLatin1String("1062")) k = Error::Kind::UniqueViolation;
            if (code == QLatin1String("1213") || code == QLatin1String("1205")) k = Error::Kind::Busy;
            // The server has gone away, or the connection was lost during the statement.
            if (code == QLatin1String("2006") || code == QLatin1String("2013")) k = Error::Kind::Connection;
        }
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
            text = lostMessage(text);
        }
        throw Error(k, text, sql);
    }

    // A statement whose rows were read one by one fails on the fetch that
    // met the error, not at its exec: a result cut short is an error too.
    void failIfFetchFailed(QSqlQuery& q, const QString& sql) {
        const QSqlError e = q.lastError();
        if (e.isValid()) {
            cache_.remove(sql);
            fail(e, sql);
        }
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
        if (!q.exec(sql)) fail(q.lastError(), sql);
    }

    // Forward-only, so the drivers that can (PostgreSQL's single-row mode,
    // MySQL's unbuffered result) hand the rows over as they come. Such a
    // connection runs nothing else while rows are still coming, so before
    // another statement runs the open cursor reads the rest of its rows ahead.
    class QtCursor : public CursorImpl {
    public:
        QtCursor(QtBackend& b, const QString& sql, const Params& p) : b_(b), q_(b.qdb()), sql_(sql) {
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
            const QSqlError e = q_.lastError();
            close();
            if (e.isValid()) b_.fail(e, sql_);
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
            if (e.isValid()) b_.fail(e, sql_);
        }
        // The session it read from is gone: no row more.
        void abandon() {
            ahead_.clear();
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
