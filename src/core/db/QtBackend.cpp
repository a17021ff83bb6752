// Every other engine (PostgreSQL, MySQL, ODBC) through Qt's drivers.
#include "db/private/Backend_p.h"

#include "db/BadValue.h"
#include "db/ConnectionLoss.h"

#include <QByteArray>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVarLengthArray>
#include <charconv>
#include <cmath>
#include <deque>
#include <dlfcn.h>
#include <exception>
#include <libpq-fe.h>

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

// The layer's ? placeholders as PostgreSQL's $1, $2, ..., outside quoted
// literals, quoted names and comments; n is set to their number.
QByteArray numberedPlaceholders(const QString& sql, int& n) {
    const QByteArray in = sql.toUtf8();
    QByteArray out;
    out.reserve(in.size() + 16);
    n = 0;
    const qsizetype len = in.size();
    for (qsizetype i = 0; i < len; ++i) {
        const char c = in[i];
        if (c == '\'' || c == '"') {
            // A doubled quote inside reads as the quote closing and opening again.
            const qsizetype end = in.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? len : end + 1;
            out.append(in.constData() + i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < len && in[i + 1] == '-') {
            const qsizetype end = in.indexOf('\n', i);
            const qsizetype stop = end < 0 ? len : end + 1;
            out.append(in.constData() + i, stop - i);
            i = stop - 1;
        } else if (c == '/' && i + 1 < len && in[i + 1] == '*') {
            const qsizetype end = in.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? len : end + 2;
            out.append(in.constData() + i, stop - i);
            i = stop - 1;
        } else if (c == '?') {
            out += '$';
            out += QByteArray::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// A value as the text PostgreSQL reads for a parameter, the same value the Qt
// driver writes into its statement: byte arrays in bytea's hex form (also what
// a text column got from the driver). A decimal goes in its shortest exact
// digits without an exponent, a whole one as an integer: the driver writes it
// as a numeric literal, which an integer column takes and a text column keeps
// in that form, where the text "1e+05" would be refused by the one and kept
// as it stands by the other. The value comes through toDbValue, so dates and
// times are text already. Returns false for a null.
bool pgText(const QVariant& v, QByteArray& out) {
    if (!v.isValid() || v.isNull()) return false;
    switch (v.typeId()) {
    // A null string or byte array is a null, as the driver reads them.
    case QMetaType::QString: {
        const QString t = v.toString();
        if (t.isNull()) return false;
        out = t.toUtf8();
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        if (b.isNull()) return false;
        out = QByteArrayLiteral("\\x") + b.toHex();
        break;
    }
    case QMetaType::Float: {
        // A float in its own shortest digits (0.1f is 0.1), not those of the
        // double it widens to.
        const float f = v.toFloat();
        char buf[64];
        if (std::isfinite(f)) {
            const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
            out = QByteArray(buf, r.ptr - buf);
            break;
        }
        [[fallthrough]];
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isnan(d))
            out = QByteArrayLiteral("NaN");
        else if (std::isinf(d))
            out = d < 0 ? QByteArrayLiteral("-Infinity") : QByteArrayLiteral("Infinity");
        else
            out = QByteArray::number(d, 'f', QLocale::FloatingPointShortest);
        break;
    }
    case QMetaType::Bool:
        out = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
        break;
    default:
        out = v.toString().toUtf8();
    }
    return true;
}

// PostgreSQL's NUMERIC as the server writes it: its digits. One of up to 15
// significant digits comes as the double that holds those digits exactly (its
// shortest digits are the same), as every number column comes; a longer one,
// which no double holds, as its text: db::Money reads either digit for digit.
QVariant numericValue(const QVariant& v) {
    if (v.typeId() != QMetaType::QString) return v;
    const QString t = v.toString();
    int significant = 0;
    bool leading = true;
    qsizetype end = t.size();
    if (t.contains(QLatin1Char('.')))
        while (end > 0 && t[end - 1] == QLatin1Char('0'))
            --end; // trailing zeros of the fraction
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = t[i];
        if (!c.isDigit()) continue;
        if (leading && c == QLatin1Char('0')) continue;
        leading = false;
        ++significant;
    }
    if (significant > 15) return v;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? QVariant(d) : v;
}

// The libpq object behind a handle of Qt's PostgreSQL driver (a connection or
// a result); the driver's type registers under libpq's own name of the struct
// or under its typedef. None for another driver's handle.
template <class T> T* libpq(const QVariant& handle, const char* typedefName, const char* structName) {
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), typedefName) != 0 && qstrcmp(handle.typeName(), structName) != 0))
        return nullptr;
    return *static_cast<T* const*>(handle.data());
}

