#pragma once
// The order database of the other system: its order numbers, the look-ups the
// migration needs, and the migration of open "SO/" order lines and their D.O
// lines. The order database is the named connection "OrderDatabase" of
// rurozi.ini; any engine the connection code opens stands in for it.
#include "db/Database.h"
#include "exchange/TransferError.h"

#include <QDateTime>

namespace exchange {

inline const QString kOrderDatabase = QStringLiteral("OrderDatabase");

// The next order number, "J" and seven digits: the last number issued plus
// one (the next number when no last one is kept, 1 on a fresh counter). The
// counter row is read for update inside the caller's transaction, so two users
// never get one number, and a number is spent only when the caller commits.
// Past J9999999 it throws TransferError and changes nothing.
QString nextRcOrderNo(db::Database& orderDb);

// Look-ups; each returns empty text when nothing is found or the value is null.
QString itemCodeAcrd(db::Database& mainDb, const QString& productId);
QString custIdSol(db::Database& mainDb, const QString& kdCust); // empty code: empty, nothing asked
QString itemProcess(db::Database& orderDb, const QString& item);
QString itemVendor(db::Database& orderDb, const QString& item);
QString rcOrderNo(db::Database& orderDb, const QString& orderId, const QString& item);

struct MigrationResult {
    int added = 0;
    int refreshed = 0;
    int shipments = 0;
};

// Copies the open "SO/" order lines into CUSTOMORDER (a new number for a line
// not yet there, a refresh otherwise), then every D.O line whose order line is
// there into SHIPMENTDATA once, adding its quantity to SHIPQTY. Each order
// line and each D.O line is one transaction on the order database; the log
// SHIPMENTLOG, keyed by the D.O line itself, keeps a rerun from adding a D.O
// line again. A failure stops the run with what was done before it kept.
MigrationResult migrateToOrderDatabase(db::Database& mainDb, db::Database& orderDb, const QDateTime& now);

} // namespace exchange
