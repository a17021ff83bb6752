/*
 * Writes typed values into dBASE fields, checks a finished table and moves it into place.
 * writeDbaseValue chooses the form by the field's type, not the value's. closeComplete closes the
 * table before measuring its file, because shapelib may still hold a record and the header in
 * memory until then.
 */
#include "util/Dbase.h"
#include "util/Numbers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <filesystem>
#include <locale.h>

namespace util {

namespace {

// Latin-1 codes equal the first 256 Unicode ones: "é" becomes byte E9, "€" becomes "?".
QByteArray singleByte(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (QChar ch : s)
        out += ch.unicode() < 256 ? char(ch.unicode()) : '?';
    return out;
}

// Text as it stands in the record: shapelib blanks the rest of the field.
bool writeDirectly(DBFHandle h, int record, int field, QByteArray text) {
    return DBFWriteAttributeDirectly(h, record, field, text.data());
}

} // namespace

bool writeDbaseValue(DBFHandle h, int record, int field, const QVariant& v) {
    if (v.isNull() || !v.isValid()) return writeDirectly(h, record, field, QByteArray());
    switch (DBFGetFieldInfo(h, field, nullptr, nullptr, nullptr)) {
    case FTInteger:
    case FTDouble: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok) return false;
        // shapelib writes the number with the C library's printf, which follows
        // the machine's number settings; a dBASE number has "." as its point.
        static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
        // uselocale affects this thread alone and is put back at once; under a comma locale 3.5
        // would go in as "3,5".
        const locale_t before = uselocale(c);
        const bool written = DBFWriteDoubleAttribute(h, record, field, d);
        uselocale(before);
        return written;
    }
    case FTDate: {
        // shapelib would write a day as a number: it goes in as its eight characters.
        const QDate d =
            v.canConvert<QDateTime>() && v.toDateTime().isValid() ? v.toDateTime().date() : v.toDate();
        if (!d.isValid()) return false;
        return writeDirectly(h, record, field, d.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    }
    case FTLogical:
        return DBFWriteLogicalAttribute(h, record, field, v.toBool() ? 'T' : 'F');
    default: {
        const QString text = v.typeId() == QMetaType::QDateTime
                                 ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                 : valueText(v);
        return DBFWriteStringAttribute(h, record, field, singleByte(text).constData());
    }
    }
}

bool replaceByCopy(const QString& copy, const QString& table) {
    std::error_code failed;
    // With an error_code, a failed rename is reported without an exception.
    std::filesystem::rename(QFile::encodeName(copy).toStdString(), QFile::encodeName(table).toStdString(),
                            failed);
    return !failed;
}

void DbaseTable::close() {
    if (h_) DBFClose(h_);
    // Cleared so that the destructor does not close the handle again.
    h_ = nullptr;
}

bool DbaseTable::closeComplete(const QString& file) {
    if (!h_) return false;
    // Read before close, which frees the structure behind the handle.
    const qint64 headerLength = h_->nHeaderLength;
    const qint64 recordLength = h_->nRecordLength;
    const qint64 records = DBFGetRecordCount(h_);
    close();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // A minimum, as an end mark may follow the records: a 97-byte header and 10 records of 41 need
    // 507 bytes.
    if (f.size() < headerLength + records * recordLength) return false;
    const QByteArray head = f.read(8);
    if (head.size() < 8) return false;
    const auto b = [&](int i) { return qint64(quint8(head[i])); };
    // Bytes 4 to 7 hold the record count, lowest byte first: 2C 01 00 00 is 44 + 256 = 300.
    return (b(4) | b(5) << 8 | b(6) << 16 | b(7) << 24) == records;
}

} // namespace util