class QtBackend : public Backend {
public:
    QtBackend(const ConnectionSpec& spec, QString connName)
        : engine_(spec.engine), connName_(std::move(connName)), spec_(spec) {}
    ~QtBackend() override { close(); }
    void close() override {
        cache_.clear();
        unreleased_.clear();
        forgetSession();
    }

    QSqlDatabase qdb() const { return QSqlDatabase::database(connName_, false); }

    // PostgreSQL's driver reads the connection's state from libpq, which marks
    // it bad once the server ended it or the network failed; the other drivers
    // keep the flag of their last open, so for them only the error codes tell.
    bool connectionLost() override {
        if (lost_) return true;
        if (engine_ != Engine::PostgreSQL) return false;
        return pg_ ? PQstatus(pg_) != CONNECTION_OK : !qdb().isOpen();
    }

    void reconnect() override {
        // The prepared statements belong to the old session: dropped first,
        // while that session is still the driver's.
        cache_.clear();
        unreleased_.clear();
        forgetSession();
        if (streaming_) streaming_->abandon();
        QSqlDatabase q = qdb();
        q.close();
        if (!q.open())
            throw Error(Error::Kind::Connection,
                        lost::notMadeAgain(driverWords(q.lastError().text(), spec_)));
        lost_ = false;
    }

    // ODBC begins and ends a transaction through the driver (autocommit off,
    // then SQLEndTran): not every server behind it takes "BEGIN" (Oracle and
    // SQL Server refuse it), and the driver keeps its own state in step.
    void beginTransaction(const QString& sql) override {
        if (engine_ != Engine::ODBC) return Backend::beginTransaction(sql);
        driverTransaction(sql, [](QSqlDatabase& q) { return q.transaction(); });
    }
    void commitTransaction() override {
        if (engine_ != Engine::ODBC) return Backend::commitTransaction();
        driverTransaction(QStringLiteral("COMMIT"), [](QSqlDatabase& q) { return q.commit(); });
    }
    void rollbackTransaction() override {
        if (engine_ != Engine::ODBC) return Backend::rollbackTransaction();
        driverTransaction(QStringLiteral("ROLLBACK"), [](QSqlDatabase& q) { return q.rollback(); });
    }
    template <class F> void driverTransaction(const QString& word, F&& call) {
        drainStreaming();
        QSqlDatabase q = qdb();
        if (!q.driver()->hasFeature(QSqlDriver::Transactions))
            throw Error(Error::Kind::Other, QStringLiteral("The ODBC database does not support transactions"),
                        word);
        if (!call(q)) fail(q.lastError(), word);
    }

    // A parameter as the driver's statement takes it. On PostgreSQL that is
    // the text pgExec sends (a text literal, read by the parameter's own type
    // as libpq's text parameters are), so a write gives the same stored value,
    // or the same refusal, whether it runs as a statement with rows or
    // without: the driver's numeric literal would be cast (2.5 stored as 3 in
    // an integer column, where its text is refused).
    QVariant bound(const QVariant& param) const {
        QVariant v = toDbValue(param, engine_);
        if (engine_ != Engine::PostgreSQL || v.typeId() == QMetaType::QString) return v;
        QByteArray text;
        if (!pgText(v, text)) return v;
        return QString::fromUtf8(text);
    }
    void bindAll(QSqlQuery& q, const Params& p) const {
        for (size_t i = 0; i < p.size(); ++i)
            q.bindValue(int(i), bound(p[i]));
    }

