/*
 * Looks a name up among the databases already opened and, failing that, opens the one its trimmed
 * setting describes and keeps it, so later calls share one session and transaction depth.
 */
#include "db/Connections.h"

namespace db {

bool Connections::isConfigured(const QString& name) const {
    return !settings_.value(QStringLiteral("Connections/") + name).toString().trimmed().isEmpty();
}

Database& Connections::get(const QString& name) {
    auto it = open_.find(name);
    if (it != open_.end()) return *it->second;
    const QString cs = settings_.value(QStringLiteral("Connections/") + name).toString().trimmed();
    if (cs.isEmpty())
        throw Error(Error::Kind::NotConfigured,
                    QStringLiteral("The connection \"%1\" is not set up. Add it under [Connections] in %2.")
                        .arg(name, platform::kSettingsFileName));
    // Stored only once open has succeeded, so a failure leaves no entry and the next call tries
    // again.
    auto d = Database::open(parseConnectionString(cs), baseDir_, QStringLiteral("named:") + name);
    Database& ref = *d;
    open_.emplace(name, std::move(d));
    return ref;
}

} // namespace db
