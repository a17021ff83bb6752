/*
 * Reads the "#" product codes from SProduct and writes a list of codes to a text file whose place
 * comes from the settings. Database errors pass through to the caller, while a failed write is
 * told only by the return value.
 */
#include "masterdata/DuplicateProducts.h"

#include <QSaveFile>

namespace masterdata {

QString duplicateListFile(const platform::Settings& settings, const platform::ProgramFolder& folder) {
    const QString file = settings.value(kDuplicateListKey, QString()).toString().trimmed();
    return folder.file(file.isEmpty() ? QStringLiteral("Cek#.txt") : file);
}

namespace {
QStringList firstColumn(const db::Result& r) {
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}
} // namespace

QStringList hashCodes(db::Database& db) {
    return firstColumn(db.query(QStringLiteral(
        "SELECT DISTINCT ProductID FROM SProduct WHERE ProductID LIKE '%#%' ORDER BY ProductID")));
}

QStringList duplicateHashCodes(db::Database& db) {
    return firstColumn(db.query(QStringLiteral("SELECT ProductID FROM SProduct WHERE ProductID LIKE '%#%' "
                                               "GROUP BY ProductID HAVING COUNT(*) > 1 ORDER BY ProductID")));
}

bool writeDuplicateList(const QString& file, const QStringList& codes) {
    if (codes.isEmpty()) return true;
    // QSaveFile writes to a temporary file that replaces the target on commit, so a failure midway
    // keeps the old list. commit also returns false after a failed write, so the loop need not
    // test each one.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return false;
    for (const QString& c : codes)
        f.write((c + QStringLiteral("\r\n")).toLocal8Bit());
    return f.commit();
}

} // namespace masterdata
