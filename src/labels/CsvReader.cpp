#include "labels/CsvReader.h"

namespace labels {

std::vector<CsvRecord> parseCsv(const QString& input) {
    QString text = input;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    std::vector<CsvRecord> out;
    CsvRecord rec;
    QString field;
    bool inQuotes = false, afterQuote = false, fieldStarted = false;
    int line = 1, quoteLine = 0;
    rec.line = 1;

    auto endField = [&] {
        rec.fields << field;
        field.clear();
        afterQuote = false;
        fieldStarted = false;
    };
    auto endRecord = [&](int nextLine) {
        endField();
        // A line with nothing on it is no record.
        if (!(rec.fields.size() == 1 && rec.fields.front().isEmpty())) out.push_back(rec);
        rec = CsvRecord{};
        rec.line = nextLine;
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                    afterQuote = true;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            ++line;
            endRecord(line);
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            inQuotes = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (afterQuote) {
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
            throw CsvError(QStringLiteral("Text after a closing quote"), line);
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (inQuotes) throw CsvError(QStringLiteral("A quote is never closed"), quoteLine);
    if (!field.isEmpty() || !rec.fields.isEmpty() || afterQuote) endRecord(line);
    return out;
}

} // namespace labels
