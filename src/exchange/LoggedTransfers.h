#pragma once
// The logged transfers: the rows of the main database that a log table does
// not hold yet go to a dBASE table on the accounting or WIP server's share,
// and their keys into the log. A run is whole or nothing: the records go into
// a copy of the table, the log rows are written in one transaction, and the
// copy takes the table's place before that transaction commits. A row is sent
// once; a run with nothing new changes nothing.
#include "db/Database.h"
#include "exchange/TransferError.h"
#include "platform/Settings.h"

#include <QDate>
#include <functional>

namespace exchange {

enum class LoggedTransfer { Invoices, DeliveryOrders, Customers, Groups, Products, Wip };

struct LoggedTransferDef {
    LoggedTransfer kind;
    const char* window;
    const char* caption;
    const char* button;
    const char* label;     // Label1 as the window shows it
    const char* folderKey; // rurozi.ini key of the share; nullptr: log only
    const char* table;     // the dBASE table in that folder (file table.dbf)
};
const LoggedTransferDef& loggedTransfer(LoggedTransfer kind);
const std::vector<LoggedTransferDef>& loggedTransfers();

// The share a transfer writes to; TransferError when it is not set.
QString transferFolder(const platform::Settings& settings, const LoggedTransferDef& def);

// Rows waiting to be sent.
int pendingRows(db::Database& db, LoggedTransfer kind);

// Progress after each record: (done, total).
using TransferProgress = std::function<void(int done, int total)>;

// One run. folder is ignored for the log-only transfers. Returns the rows sent;
// TransferError (nothing changed) when the table is missing or too narrow, a
// value does not fit its field, the share cannot be written, or another run
// holds the table.
int runLoggedTransfer(db::Database& db, LoggedTransfer kind, const QString& folder, const QDate& today,
                      const TransferProgress& progress = {});

// An empty table with the layout the transfer writes (for a new share, and
// for tests): dBASE III, Windows ANSI code page.
void createTransferTable(const QString& folder, LoggedTransfer kind);

// Test hook: the run stops after writing the records, before its log
// transaction commits, as if the program died there.
void setLoggedTransferFaultForTest(std::function<void()> beforeCommit);

} // namespace exchange
