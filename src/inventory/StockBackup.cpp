#include "inventory/StockBackup.h"

#include "util/DateKeys.h"
#include "util/Dbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <shapefil.h>

namespace inventory {

namespace {

// A file or folder of `dir` by its name, matched without regard to case (the
// share was written from Windows); the exact spelling when none exists.
QString entryOf(const QString& dir, const QString& name) {
    const QDir d(dir);
    if (d.exists(name)) return d.filePath(name);
    for (const QString& e : d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        if (e.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(e);
    return d.filePath(name);
}

QString requireFolder(const QString& folder) {
    if (folder.trimmed().isEmpty())
        throw BackupError(QStringLiteral("No backup folder is configured (%1 in the settings file).")
                              .arg(kStockBackupFolderKey));
    if (!QFileInfo(folder).isDir())
        throw BackupError(QStringLiteral("The backup folder %1 does not exist.").arg(folder));
    return folder;
}

// Puts `temp` in the place of `target` in one step: whoever looks, or a program
// killed at any moment, finds the old file or the complete new one, never none.
void replaceWith(const QString& temp, const QString& target) {
    if (!util::replaceByCopy(temp, target)) {
        QFile::remove(temp);
        throw BackupError(QStringLiteral("%1 cannot be replaced (is it in use?).").arg(target));
    }
}

void copyOver(const QString& source, const QString& target) {
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    if (!QFile::copy(source, temp)) {
        QFile::remove(temp);
        throw BackupError(QStringLiteral("%1 cannot be copied to %2.").arg(source, target));
    }
    replaceWith(temp, target);
}

// ---- The table writes, watched: shapelib reports a failed write only through
// its error hook, and a full disk often only when the file is closed.
struct WriteWatch {
    bool failed = false;
    std::optional<qint64> room; // set by tests: a disk that fills up
};
WriteWatch& watch() {
    static WriteWatch w;
    return w;
}

const SAHooks& plainHooks() {
    static const SAHooks h = [] {
        SAHooks d;
        SASetupDefaultHooks(&d);
        return d;
    }();
    return h;
}

SAOffset watchedWrite(void* p, SAOffset size, SAOffset n, SAFile f) {
    WriteWatch& w = watch();
    if (w.room) {
        const qint64 bytes = qint64(size * n);
        if (bytes > *w.room) {
            w.failed = true;
            *w.room = 0;
            return 0;
        }
        *w.room -= bytes;
    }
    const SAOffset done = plainHooks().FWrite(p, size, n, f);
    if (done != n) w.failed = true;
    return done;
}

int watchedFlush(SAFile f) {
    const int r = plainHooks().FFlush(f);
    if (r != 0) watch().failed = true;
    return r;
}

int watchedClose(SAFile f) {
    const int r = plainHooks().FClose(f);
    if (r != 0) watch().failed = true;
    return r;
}

void watchedError(const char*) {
    watch().failed = true;
}

SAHooks* watchedHooks() {
    static SAHooks h = [] {
        SAHooks w = plainHooks();
        w.FWrite = watchedWrite;
        w.FFlush = watchedFlush;
        w.FClose = watchedClose;
        w.Error = watchedError;
        return w;
    }();
    watch().failed = false;
    return &h;
}

// The table as shapelib left it: every write went through (the close
// included), and the file holds the header and every record (a short file is
// a disk that filled up).
bool closedComplete(util::DbaseTable& table, const QString& file) {
    return table.closeComplete(file) && !watch().failed;
}

QString notWritten(const QString& file) {
    return QStringLiteral("%1 could not be written completely (is the disk full?). Nothing was changed.")
        .arg(file);
}

struct FieldDef {
    const char* name;
    DBFFieldType type;
    int width;
    int decimals;
};
// The layout of a table the program makes itself; the widths are those of the columns.
const FieldDef kFields[] = {
    {"ProductID", FTString, 20, 0}, {"Name", FTString, 100, 0},    {"Jenis", FTString, 20, 0},
    {"Chis", FTDouble, 12, 2},      {"Berat", FTDouble, 12, 2},    {"ConID", FTString, 20, 0},
    {"Color", FTString, 20, 0},     {"Quantity", FTDouble, 15, 2}, {"StokAwal", FTDouble, 15, 2},
    {"Masuk", FTDouble, 15, 2},     {"Keluar", FTDouble, 15, 2},   {"KodeVUR", FTString, 20, 0},
    {"Warna", FTString, 30, 0},     {"Adjust", FTDouble, 15, 2},
};

void createEmptyTable(const QString& file, const QString& shownAs) {
    // Language driver 87: the Windows ANSI code page the accounting side reads.
    util::DbaseTable table(DBFCreateLL(QFile::encodeName(file).constData(), "LDID/87", watchedHooks()));
    if (!table) throw BackupError(QStringLiteral("%1 cannot be created.").arg(shownAs));
    for (const FieldDef& f : kFields)
        if (DBFAddField(table.handle(), f.name, f.type, f.width, f.decimals) < 0) {
            table.close();
            QFile::remove(file);
            throw BackupError(QStringLiteral("%1 cannot be created.").arg(shownAs));
        }
    if (!closedComplete(table, file)) {
        QFile::remove(file);
        throw BackupError(notWritten(shownAs));
    }
}

} // namespace

void limitBackupDiskRoomForTest(std::optional<qint64> bytes) {
    watch().room = bytes;
}

const QStringList& backupFields() {
    static const QStringList kNames = [] {
        QStringList out;
        for (const FieldDef& f : kFields)
            out << QString::fromLatin1(f.name);
        return out;
    }();
    return kNames;
}

QString stockBackupFolder(const platform::Settings& settings) {
    return settings.value(kStockBackupFolderKey, QString()).toString().trimmed();
}

void createWorkingTable(const QString& folder) {
    requireFolder(folder);
    const QString target = entryOf(folder, kWorkingTable);
    const QString templ = entryOf(folder, kTemplateTable);
    if (QFile::exists(templ)) {
        copyOver(templ, target);
        return;
    }
    const QString temp = QDir(folder).filePath(QStringLiteral("SProduct_new.dbf"));
    QFile::remove(temp);
    createEmptyTable(temp, target);
    replaceWith(temp, target);
}

int transferProducts(db::Database& db, const QString& folder, const BackupProgress& progress) {
    requireFolder(folder);
    const QString target = entryOf(folder, kWorkingTable);
    if (!QFile::exists(target))
        throw BackupError(QStringLiteral("%1 does not exist: run step 1 first.").arg(target));

    const db::Result rows =
        db.query(QStringLiteral("SELECT ProductID, Name, Jenis, Chis, Berat, ConID, Color, Quantity, "
                                "StokAwal, Masuk, Keluar, KodeVur, "
                                "Warna, Adjust FROM SProduct WHERE Type = 1 ORDER BY ProductID"));
    if (rows.empty()) throw BackupError(QStringLiteral("There is no thread product to back up."));

    // The records go into a copy, which takes the table's place only when every one is in.
    const QString temp = QDir(folder).filePath(QStringLiteral("SProduct_new.dbf"));
    QFile::remove(temp);
    if (!QFile::copy(target, temp))
        throw BackupError(QStringLiteral("%1 cannot be copied for writing.").arg(target));

    util::DbaseTable dbf(DBFOpenLL(QFile::encodeName(temp).constData(), "rb+", watchedHooks()));
    auto fail = [&](const QString& message) {
        dbf.close();
        QFile::remove(temp);
        throw BackupError(message);
    };
    if (!dbf) fail(QStringLiteral("%1 is not a dBASE table.").arg(target));

    std::vector<int> index;
    for (const QString& name : backupFields()) {
        const int i = DBFGetFieldIndex(dbf.handle(), name.toLatin1().constData());
        if (i < 0) fail(QStringLiteral("%1 has no field %2.").arg(target, name));
        index.push_back(i);
    }

    const int total = rows.size();
    int record = DBFGetRecordCount(dbf.handle());
    for (int r = 0; r < total; ++r, ++record) {
        for (int c = 0; c < int(index.size()); ++c) {
            const bool ok = util::writeDbaseValue(dbf.handle(), record, index[size_t(c)], rows.at(r, c));
            if (!ok && watch().failed) fail(notWritten(target));
            if (!ok)
                fail(QStringLiteral("Product %1: the value of %2 does not fit its field in %3.")
                         .arg(rows.at(r, 0).toString(), backupFields().at(c), target));
        }
        if (progress) progress(r + 1, total);
    }
    if (!closedComplete(dbf, temp)) fail(notWritten(target));
    replaceWith(temp, target);
    return total;
}

QString copyDatedBackup(const QString& folder, const QDate& today) {
    requireFolder(folder);
    const QString source = entryOf(folder, kWorkingTable);
    if (!QFile::exists(source))
        throw BackupError(QStringLiteral("%1 does not exist: run steps 1 and 2 first.").arg(source));
    const QString dated = entryOf(folder, kDatedFolder);
    if (!QFileInfo(dated).isDir())
        throw BackupError(QStringLiteral("The folder %1 does not exist.").arg(dated));
    const QString target = entryOf(dated, util::ddmmyy(today) + QStringLiteral(".dbf"));
    copyOver(source, target);
    return target;
}

} // namespace inventory
