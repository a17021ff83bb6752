#pragma once
// Several connections posting at the same moment: each thread opens its own
// connection to the test's database and runs its postings one after the other.
#include "TestDb.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// The test's shared database, and postings run from several connections at once.
struct SharedDb {
    SharedTestDb shared;
    db::Database& db() { return shared.db(); }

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
                    auto d = db::Database::open(db::parseConnectionString(shared.connectionString()), {},
                                                QStringLiteral("shared_%1").arg(i));
                    if (shared.searchPath() != QLatin1String("-")) d->execScript(shared.searchPath());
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
