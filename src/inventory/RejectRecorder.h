#pragma once
// Recording a production reject: a new reject product (SProduct, Type 4)
// numbered in the series of the recording division, and the variance row that
// ties it to the product worked on, the reason, the quantity and the work effort.
#include "db/Database.h"
#include "db/NumberAllocator.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <optional>

namespace inventory {

struct RejectSeries {
    QString prefix; // "AR", "BR", "CR", "DR"
    QString name;   // "Rejected Product From DYEING" ...
    QString unit;   // "CHIS" for dyeing (it counts cheeses), "Cones" otherwise
};

// The series of the rights levels "2" to "5"; nothing for any other level, whose
// rejects cannot be numbered.
std::optional<RejectSeries> rejectSeries(const QString& level);

// The ids of a series: the prefix and five digits (AR00001 ...).
db::NumberSeries rejectNumberSeries(const QString& prefix);

struct RejectEntry {
    QString level;     // the recording user's rights level
    QString productId; // the product worked on
    QString reasonId;  // an SReason key
    double quantity = 0;
    QString comment;
    QString workEffort; // the stage work effort; empty when the caller has none
    QDate date;         // the physical inventory date
    QDateTime now;      // when the reject product is created
};

// Writes the reject product and its variance row in one posting; the reject id
// is taken inside it, so two users of one division never get the same id.
// Returns the new reject product's id. Throws db::Error (level without a
// series, the series used up, the database refused).
QString recordReject(db::Database& db, const RejectEntry& e);

// The reason descriptions in the order of the table.
QStringList reasonDescriptions(db::Database& db);
// The key of the reason with this description; nothing when no reason has it.
std::optional<QString> reasonIdOf(db::Database& db, const QString& description);

} // namespace inventory
