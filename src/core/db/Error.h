#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failed database operation: the statement and the driver's own text.
class Error : public std::runtime_error {
public:
    enum class Kind { Other, UniqueViolation, Busy, Connection, NotConfigured, Constraint };
    Error(Kind kind, QString message, QString sql = {})
        : std::runtime_error(message.toStdString()), kind_(kind), message_(std::move(message)),
          sql_(std::move(sql)) {}

    Kind kind() const { return kind_; }
    const QString& message() const { return message_; } // the driver's text
    const QString& sql() const { return sql_; }
    bool isUniqueViolation() const { return kind_ == Kind::UniqueViolation; }
    // Worth running the whole posting again: another user took the number or held the lock.
    bool isRetryable() const { return kind_ == Kind::UniqueViolation || kind_ == Kind::Busy; }

private:
    Kind kind_;
    QString message_;
    QString sql_;
};

// What the clerk reads of a failed step. A lost connection speaks for itself,
// whatever the window: only its own sentences say whether the posting may have
// been saved and what to do. Any other error keeps the window's own words.
inline QString clerkMessage(const Error& e, const QString& windowWords) {
    return e.kind() == Error::Kind::Connection ? e.message() : windowWords;
}

} // namespace db