    // NUMERIC and DECIMAL come as the server's digits (see numericValue), on
    // the statements of this layer only: Qt's own models keep the driver's
    // default. MySQL's and ODBC's drivers then give every column they read as
    // a double as text, the floating ones too, which are made doubles again.
    void exactNumbers(QSqlQuery& q) const { q.setNumericalPrecisionPolicy(QSql::HighPrecision); }
    enum Kind : char { AsIs, Exact, Floating };
    // How each column of a result is read: by the engine's own type number
    // (PostgreSQL's NUMERIC 1700; MySQL's DECIMAL 0 and 246, FLOAT 4, DOUBLE 5;
    // ODBC's SQL_NUMERIC 2, SQL_DECIMAL 3, SQL_FLOAT 6, SQL_REAL 7, SQL_DOUBLE 8).
    std::vector<char> numericColumns(const QSqlRecord& rec) const {
        std::vector<char> out(size_t(rec.count()), AsIs);
        for (int c = 0; c < rec.count(); ++c) {
            const int t = rec.field(c).typeID();
            switch (engine_) {
            case Engine::PostgreSQL:
                out[size_t(c)] = t == 1700 ? Exact : AsIs;
                break;
            case Engine::MySQL:
                out[size_t(c)] = t == 0 || t == 246 ? Exact : t == 4 || t == 5 ? Floating : AsIs;
                break;
            case Engine::ODBC:
                out[size_t(c)] = t == 2 || t == 3 ? Exact : t >= 6 && t <= 8 ? Floating : AsIs;
                break;
            default:
                break;
            }
        }
        return out;
    }
    static QVariant cell(const QVariant& v, char kind) {
        if (v.isNull()) return QVariant();
        if (v.typeId() != QMetaType::QString || kind == AsIs) return v;
        return kind == Exact ? numericValue(v) : QVariant(v.toDouble());
    }
    static QVariant cell(const QSqlQuery& q, int c, const std::vector<char>& kinds) {
        return cell(q.value(c), kinds[size_t(c)]);
    }

    // The query (when there is one) lets ODBC's SQLSTATE be read.
    [[noreturn]] void fail(const QSqlError& err, const QString& sql, const QSqlQuery* query = nullptr) {
        QString code = err.nativeErrorCode();
        if (engine_ == Engine::ODBC) {
            code = query && query->result() ? odbcState(query->result()->handle(), 3) : QString();
            if (code.isEmpty()) code = odbcState(qdb().driver()->handle(), 2);
        }
        failWith(code, err.databaseText(), err.text(), err.type() == QSqlError::ConnectionError, sql);
    }

