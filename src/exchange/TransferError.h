#pragma once
// A transfer that cannot go on: the text is what the user is told.
#include <QString>
#include <stdexcept>

namespace exchange {

class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace exchange
