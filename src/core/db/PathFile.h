#pragma once
// path.txt beside the program: three values read in order. Values end at a
// comma or a line end; blanks in front of a value are skipped; a value holding a
// comma is written between double quotes, which are not part of it. Values after
// the third are ignored. Only the first (the main connection string) is used,
// but all three must be there.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace db {

struct PathValues {
    QString value1, value2, value3;
};

class PathFileError : public std::runtime_error {
public:
    explicit PathFileError(const QString& m) : std::runtime_error(m.toStdString()), message_(m) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Every value of the text, in order.
QStringList splitPathValues(const QString& text);
// Reads the file; throws PathFileError when it is missing, unreadable or holds fewer than three values.
PathValues readPathFile(const QString& fileName);

} // namespace db
