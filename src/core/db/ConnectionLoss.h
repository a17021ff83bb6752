#pragma once
// A server connection that can be lost: how an error is recognised as its loss,
// and the bounds that keep a lost server or network from leaving a clerk's
// window waiting for hours.
#include "db/ConnectionString.h"
#include "db/Error.h"

#include <QSet>
#include <QString>

namespace db {

// The kind of error a driver's code names: PostgreSQL's and ODBC's SQLSTATE,
// MySQL's and MariaDB's error number. Kind::Other where the code says nothing
// the layer acts on.
Error::Kind kindOfCode(Engine e, const QString& code);

// What decides a PostgreSQL client's own values besides the connection string.
struct ClientSettings {
    bool connectTimeoutFromEnvironment = false; // PGCONNECT_TIMEOUT
    QSet<QString> fromService;                  // the keys the named service file entry sets
    bool tcpUserTimeout = true;                 // libpq knows tcp_user_timeout (version 12 on)
};

// The site's: the environment, the service named by `options` or PGSERVICE,
// and the libpq the driver loaded.
ClientSettings clientSettings(const QString& options);

// The driver options of a PostgreSQL connection: the connection string's own,
// and each bound on a wait (connecting, keep-alives, unacknowledged data) that
// neither they, the service file nor libpq's environment set.
QString withWaitBounds(const QString& options, const ClientSettings& site);

// The driver options of a MySQL connection without MYSQL_OPT_RECONNECT, whatever
// its value: the client library would connect again on its own when a statement
// finds the connection gone, and the rest of a posting would run, committed
// statement by statement, on a new session.
QString withoutReconnect(const QString& options);

} // namespace db
