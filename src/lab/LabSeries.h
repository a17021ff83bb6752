#pragma once
// What the laboratory's postings share: a refusal the window shows as it
// stands, and the numbering of its three series (request numbers, colour
// numbers, check ids), all "a fixed prefix and a counter of fixed width".
#include "db/Database.h"

#include <QString>
#include <stdexcept>

namespace lab {

// A posting refused for a reason the user can mend; nothing was written.
class Refused : public std::runtime_error {
public:
    explicit Refused(QString text) : std::runtime_error(text.toStdString()), text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

struct Series {
    QString table;
    QString column;
    QString prefix; // user text may be part of it: it is matched escaped
    int width = 3;
};

// The highest counter in use plus one: rows whose value is the prefix and
// exactly `width` further characters, all digits. Another prefix that merely
// begins the same way never counts ("AB" and "ABC").
qint64 nextCounter(db::Database& db, const Series& s);
// The same inside a posting: PostgreSQL takes a lock on the series until the
// transaction ends (SQLite's writer already holds the file). Refuses with
// `fullText` when the counter would need another digit.
QString allocate(db::Database& db, const Series& s, const QString& fullText);
QString format(const Series& s, qint64 n);

// The name of the customer with this code, or nothing.
std::optional<QString> customerName(db::Database& db, const QString& code);

} // namespace lab
