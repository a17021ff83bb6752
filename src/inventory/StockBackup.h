#pragma once
// The beginning-stock backup: the stock columns of every thread product in a
// dBASE III table (SProduct.dbf) in the backup folder, and a dated copy of it in
// the folder's StokAWal sub-folder. Each step either completes or reports why it
// did not; a step that fails leaves the files as they were before it.
#include "db/Database.h"
#include "platform/Settings.h"

#include <QDate>
#include <functional>
#include <optional>
#include <stdexcept>

namespace inventory {

// The settings entry naming the backup folder (a folder on the file share).
inline const QString kStockBackupFolderKey = QStringLiteral("Inventory/StockBackupFolder");

inline const QString kTemplateTable = QStringLiteral("Master.dbf");
inline const QString kWorkingTable = QStringLiteral("SProduct.dbf");
inline const QString kDatedFolder = QStringLiteral("StokAWal");

// Why a step did not complete, in the words the user is shown.
class BackupError : public std::runtime_error {
public:
    explicit BackupError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The fields of the table, in the order they are written; each takes the
// SProduct column of the same name.
const QStringList& backupFields();

// The configured folder; empty when none is configured.
QString stockBackupFolder(const platform::Settings& settings);

// Step 1: a fresh, empty working table: a copy of the template Master.dbf, or,
// where the folder has no template, a new table with the fields above.
void createWorkingTable(const QString& folder);

// Step 2: appends one record per thread product (Type 1) to the working table.
// progress(done, total) after each record. Returns the number of records.
// Nothing is appended unless every product is.
using BackupProgress = std::function<void(int done, int total)>;
int transferProducts(db::Database& db, const QString& folder, const BackupProgress& progress = {});

// Tests make the disk full through this: the bytes the table writes may still
// put on the disk; no limit (the default) when unset.
void limitBackupDiskRoomForTest(std::optional<qint64> bytes);

// Step 3: copies the working table to StokAWal/<ddmmyy>.dbf (replacing a copy
// made earlier that day). Returns the copy's path.
QString copyDatedBackup(const QString& folder, const QDate& today);

} // namespace inventory
