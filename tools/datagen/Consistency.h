#pragma once
// The promises the postings make to each other, checked over a whole database:
// the stock columns of SProduct stand for the rows that moved them, order lines
// for the D.O that delivered them, invoices for their D.O, work efforts have
// what the stage gate needs to move them on. A posting that leaves any of these
// wrong leaves a figure that no longer matches its rows.
//
// Used by the tests (after a generated year, after killed-half-way postings
// and many clients at once) and by `rurozi_datagen --check`.
#include "db/Database.h"

#include <QStringList>
#include <vector>

namespace datagen {

struct Inconsistency {
    QString rule;        // what should hold
    int count = 0;       // rows that break it
    QStringList samples; // the first few of them, each naming its row and the figures
};

// Every rule that does not hold, empty when all do. Reads only.
std::vector<Inconsistency> checkConsistency(db::Database& db);

// One paragraph per broken rule, for a test's failure or the command's output.
QString describe(const std::vector<Inconsistency>& found);

// The rules checked, one line each, in the order they are checked.
QStringList consistencyRules();

} // namespace datagen
