#pragma once
// Signed D.O copies that came back: the lists of D.O still out, and the
// record of a return (one per D.O).
#include "db/Database.h"

#include <QDate>
#include <optional>

namespace delivery {

struct ReturnSearch {
    enum class Kind {
        Opening, // this system's D.O still out, not cancelled, by number ascending
        Number,  // number contains text, descending
        Po,      // PO contains text, descending
        Dates,   // the OK search: optional number and PO, D.O date within [from, to] whole days
    };
    Kind kind = Kind::Opening;
    QString number;
    QString po;
    QDate from, to;
};

// Columns: DeliverableID, KD_Cust, CorespondingPoId, Perusahaan; one row per distinct combination.
db::Result returnList(db::Database& db, const ReturnSearch& s);

// Records the return of the D.O on the day; false when it was already recorded.
bool recordReturn(db::Database& db, const QString& deliverableId, const QDate& day);

} // namespace delivery
