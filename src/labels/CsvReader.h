#pragma once
// Comma-separated text as spreadsheet and database export tools write it:
// fields may be quoted with ", a quote inside a quoted field is doubled, and a
// quoted field may hold commas and line ends. UTF-8, with or without a BOM.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

namespace labels {

class CsvError : public std::runtime_error {
public:
    CsvError(const QString& m, int line) : std::runtime_error(m.toStdString()), message_(m), line_(line) {}
    const QString& message() const { return message_; }
    int line() const { return line_; } // 1-based line where the fault is
private:
    QString message_;
    int line_;
};

struct CsvRecord {
    int line = 0; // the line the record starts on
    QStringList fields;
};

// Every record of the text; blank lines are skipped. Throws CsvError on a quote
// that is never closed or text after a closing quote.
std::vector<CsvRecord> parseCsv(const QString& text);

} // namespace labels
