/*
 * Reads the whole file into memory, checks the header's figures against each other and against the
 * file's size, and only then splits the records. Failure is reported in the returned table, not
 * thrown: ok stays false and error says why, though fields may already be filled. The texts and
 * stored bytes of a record share one index.
 */
#pragma once
// A reader of dBASE III files written from the format itself, not through the
// library the program writes with: what another dBASE program would see.
#include <QFile>
#include <QString>
#include <QStringList>
#include <vector>

namespace dbftest {

struct DbfTable {
    int version = 0;
    // The header's count, deleted records included, so it can exceed records.size().
    qint64 declaredRecords = 0;
    struct Field {
        QString name;
        char type = 0;
        int length = 0;
        int decimals = 0;
    };
    std::vector<Field> fields;
    std::vector<QStringList> records; // trimmed field texts, deleted records left out
    std::vector<QByteArray> raw;      // the same records' bytes as stored, after the deletion flag
    bool ok = false;
    QString error;

    // A field's bytes as stored, blanks included.
    QByteArray rawField(size_t record, size_t field) const {
        // Lengths 5, 8 and 3 put field 2 at byte 13.
        qsizetype at = 0;
        for (size_t f = 0; f < field; ++f)
            at += fields[f].length;
        return raw.at(record).mid(at, fields.at(field).length);
    }
};

inline DbfTable readDbf(const QString& path) {
    DbfTable t;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        t.error = f.errorString();
        return t;
    }
    const QByteArray b = f.readAll();
    // Through quint8, since a plain char of 0x80 or more may be negative and would spoil the
    // numbers built from it.
    auto u8 = [&](qsizetype i) { return int(quint8(b.at(i))); };
    if (b.size() < 32) {
        t.error = QStringLiteral("short header");
        return t;
    }
    t.version = u8(0);
    // Low byte first: 2C 01 00 00 gives 44 + 256 = 300.
    t.declaredRecords = qint64(u8(4)) | qint64(u8(5)) << 8 | qint64(u8(6)) << 16 | qint64(u8(7)) << 24;
    const int headerLength = u8(8) | u8(9) << 8;
    const int recordLength = u8(10) | u8(11) << 8;
    // Starts at 1 for the deletion flag: fields of 10 and 5 make a record of 16.
    int width = 1;
    for (qsizetype at = 32; at + 32 <= headerLength && u8(at) != 0x0D; at += 32) {
        DbfTable::Field fd;
        fd.name = QString::fromLatin1(b.constData() + at, qstrnlen(b.constData() + at, 11));
        fd.type = b.at(at + 11);
        fd.length = u8(at + 16);
        fd.decimals = u8(at + 17);
        width += fd.length;
        t.fields.push_back(fd);
    }
    if (u8(headerLength - 1) != 0x0D) {
        t.error = QStringLiteral("no header terminator");
        return t;
    }
    if (width != recordLength) {
        t.error = QStringLiteral("record length %1, fields add up to %2").arg(recordLength).arg(width);
        return t;
    }
    // Only a shortfall is refused; bytes after the last record are ignored.
    if (b.size() < headerLength + t.declaredRecords * recordLength) {
        t.error = QStringLiteral("file shorter than its records");
        return t;
    }
    for (qint64 r = 0; r < t.declaredRecords; ++r) {
        const qsizetype at = headerLength + r * recordLength;
        if (b.at(at) == '*') continue;
        QStringList rec;
        qsizetype p = at + 1;
        for (const auto& fd : t.fields) {
            rec << QString::fromLatin1(b.constData() + p, fd.length).trimmed();
            p += fd.length;
        }
        t.records.push_back(rec);
        t.raw.push_back(b.mid(at + 1, recordLength - 1));
    }
    t.ok = true;
    return t;
}

} // namespace dbftest
