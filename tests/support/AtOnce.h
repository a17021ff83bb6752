#pragma once
// Two clerks' postings at the same moment, each on a connection of its own to a
// shareable test database (TestDb::shareable). The first runs on the test's
// connection inside a transaction it keeps open after its writes; the second
// starts meanwhile on a thread with a second connection. On a server the first
// commits only once the second waits for a row the first holds, or after a
// bound when the second holds nothing, so a posting that reads what it decides
// from without holding it reads it before the first's writes are in, as at two
// desks. SQLite lets one writer in at a time: there the second's transaction
// begins once the first's has ended.
#include "TestDb.h"

#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace testsupport {

// Runs both; an exception either lets out fails the test (a posting that is
// expected to be refused catches its refusal itself).
inline void postAtOnce(TestDb& shared, const std::function<void(db::Database&)>& first,
                       const std::function<void(db::Database&)>& second) {
    db::Database& a = shared.db();
    std::string failed;
    const auto guard = [&failed](const char* who, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            failed += std::string(who) + ": " + e.what() + "\n";
        }
    };
    if (!usingPostgres()) {
        guard("first", [&] { a.transact([&] { first(a); }); });
        guard("second", [&] {
            auto b = shared.secondConnection();
            second(b->db());
        });
        EXPECT_TRUE(failed.empty()) << failed;
        return;
    }
    std::atomic<qint64> pid{0};
    std::atomic<bool> done{false};
    guard("first", [&] {
        db::Transaction held(a);
        first(a);
        std::string secondFailed;
        std::thread other([&] {
            try {
                auto b = shared.secondConnection();
                pid = b->db().value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
                second(b->db());
            } catch (const std::exception& e) {
                secondFailed = std::string("second: ") + e.what() + "\n";
            }
            if (pid == 0) pid = -1;
            done = true;
        });
        try {
            // Until the second waits on a lock (or ends, or a bound passes).
            QElapsedTimer waited;
            waited.start();
            while (!done && waited.elapsed() < 5000) {
                if (pid > 0 && a.value(QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = ? AND NOT granted"),
                                       {qint64(pid)})
                                   .isValid())
                    break;
                QThread::msleep(20);
            }
            held.commit();
        } catch (...) {
            other.join();
            throw;
        }
        other.join();
        failed += secondFailed;
    });
    EXPECT_TRUE(failed.empty()) << failed;
}

} // namespace testsupport
