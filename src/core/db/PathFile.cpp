/*
 * Reads a small settings file into its first three values. The bytes are decoded to text, the text
 * is split at commas and line ends alike, and the count is checked before the values are taken by
 * position; a failure on the way is thrown as PathFileError with the file's name.
 */
#include "db/PathFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace db {

QStringList splitPathValues(const QString& textIn) {
    QString text = textIn;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Only one line end goes: "a,b\n" gives two values, while "a,b\n\n" gives a third, empty one.
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1); // the last line's end starts no value
    QStringList values;
    if (text.isEmpty()) return values;
    int i = 0;
    const int n = text.size();
    for (;;) {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
            ++i;
        QString v;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            // Blanks and commas inside the quotes are kept. Without a closing quote the value
            // stops at the line end, so the following lines still count as values.
            while (i < n && text[i] != QLatin1Char('"') && text[i] != QLatin1Char('\n'))
                v += text[i++];
            if (i < n && text[i] == QLatin1Char('"')) ++i;
            // Anything between the closing quote and the separator is dropped.
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n'))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] != QLatin1Char('\n'))
                v += text[i++];
            while (v.endsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char('\t')))
                v.chop(1);
        }
        values << v;
        // Tested before stepping over the separator, so "a,b," still yields its empty third value.
        if (i >= n) break;
        ++i; // the separator; a value follows it, even an empty one
    }
    return values;
}

PathValues readPathFile(const QString& fileName) {
    QFile f(fileName);
    if (!QFileInfo::exists(fileName))
        throw PathFileError(QStringLiteral("The settings file %1 does not exist.").arg(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw PathFileError(
            QStringLiteral("The settings file %1 cannot be read: %2").arg(fileName, f.errorString()));
    const QByteArray raw = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(raw);
    // Latin-1 maps every byte to a character, so this second reading cannot fail.
    if (utf8.hasError()) text = QString::fromLatin1(raw); // an old file written in the ANSI code page
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QStringList v = splitPathValues(text);
    // Empty values count: "a,," passes with two empty ones.
    if (v.size() < 3)
        throw PathFileError(QStringLiteral("The settings file %1 holds %2 value(s); it needs three.")
                                .arg(fileName)
                                .arg(v.size()));
    return {v[0], v[1], v[2]};
}

} // namespace db
