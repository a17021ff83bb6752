#pragma once
// The start of the program: path.txt, the main connection, the schema.
#include "db/Database.h"
#include "db/PathFile.h"
#include "db/Schema.h"
#include "platform/ProgramFolder.h"

#include <memory>
#include <stdexcept>

namespace core {

class StartupError : public std::runtime_error {
public:
    explicit StartupError(const QString& m) : std::runtime_error(m.toStdString()), message_(m) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct MainConnection {
    db::PathValues path;
    std::unique_ptr<db::Database> db;
};

// Reads path.txt beside the program, opens the main database with its first
// value and brings the schema up to date. Throws StartupError naming the failure.
MainConnection openMainConnection(const platform::ProgramFolder& folder, const db::SchemaRegistry& schema);

} // namespace core
