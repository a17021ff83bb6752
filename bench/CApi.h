#pragma once
// The floor the posting benchmarks compare against: the same statements
// through the SQLite C API, each prepared once, then bound and stepped by hand,
// on a connection set up as the database layer sets up its own.
#include <QString>

#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace benchsupport {

class CApi {
public:
    explicit CApi(const QString& file) {
        sqlite3_open(file.toUtf8().constData(), &h_);
        sqlite3_busy_timeout(h_, 15000);
        // The connection settings of the database layer.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    ~CApi() {
        for (auto& [sql, s] : stmts_)
            sqlite3_finalize(s);
        sqlite3_close(h_);
    }
    sqlite3_stmt* stmt(const char* sql) {
        auto it = stmts_.find(sql);
        if (it != stmts_.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h_, sql, -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(h_));
        stmts_[sql] = s;
        return s;
    }
    void exec(const char* sql) { sqlite3_exec(h_, sql, nullptr, nullptr, nullptr); }
    int changes() const { return sqlite3_changes(h_); }
    static void text(sqlite3_stmt* s, int i, const std::string& v) {
        sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
    }
    // Steps to the end; the first row's first column as text, or empty (and
    // its second column into `second` when asked).
    static std::string run(sqlite3_stmt* s, std::string* second = nullptr) {
        std::string first;
        bool got = false;
        while (sqlite3_step(s) == SQLITE_ROW)
            if (!got) {
                got = true;
                const unsigned char* t = sqlite3_column_text(s, 0);
                first = t ? reinterpret_cast<const char*>(t) : "";
                if (second) {
                    const unsigned char* t2 = sqlite3_column_text(s, 1);
                    *second = t2 ? reinterpret_cast<const char*>(t2) : "";
                }
            }
        return first;
    }

private:
    sqlite3* h_ = nullptr;
    std::map<const char*, sqlite3_stmt*> stmts_;
};

} // namespace benchsupport