    // The one mapping of an error to what is thrown: code is the SQLSTATE (or
    // the driver's number), serverText the server's words, text the driver's
    // whole message, connectionError whether the driver said the connection failed.
    [[noreturn]] void failWith(const QString& code, const QString& serverText, QString text,
                               bool connectionError, const QString& sql) {
        Error::Kind k = kindOfCode(engine_, code);
        // An error without a code from a connection libpq has marked bad:
        // the socket closed or failed under the statement.
        if (engine_ == Engine::PostgreSQL && connectionLost()) k = Error::Kind::Connection;
        if (engine_ == Engine::ODBC && odbcDead(qdb().driver()->handle())) k = Error::Kind::Connection;
        if (connectionError) k = Error::Kind::Connection;
        if (engine_ == Engine::PostgreSQL && !serverText.isEmpty()) {
            // The server's first line says what went wrong; its DETAIL lines
            // repeat the refused row (passwords included), which no message
            // shown to a user may carry.
            text = serverText.section(QLatin1Char('\n'), 0, 0).trimmed();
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
        if (k == Error::Kind::LockTimeout) text = heldMessage();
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
            exactNumbers(*q);
            if (!q->prepare(sql)) fail(q->lastError(), sql, q.get());
            it = cache_.insert(sql, q);
        }
        QSqlQuery& q = **it;
        bindAll(q, p);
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

    int exec(const QString& sql, const Params& p) override {
        if (engine_ == Engine::PostgreSQL) return pgExec(sql, p);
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
        const std::vector<char> numeric = numericColumns(rec);
        while (q.next())
            for (int c = 0; c < cols; ++c)
                r.cells.push_back(cell(q, c, numeric));
        failIfFetchFailed(q, sql);
        q.finish();
        return r;
    }

    QVariant value(const QString& sql, const Params& p) override {
        QSqlQuery& q = run(sql, p);
        QVariant v;
        // No row is an answer only when the fetch did not fail: a loss met at
        // the first fetch is no "not there".
        if (q.next()) {
            v = q.value(0);
            if (v.typeId() == QMetaType::QString && !v.isNull())
                v = cell(v, numericColumns(q.record())[0]);
            else if (v.isNull())
                v = QVariant();
        } else
            failIfFetchFailed(q, sql);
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
    // PostgreSQL driver streams such a result (libpq's single-row mode: the
    // exec returns with the first row, each later one comes at its fetch) and
    // ODBC's fetches row by row, so a loss while the server sends the rows
    // fails a fetch, not the exec; only MySQL's driver reads a result whole at
    // its exec. A connection whose rows are still coming runs nothing else (a
    // new statement would throw the rest away), so before another statement
    // runs the open cursor reads the rest ahead. A result asked for all at once
    // comes whole with the exec on PostgreSQL (one answer, not one a row) and
    // leaves the connection free; the other drivers read it as any other. The
    // rows of a whole result stay in the driver's answer: a value is made only
    // when it is asked for, and a text column's UTF-8 is the server's own bytes.
    class QtCursor : public CursorImpl {
    public:
        QtCursor(QtBackend& b, const QString& sql, const Params& p, Reading reading)
            : b_(b), q_(b.qdb()), sql_(sql),
              whole_(reading == Reading::AllAtOnce && b.engine_ == Engine::PostgreSQL) {
            b_.drainStreaming();
            q_.setForwardOnly(!whole_);
            b.exactNumbers(q_);
            if (!q_.prepare(sql)) b.fail(q_.lastError(), sql, &q_);
            b.bindAll(q_, p);
            if (!q_.exec()) b.fail(q_.lastError(), sql, &q_);
            const QSqlRecord rec = q_.record();
            for (int c = 0; c < rec.count(); ++c)
                columns << rec.fieldName(c);
            numeric_ = b.numericColumns(rec);
            if (!whole_) {
                b_.streaming_ = this;
                return;
            }
            row_.resize(size_t(rec.count()));
            made_.assign(size_t(rec.count()), 0);
            // The driver's answer, read in place for the columns it gives as text.
            if (q_.result()) answer_ = libpq<PGresult>(q_.result()->handle(), "PGresult*", "pg_result*");
            for (int c = 0; c < rec.count(); ++c)
                asText_.push_back(answer_ && rec.field(c).metaType().id() == QMetaType::QString &&
                                  numeric_[size_t(c)] == AsIs);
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
            // Closed: a whole result's statement is finished, a streaming one no
            // longer the connection's.
            if (whole_ ? !q_.isActive() : b_.streaming_ != this) return false;
            if (q_.next()) {
                if (whole_)
                    std::fill(made_.begin(), made_.end(), 0);
                else
                    readRow(row_);
                return true;
            }
            const QSqlError e = q_.lastError();
            close();
            if (e.isValid()) b_.fail(e, sql_, nullptr);
            return false;
        }
        QVariant value(int c) const override {
            if (whole_ && !made_.at(size_t(c))) {
                row_[size_t(c)] = cell(q_, c, numeric_);
                made_[size_t(c)] = 1;
            }
            return row_.at(size_t(c));
        }
        bool isNull(int c) const override { return whole_ ? q_.isNull(c) : row_.at(size_t(c)).isNull(); }
        QByteArrayView utf8(int c) const override {
            if (!answer_ || !asText_.at(size_t(c))) return CursorImpl::utf8(c);
            const int at = q_.at();
            if (PQgetisnull(answer_, at, c)) return {};
            return QByteArrayView(PQgetvalue(answer_, at, c), PQgetlength(answer_, at, c));
        }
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
                r[size_t(c)] = cell(q_, c, numeric_);
        }
        void finish() {
            answer_ = nullptr; // goes with the statement
            const bool wasStreaming = b_.streaming_ == this;
            if (wasStreaming) b_.streaming_ = nullptr;
            if (q_.isActive()) q_.finish();
            // The statement is released on the session that prepared it, not
            // later on one made again after a lost connection, where releasing
            // it would fail and break that session's transaction. Releasing it
            // sends a command, which would end the rows of another cursor still
            // coming: it then waits until those rows have come.
            if (b_.streaming_) b_.unreleased_.push_back(std::move(q_));
            q_ = QSqlQuery();
            if (wasStreaming) b_.unreleased_.clear();
        }
        QtBackend& b_;
        QSqlQuery q_;
        QString sql_;
        mutable std::vector<QVariant> row_;
        mutable std::vector<char> made_; // a whole result's values made for this row
        PGresult* answer_ = nullptr;     // a whole result's rows, as the server sent them
        std::vector<char> asText_;       // the columns the driver gives as text
        std::vector<char> numeric_;      // how each column is read
        std::deque<std::vector<QVariant>> ahead_;
        std::exception_ptr cut_; // the rows ended by an error, thrown after the rows read ahead
        bool whole_;             // every row came with the exec
    };

    void drainStreaming() {
        if (streaming_) streaming_->drain();
    }
    // Statements of closed cursors, released once no cursor's rows are coming.
    std::vector<QSqlQuery> unreleased_;

    std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p, Reading reading) override {
        return std::make_unique<QtCursor>(*this, sql, p, reading);
    }

private:
    // PostgreSQL's statements that return no rows, straight through libpq on
    // the connection Qt's driver opened: each SQL text prepared once a session,
    // its values sent as text (the driver would spell them into an EXECUTE).
    struct PgStatement {
        QByteArray name;
        int params = 0;
    };

