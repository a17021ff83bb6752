#pragma once
// Several connections posting at the same moment: each thread opens its own
// connection to the test's database and runs its postings one after the other.
#include "TestDb.h"

#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace testsupport {

// A database that other connections can reach: a file for SQLite, the test's
// own schema on PostgreSQL.
struct SharedDb {
    QTemporaryDir dir;
    std::unique_ptr<TestDb> t;
    QString conn;
    QString searchPath;

    SharedDb() {
        if (usingPostgres()) {
            t = std::make_unique<TestDb>(true);
            conn = postgresConnectionString();
            searchPath = t->searchPathSql();
        } else {
            const QString file = dir.filePath(QStringLiteral("shared.db"));
            t = TestDb::onFile(file, true);
            conn = QStringLiteral("Provider=SQLite;Data Source=") + file;
        }
    }
    db::Database& db() { return t->db(); }

    // Runs `each` postings per thread in `threads` threads; returns the number of
    // failed postings (each failure's text goes to `errors`).
    int run(int threads, int each, const std::function<void(db::Database&)>& posting,
            std::vector<std::string>* errors = nullptr) {
        std::atomic<int> failed{0};
        std::mutex m;
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i)
            pool.emplace_back([&, i] {
                try {
                    auto d = db::Database::open(db::parseConnectionString(conn), {},
                                                QStringLiteral("shared_%1").arg(i));
                    if (!searchPath.isEmpty()) d->execScript(searchPath);
                    for (int k = 0; k < each; ++k)
                        d->transact([&] { posting(*d); }, 50);
                } catch (const std::exception& e) {
                    ++failed;
                    std::lock_guard<std::mutex> g(m);
                    if (errors) errors->push_back(e.what());
                }
            });
        for (auto& th : pool)
            th.join();
        return failed;
    }
};

} // namespace testsupport
