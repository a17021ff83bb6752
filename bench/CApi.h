#pragma once
// The floor the posting benchmarks compare against: the same statements
// through the engine's own C API, each prepared once, then bound and run by
// hand in one transaction a posting. SQLite: its C API on a connection set up
// as the database layer sets up its own. PostgreSQL: libpq, each statement
// prepared on the server once (PQprepare) and run with PQexecPrepared.
// Parameters are written "?" as in the program; values are bound as text
// (numbers and ISO dates alike), which both engines read by the column.
#include "db/ConnectionString.h"

#include <QString>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>
#include <map>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace benchsupport {

class CApi {
public:
    struct Stmt {
        sqlite3_stmt* s = nullptr; // SQLite
        std::string name;          // PostgreSQL: the prepared statement's name
        std::vector<std::string> values;
        std::vector<bool> nulls;
    };

    explicit CApi(const db::ConnectionSpec& spec) : pg_(spec.engine == db::Engine::PostgreSQL) {
        if (pg_) {
            const std::string conn =
                QStringLiteral("host=%1 port=%2 dbname=%3 user=%4%5")
                    .arg(spec.host)
                    .arg(spec.port ? spec.port : 5432)
                    .arg(spec.database, spec.user,
                         spec.password.isEmpty() ? QString() : QStringLiteral(" password=") + spec.password)
                    .toStdString();
            c_ = PQconnectdb(conn.c_str());
            if (PQstatus(c_) != CONNECTION_OK) {
                std::fprintf(stderr, "libpq: %s\n", PQerrorMessage(c_));
                std::exit(3);
            }
            exec("SET client_min_messages TO warning");
            return;
        }
        sqlite3_open(spec.dataSource.toUtf8().constData(), &h_);
        sqlite3_busy_timeout(h_, 15000);
        // The connection settings of the database layer.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~CApi() {
        for (auto& [sql, s] : stmts_)
            if (s->s) sqlite3_finalize(s->s);
        if (h_) sqlite3_close(h_);
        if (c_) PQfinish(c_);
    }
    CApi(const CApi&) = delete;
    CApi& operator=(const CApi&) = delete;

    bool postgres() const { return pg_; }

    // The statement of `sql`, prepared on first use, its bindings cleared.
    // A quantity expression rounded to the quantities' scale, in the form the
    // database layer sends on this engine (PostgreSQL rounds only NUMERIC).
    std::string rounded(const std::string& expr) const {
        return pg_ ? "CAST(ROUND(CAST(" + expr + " AS NUMERIC), 4) AS DOUBLE PRECISION)"
                   : "ROUND(" + expr + ", 4)";
    }