    PGconn* pgConn() {
        if (!pg_) {
            pg_ = libpq<PGconn>(qdb().driver()->handle(), "PGconn*", "pg_conn*");
            if (!pg_) throw Error(Error::Kind::Connection, lost::serverWords({}));
        }
        return pg_;
    }

    // The session's prepared statements die with it: nothing is released on a
    // session that is gone or about to be closed.
    void forgetSession() {
        pgPrepared_.clear();
        pg_ = nullptr;
    }

    [[noreturn]] void failPg(PGconn* c, PGresult* res, const QString& sql) {
        const QString code = res ? QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QString();
        const QString words = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(c));
        PQclear(res);
        try {
            failWith(code, words, words, false, sql);
        } catch (const Error& e) {
            if (e.kind() == Error::Kind::Connection) pgPrepared_.clear();
            throw;
        }
    }

    int pgExec(const QString& sql, const Params& p) {
        drainStreaming();
        PGconn* c = pgConn();
        auto it = pgPrepared_.find(sql);
        if (it == pgPrepared_.end()) {
            PgStatement st;
            const QByteArray text = numberedPlaceholders(sql, st.params);
            st.name = QByteArrayLiteral("rz_") + QByteArray::number(++pgNames_);
            PGresult* res = PQprepare(c, st.name.constData(), text.constData(), 0, nullptr);
            if (PQresultStatus(res) != PGRES_COMMAND_OK) failPg(c, res, sql);
            PQclear(res);
            it = pgPrepared_.insert(sql, st);
        }
        const PgStatement& st = *it;
        // A count the statement does not take is refused here: the server
        // would answer it as a fault of the protocol, which reads as a lost
        // connection.
        const int n = st.params;
        if (int(p.size()) != n)
            failWith(
                QStringLiteral("42601"),
                QStringLiteral("wrong number of parameters for prepared statement: %1 expected, %2 given")
                    .arg(n)
                    .arg(p.size()),
                {}, false, sql);
        QVarLengthArray<QByteArray, 16> texts(n);
        QVarLengthArray<const char*, 16> values(n);
        for (int i = 0; i < n; ++i) {
            values[i] = nullptr;
            if (pgText(toDbValue(p[size_t(i)], engine_), texts[i])) {
                // Text parameters end at their first zero byte: a value with one
                // is refused whole, never cut short.
                if (texts[i].contains('\0'))
                    failWith(QStringLiteral("22021"),
                             QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00"), {}, false,
                             sql);
                values[i] = texts[i].constData();
            }
        }
        PGresult* res = PQexecPrepared(c, st.name.constData(), n, values.data(), nullptr, nullptr, 0);
        const ExecStatusType status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
            // The statement stays prepared on a live session, even in a
            // transaction the error aborted; a lost one takes it along.
            failPg(c, res, sql);
        }
        const int rows = atoi(PQcmdTuples(res));
        PQclear(res);
        return rows;
    }

    Engine engine_;
    QString connName_;
    ConnectionSpec spec_; // what it was opened for: the driver's words are cleared of its values
    QHash<QString, std::shared_ptr<QSqlQuery>> cache_;
    QtCursor* streaming_ = nullptr;
    bool lost_ = false;    // an error said the connection went
    PGconn* pg_ = nullptr; // the driver's connection, while its session lasts
    QHash<QString, PgStatement> pgPrepared_;
    quint64 pgNames_ = 0;
};

} // namespace

std::unique_ptr<Backend> detail::makeQtBackend(const ConnectionSpec& spec, QString connName) {
    return std::make_unique<QtBackend>(spec, std::move(connName));
}

} // namespace db
