/*
 * Turns a work effort into the ten text lines of a dyeing lot, and lots into file bytes and back.
 * lotRecordOf asks threadKindCode and lengthCode first and gives up with a reason if either has no
 * answer; encodeLots and decodeLots then work on finished records only. Nothing in the bytes marks
 * where a record begins, so both directions depend on every record taking exactly kLinesPerLot
 * lines.
 */
#include "exchange/DyeingLotFile.h"

namespace exchange {

const std::array<QString, kLinesPerLot>& lotLineCaptions() {
    static const std::array<QString, kLinesPerLot> c = {
        QStringLiteral("Kd Mesin"), QStringLiteral("Kd Jenis"), QStringLiteral("Kd Barang"),
        QStringLiteral("Panjang"),  QStringLiteral("Color"),    QStringLiteral("Qty"),
        QStringLiteral("Kode OK"),  QStringLiteral("No Lot"),   QStringLiteral("Spesial Clr"),
        QStringLiteral("Komentar")};
    return c;
}

std::optional<int> threadKindCode(const QString& kindName) {
    // The codes are not positions: 6 is absent, so a new kind needs its number written out.
    static const std::pair<const char*, int> kinds[] = {{"TSP", 1},    {"LOFTY", 2}, {"TWST", 3},
                                                        {"FINE-U", 4}, {"TST", 5},   {"POLY-POLY", 7},
                                                        {"MTY", 8},    {"NST", 9}};
    const QString k = kindName.trimmed().toUpper();
    for (const auto& [name, code] : kinds)
        if (k == QLatin1String(name)) return code;
    return std::nullopt;
}

std::optional<QString> lengthCode(const QString& length) {
    // The rules are tried in this order, on the length as text.
    if (length.size() == 5) return length.left(2);
    if (length.size() == 4) return length.left(1);
    if (length == QLatin1String("500")) return QStringLiteral(".5");
    if (length == QLatin1String("350")) return QStringLiteral(".35");
    return std::nullopt;
}

QString conIdCode(const QString& conId) {
    const QString c = conId.trimmed();
    // Just one zero of a two-character id goes: "00" becomes "0", while "005" stays as it is.
    if (c.size() == 2 && c.startsWith(QLatin1Char('0'))) return c.mid(1);
    return c;
}

LotRecordOrError lotRecordOf(const LotSource& s) {
    const auto kind = threadKindCode(s.kind);
    if (!kind) return {std::nullopt, QStringLiteral("thread kind \"%1\" has no code").arg(s.kind.trimmed())};
    const auto len = lengthCode(s.length);
    if (!len) return {std::nullopt, QStringLiteral("length \"%1\" has no code").arg(s.length)};
    const bool special = s.colour.size() > 3;
    LotRecord r;
    r[0] = s.machine;
    r[1] = QString::number(*kind);
    r[2] = conIdCode(s.conId);
    r[3] = *len;
    r[4] = special ? QStringLiteral("996") : s.colour.trimmed();
    r[5] = s.cheeses.trimmed();
    r[6] = QStringLiteral("0");
    // "A00012" travels as "00012"; the leading letter is lost, and workEffortIdOfLot puts a "W" in
    // front when a lot is read.
    r[7] = s.workEffortId.right(5).trimmed();
    r[8] = special ? QLatin1Char('"') + s.colour + QLatin1Char('"') : QStringLiteral("\"\"");
    // Cut to seven before trimming, so the line never exceeds nine characters with its quotes.
    r[9] = QLatin1Char('"') + s.comment.left(7).trimmed() + QLatin1Char('"');
    // A value is never spread over two lines.
    for (QString& line : r)
        for (QChar& ch : line)
            if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) ch = QLatin1Char(' ');
    return {r, {}};
}

QByteArray encodeLots(const std::vector<LotRecord>& records) {
    // The dyeing-machine side reads single bytes; a character outside Latin-1
    // cannot travel and is written as "?".
    QByteArray out;
    for (const LotRecord& r : records)
        for (const QString& line : r) {
            for (QChar ch : line)
                out += ch.unicode() < 256 ? char(ch.unicode()) : '?';
            out += "\r\n";
        }
    return out;
}

// Splits into lines first, then groups them by count. Quotes are kept; prefillOf takes them off
// the special colour.
std::vector<LotRecord> decodeLots(const QByteArray& bytes) {
    std::vector<QString> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(QString::fromLatin1(bytes.constData() + start, i - start));
        // CR LF must count as one end; otherwise the LF would add an empty line and shift every
        // later value.
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last line end still counts as a line; a file that ends in CR LF has start
    // equal to n here and gains none.
    if (start < n) lines.push_back(QString::fromLatin1(bytes.constData() + start, n - start));

    std::vector<LotRecord> records;
    // Rounded up for a short last record: 23 lines give (23 + 9) / 10 = 3.
    records.reserve((lines.size() + kLinesPerLot - 1) / kLinesPerLot);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % kLinesPerLot == 0) records.emplace_back();
        // A line of blanks only is an empty value in its place.
        records.back()[i % kLinesPerLot] = lines[i].trimmed().isEmpty() ? QString() : lines[i];
    }
    return records;
}

} // namespace exchange
