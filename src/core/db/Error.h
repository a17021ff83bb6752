#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failed database operation: the statement and the driver's own text.
class Error : public std::runtime_error {
public:
    // LockTimeout: a wait for a row (on SQLite the file) that another user's
    // posting holds gave up; the statement did nothing, and the message is
    // what the clerk is told (heldMessage).
    enum class Kind { Other, UniqueViolation, Busy, Connection, NotConfigured, Constraint, LockTimeout };
    Error(Kind kind, QString message, QString sql = {})
        : std::runtime_error(message.toStdString()), kind_(kind), message_(std::move(message)),
          sql_(std::move(sql)) {}

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; } // the driver's text
    const QString& sql() const { return sql_; }
    bool isUniqueViolation() const { return kind_ == Kind::UniqueViolation; }
    // Worth running the whole posting again: another user took the number or got
    // in the way without a wait (a deadlock). A posting that waited its time for
    // a lock is not run again: the clerk would wait that long once more.
    bool isRetryable() const { return kind_ == Kind::UniqueViolation || kind_ == Kind::Busy; }

private:
    Kind kind_;
    QString message_;
    QString sql_;
};

// What the clerk is told when a step gave up waiting for a record another
// user's posting holds; `what` names the record in the window's words ("this
// order"), as changedMeanwhileMessage does.
inline QString heldMessage(const QString& what = QStringLiteral("this record")) {
    return QStringLiteral("Another user is saving %1 now: nothing was saved. Try again in a moment.")
        .arg(what);
}

// What the clerk reads of a failed step. A lost connection and a record held
// by another user speak for themselves, whatever the window: only their own
// sentences say whether the posting was saved and what to do (a window that
// names its record passes `what`). Any other error keeps the window's own words.
inline QString clerkMessage(const Error& e, const QString& windowWords, const QString& what = {}) {
    switch (e.kind()) {
    case Error::Kind::Connection:
        return e.message();
    case Error::Kind::LockTimeout:
        return what.isEmpty() ? e.message() : heldMessage(what);
    default:
        return windowWords;
    }
}

} // namespace db