    Stmt* stmt(const std::string& sqlText) {
        const char* sql = sqlText.c_str();
        auto it = stmts_.find(sql);
        if (it != stmts_.end()) {
            Stmt* s = it->second.get();
            if (s->s) {
                sqlite3_reset(s->s);
                sqlite3_clear_bindings(s->s);
            }
            std::fill(s->nulls.begin(), s->nulls.end(), true);
            return s;
        }
        auto s = std::make_unique<Stmt>();
        if (pg_) {
            std::string text;
            int n = 0;
            bool quoted = false;
            for (const char* p = sql; *p; ++p) {
                if (*p == '\'') quoted = !quoted;
                if (*p == '?' && !quoted)
                    text += "$" + std::to_string(++n);
                else
                    text += *p;
            }
            s->name = "floor" + std::to_string(stmts_.size());
            PGresult* r = PQprepare(c_, s->name.c_str(), text.c_str(), n, nullptr);
            if (PQresultStatus(r) != PGRES_COMMAND_OK)
                std::fprintf(stderr, "%s: %s\n", sql, PQerrorMessage(c_));
            PQclear(r);
            s->values.resize(size_t(n));
            s->nulls.assign(size_t(n), true);
        } else if (sqlite3_prepare_v2(h_, sql, -1, &s->s, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h_));
        }
        return (stmts_[sqlText] = std::move(s)).get();
    }

    void text(Stmt* s, int i, const std::string& v) {
        if (!pg_) {
            sqlite3_bind_text(s->s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
            return;
        }
        s->values[size_t(i - 1)] = v;
        s->nulls[size_t(i - 1)] = false;
    }
    void real(Stmt* s, int i, double v) {
        if (!pg_) {
            sqlite3_bind_double(s->s, i, v);
            return;
        }
        char b[32];
        std::snprintf(b, sizeof b, "%.17g", v);
        text(s, i, b);
    }
    void integer(Stmt* s, int i, long long v) {
        if (!pg_) {
            sqlite3_bind_int64(s->s, i, v);
            return;
        }
        text(s, i, std::to_string(v));
    }

    // Runs to the end; the first row's first column as text, or empty (and its
    // second column into `second` when asked).
    std::string run(Stmt* s, std::string* second = nullptr) {
        std::string first;
        if (!pg_) {
            bool got = false;
            while (sqlite3_step(s->s) == SQLITE_ROW)
                if (!got) {
                    got = true;
                    const unsigned char* t = sqlite3_column_text(s->s, 0);
                    first = t ? reinterpret_cast<const char*>(t) : "";
                    if (second) {
                        const unsigned char* t2 = sqlite3_column_text(s->s, 1);
                        *second = t2 ? reinterpret_cast<const char*>(t2) : "";
                    }
                }
            changes_ = sqlite3_changes(h_);
            return first;
        }
        std::vector<const char*> v(s->values.size());
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = s->nulls[i] ? nullptr : s->values[i].c_str();
        PGresult* r = PQexecPrepared(c_, s->name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        const ExecStatusType st = PQresultStatus(r);
        if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK)
            std::fprintf(stderr, "%s: %s\n", s->name.c_str(), PQerrorMessage(c_));
        if (st == PGRES_TUPLES_OK && PQntuples(r) > 0) {
            first = PQgetvalue(r, 0, 0);
            if (second && PQnfields(r) > 1) *second = PQgetvalue(r, 0, 1);
        }
        changes_ = std::atoi(PQcmdTuples(r));
        PQclear(r);
        return first;
    }

    // Runs to the end and keeps every row, each value as text (nullopt for NULL).
    std::vector<std::vector<std::optional<std::string>>> rows(Stmt* s) {
        std::vector<std::vector<std::optional<std::string>>> out;
        if (!pg_) {
            while (sqlite3_step(s->s) == SQLITE_ROW) {
                const int n = sqlite3_column_count(s->s);
                auto& row = out.emplace_back(size_t(n));
                for (int c = 0; c < n; ++c)
                    if (const unsigned char* t = sqlite3_column_text(s->s, c))
                        row[size_t(c)] = reinterpret_cast<const char*>(t);
            }
            changes_ = sqlite3_changes(h_);
            return out;
        }
        std::vector<const char*> v(s->values.size());
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = s->nulls[i] ? nullptr : s->values[i].c_str();
        PGresult* r = PQexecPrepared(c_, s->name.c_str(), int(v.size()), v.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            std::fprintf(stderr, "%s: %s\n", s->name.c_str(), PQerrorMessage(c_));
        else
            for (int i = 0; i < PQntuples(r); ++i) {
                auto& row = out.emplace_back(size_t(PQnfields(r)));
                for (int c = 0; c < PQnfields(r); ++c)
                    if (!PQgetisnull(r, i, c)) row[size_t(c)] = PQgetvalue(r, i, c);
            }
        PQclear(r);
        return out;
    }
    // SQLite: the key the last insert of the connection was given.
    long long lastInsertId() const { return h_ ? sqlite3_last_insert_rowid(h_) : 0; }

    // PostgreSQL: a number series' lock, as the program takes it.
    void pgLock(const std::string& table, const std::string& column, const std::string& prefix) {
        Stmt* s = stmt("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(current_schema() || ?))) AS l");
        text(s, 1, "|" + table + "|" + column + "|" + prefix);
        run(s);
    }
    // PostgreSQL: the highest number of a series as the program finds it, its
    // lock taken first (see db::NumberAllocator); the benchmarks' series hold no
    // odd entries, so the first row is the highest.
    std::string pgHighest(const std::string& table, const std::string& column, const std::string& prefix,
                          const std::string& extra = {}) {
        pgLock(table, column, prefix);
        const std::string key = "lower(" + column + "::text) COLLATE \"C\"";
        Stmt* s = stmt("SELECT " + column + ", " + key + " FROM " + table + " WHERE " + key + " >= ? AND " +
                       key + " < ?" + extra + " ORDER BY " + key + " DESC LIMIT 50");
        std::string lower = prefix;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        text(s, 1, lower + "0");
        text(s, 2, lower + ":");
        return run(s);
    }

    // Statements without parameters (transaction control, settings).
    void exec(const char* sql) {
        if (!pg_) {
            sqlite3_exec(h_, sql, nullptr, nullptr, nullptr);
            return;
        }
        PGresult* r = PQexec(c_, sql);
        PQclear(r);
    }
    // The posting's transaction, begun as the database layer begins it.
    void begin() { exec(pg_ ? "BEGIN" : "BEGIN IMMEDIATE"); }
    void commit() { exec("COMMIT"); }
    // Rows the last statement changed.
    int changes() const { return changes_; }

private:
    bool pg_ = false;
    sqlite3* h_ = nullptr;
    PGconn* c_ = nullptr;
    int changes_ = 0;
    std::map<std::string, std::unique_ptr<Stmt>> stmts_;
};

} // namespace benchsupport
