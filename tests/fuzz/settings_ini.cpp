// rurozi.ini beside the program, edited by hand. Input: the file, then a NUL
// and a value the program writes back (the chosen printer). Every key must
// read, every named connection must parse or be refused with a message, and
// writing the printer must keep what the file held besides.
#include "FuzzTarget.h"
#include "db/ConnectionString.h"
#include "db/Error.h"
#include "platform/Settings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Every key and its value as text. Keys as QSettings looks them up: "\Device"
// under [Printer] is the same setting as "Device", so repeated separators go.
QMap<QString, QString> everything(const QString& file) {
    QSettings s(file, QSettings::IniFormat);
    QMap<QString, QString> out;
    for (const QString& k : s.allKeys())
        out[k.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'))] = s.value(k).toString();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    // A new name each time: QSettings keeps what it read of a file by its name.
    static int run = 0;
    const QString file = dir.filePath(QStringLiteral("%1-").arg(run++) + platform::kSettingsFileName);
    struct Cleanup {
        QString file;
        ~Cleanup() { QFile::remove(file); }
    } cleanup{file};
    const QByteArray input = fuzz::bytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QByteArray ini = nul < 0 ? input : input.left(nul);
    const QString printer =
        nul < 0 ? QStringLiteral("HP LaserJet 1020,winspool,USB001") : QString::fromUtf8(input.mid(nul + 1));

    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(ini);
    }
    const QMap<QString, QString> before = everything(file);
    {
        platform::IniSettings s(file);
        for (const char* key :
             {"Inventory/StockBackupFolder", "Masterdata/DuplicateListFile", "Printer/Device"})
            s.value(QString::fromLatin1(key), QString()).toString();
        for (auto it = before.begin(); it != before.end(); ++it) {
            if (!it.key().startsWith(QLatin1String("Connections/"), Qt::CaseInsensitive)) continue;
            try {
                db::parseConnectionString(s.value(it.key(), QString()).toString().trimmed());
            } catch (const db::Error& e) {
                FUZZ_CHECK(e.kind() == db::Error::Kind::Connection, it.key());
            }
        }
        s.setValue(QStringLiteral("Printer/Device"), printer);
    }
    QMap<QString, QString> after = everything(file);
    const QString where = QString::fromUtf8(ini.toHex()) + QStringLiteral("\n  printer: ") + printer;
    FUZZ_CHECK(after.value(QStringLiteral("Printer/Device")) == printer, where);
    after.remove(QStringLiteral("Printer/Device"));
    QMap<QString, QString> kept = before;
    kept.remove(QStringLiteral("Printer/Device"));
    FUZZ_CHECK(after == kept, where);
    return 0;
}
