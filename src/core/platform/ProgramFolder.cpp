#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

ProgramFolder ProgramFolder::ofExecutable() {
    return ProgramFolder(QCoreApplication::applicationDirPath());
}

QString ProgramFolder::file(const QString& relative) const {
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(r)) return QDir::cleanPath(r);
    return QDir::cleanPath(dir_ + QLatin1Char('/') + r);
}

QString ProgramFolder::findFile(const QString& relative) const {
    const QString exact = file(relative);
    if (QFileInfo::exists(exact)) return exact;
    QString r = relative;
    r.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir dir(QDir::isAbsolutePath(r) ? QStringLiteral("/") : dir_);
    const QStringList parts = r.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString found;
        if (dir.exists(part)) {
            found = part;
        } else {
            const auto entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    found = e;
                    break;
                }
        }
        if (found.isEmpty()) return exact; // not there: the caller reports the name it asked for
        if (i + 1 == parts.size()) return dir.filePath(found);
        if (!dir.cd(found)) return exact;
    }
    return exact;
}

} // namespace platform
