#pragma once
// The further named connections (order database, production database, MySQL),
// set up under [Connections] in rurozi.ini and opened when first used.
#include "db/Database.h"
#include "platform/Settings.h"

#include <map>
#include <memory>

namespace db {

class Connections {
public:
    Connections(platform::Settings& settings, QString baseDir)
        : settings_(settings), baseDir_(std::move(baseDir)) {}
    bool isConfigured(const QString& name) const;
    // Opens it on first use; an unconfigured name or a failed connection throws db::Error.
    Database& get(const QString& name);

private:
    platform::Settings& settings_;
    QString baseDir_;
    std::map<QString, std::unique_ptr<Database>> open_;
};

} // namespace db
