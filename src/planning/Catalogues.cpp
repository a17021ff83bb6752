/*
 * Reads and writes the planning catalogues in the database: work-effort types with their first
 * association, three kinds of standards, party assignments and work requirements. The finders turn
 * rows into plain structs, and the add and change functions write such structs back inside a
 * transaction, refusing with CatalogueRefused. A change is checked against the row as it was read
 * earlier: types and requirements by locking, reading again and comparing, standards by putting
 * the old values into the UPDATE's condition. The three kinds of standards share one set of
 * functions, whose SQL is put together from the table and column names of standardTable.
 */
#include "planning/Catalogues.h"
#include "db/RowAsRead.h"
#include "planning/TypedFigures.h"

#include "util/Numbers.h"

namespace planning {

namespace {

// An invalid QDate stands for "no date" in the structs and is stored as NULL.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

// NULL and an empty text both come out as an empty string, so a caller can no longer tell them
// apart. Conditions built from such a text must allow for NULL, as rowCondition does for the id.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The part before the first tab, trimmed: "A10 \tDrilling" gives "A10". A line without a tab is
// returned whole, so a code typed by hand passes through unchanged apart from outer blanks.
QString codePart(const QString& line) {
    return line.section(QLatin1Char('\t'), 0, 0).trimmed();
}

// An empty text counts as 0 and negative figures are accepted. FigureRefused is turned into
// CatalogueRefused with its message kept, so callers handle one kind of refusal for the whole
// catalogue.
double requireNumber(const QString& t, const QString& label) {
    try {
        return quantityIn(t, label, {.emptyIsZero = true, .negativeAllowed = true});
    } catch (const FigureRefused& r) {
        throw CatalogueRefused(CatalogueRefused::Reason::NotANumber, r.message());
    }
}

// The same rules as requireNumber, but parsed by amountIn instead of quantityIn.
double requireAmount(const QString& t, const QString& label) {
    try {
        return amountIn(t, label, {.emptyIsZero = true, .negativeAllowed = true});
    } catch (const FigureRefused& r) {
        throw CatalogueRefused(CatalogueRefused::Reason::NotANumber, r.message());
    }
}

// ---- Types ----------------------------------------------------------------------

std::optional<StoredType> findWorkEffortType(db::Database& db, const QString& id) {
    const db::Result r =
        db.query(QStringLiteral("SELECT WorkEffortTypeID, Type, PartId, StandardHours, Description "
                                "FROM SWorkEffortType WHERE WorkEffortTypeID = ?"),
                 {id});
    if (r.empty()) return std::nullopt;
    StoredType s;
    s.type = {r.at(0, 0).toString(), r.at(0, 1).toDouble(), text(r.at(0, 2)), r.at(0, 3).toDouble(),
              text(r.at(0, 4))};
    // A type can have several associations, but one is carried. The full ordering, ending in
    // RowKey, makes the choice repeatable: two rows alike in every other column still come in a
    // fixed order, so changeWorkEffortType finds the same one while the rows are unchanged.
    const db::Result a = db.query(QStringLiteral("SELECT WorkEffortTypeIdTo, Type, Description, RowKey FROM "
                                                 "SWorkEffortTypeAssociation WHERE WorkEffortTypeIdFrom = ? "
                                                 "ORDER BY WorkEffortTypeIdTo, Type, Description, RowKey LIMIT 1"),
                                  {id});
    if (!a.empty()) {
        s.association = TypeAssociation{text(a.at(0, 0)), text(a.at(0, 1)), text(a.at(0, 2))};
        s.associationKey = a.at(0, 3);
    }
    return s;
}

// The existence check and both inserts share one transaction, so a type is not left without its
// association row. That row is written even when all fields of the association are empty.
void addWorkEffortType(db::Database& db, const WorkEffortType& t, const TypeAssociation& a) {
    db.transact([&] {
        if (db.value(QStringLiteral("SELECT 1 FROM SWorkEffortType WHERE WorkEffortTypeID = ?"), {t.id})
                .isValid())
            throw CatalogueRefused(CatalogueRefused::Reason::Exists, t.id);
        db.exec(QStringLiteral("INSERT INTO SWorkEffortType (WorkEffortTypeID, Type, PartId, StandardHours, "
                               "Description) VALUES (?, ?, ?, ?, ?)"),
                {t.id, t.type, t.partId, t.standardHours, t.description});
        db.exec(QStringLiteral(
                    "INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, "
                    "Type, Description) VALUES (?, ?, ?, ?)"),
                {t.id, a.to, a.type, a.description});
    });
}

void changeWorkEffortType(db::Database& db, const WorkEffortType& t, const TypeAssociation& a,
                          const StoredType* asRead) {
    db.transact([&] {
        // The lock comes before the second read, so that the comparison and the update below work
        // on the same state of the row.
        db::lockForChange(db, QStringLiteral("SWorkEffortType"), QStringLiteral("WorkEffortTypeID"), t.id);
        const auto stored = findWorkEffortType(db, t.id);
        // The comparison runs before the test for a missing row, so a caller that passes asRead
        // has a vanished type judged by requireAsRead. NotFound serves the calls that pass none.
        if (asRead) db::requireAsRead(QStringLiteral("SWorkEffortType"), stored, *asRead);
        if (!stored) throw CatalogueRefused(CatalogueRefused::Reason::NotFound, t.id);
        db.exec(QStringLiteral(
                    "UPDATE SWorkEffortType SET Type = ?, PartId = ?, StandardHours = ?, Description = ? "
                    "WHERE WorkEffortTypeID = ?"),
                {t.type, t.partId, t.standardHours, t.description, t.id});
        // A type stored without an association gets its first one here; there is no key to update
        // by.
        if (!stored->association) {
            db.exec(QStringLiteral("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, "
                                   "WorkEffortTypeIdTo, Type, Description) VALUES (?, ?, ?, ?)"),
                    {t.id, a.to, a.type, a.description});
            return;
        }
        // The first association, the one shown: by its key, so a row that says the same stays.
        // Another clerk's removal of it since it was read is a change of the type as read:
        // nothing is saved.
        if (db.exec(QStringLiteral("UPDATE SWorkEffortTypeAssociation SET WorkEffortTypeIdTo = ?, Type = ?, "
                                   "Description = ? WHERE RowKey = ?"),
                    {a.to, a.type, a.description, stored->associationKey}) != 1)
            throw db::RowChangedMeanwhile(QStringLiteral("SWorkEffortTypeAssociation"), false);
    });
}

// ---- Standards ------------------------------------------------------------------

const StandardTable& standardTable(StandardKind k) {
    // Built once, on the first call, so the returned references stay valid. The order of
    // estimateColumns is also the order of Standard::estimates and Standard::stored; the functions
    // below pair them by index alone.
    static const StandardTable fixed{
        QStringLiteral("SWorkEffortFixedAssetStandard"),
        QStringLiteral("FixedAssetTypeId"),
        {QStringLiteral("EstQuantity"), QStringLiteral("EstDuration"), QStringLiteral("EstCost")}};
    static const StandardTable part{QStringLiteral("SWorkEffortPartStandard"),
                                    QStringLiteral("PartId"),
                                    {QStringLiteral("EstQuantity"), QStringLiteral("EstCost")}};
    static const StandardTable skill{
        QStringLiteral("SWorkEffortSkillsStandard"),
        QStringLiteral("SkillTypeId"),
        {QStringLiteral("EstNumOfPeople"), QStringLiteral("EstDuration"), QStringLiteral("EstCost")}};
    switch (k) {
    case StandardKind::FixedAsset:
        return fixed;
    case StandardKind::Part:
        return part;
    case StandardKind::Skill:
        break;
    }
    return skill;
}

namespace {

// The fixed-asset standard keeps its estimates as texts.
QVariant estimateValue(StandardKind k, double v) {
    if (k == StandardKind::FixedAsset) return util::quantityText(v);
    return v;
}

// The condition that finds the row `s` was read from while it holds what was read.
QString rowCondition(db::Database& db, StandardKind k, const Standard& s, db::Params& p) {
    const StandardTable& t = standardTable(k);
    // The id was read through text(), which turns NULL into an empty string. COALESCE does the
    // same on the SQL side; without it a row with a NULL id would never match.
    QString where =
        QStringLiteral("RowKey = ? AND %1 = ?").arg(db.caseBlind(QStringLiteral("COALESCE(%1, '')").arg(t.idColumn)));
    // Values are appended to p in the order of the question marks in the text: key, id, then the
    // estimates that are not NULL. Whatever the caller's statement needs before this condition
    // must already be in p.
    p.push_back(s.key);
    p.push_back(s.id);
    for (int i = 0; i < t.estimateColumns.size() && size_t(i) < s.stored.size(); ++i) {
        const QString& c = t.estimateColumns[i];
        // The value the row holds, unconverted.
        const QVariant& v = s.stored[size_t(i)];
        // In SQL a comparison with NULL is never true, so a NULL estimate needs IS NULL. It takes
        // no question mark, hence no value is pushed for it.
        if (v.isNull()) {
            where += QStringLiteral(" AND %1 IS NULL").arg(c);
            continue;
        }
        where += QStringLiteral(" AND %1 = ?").arg(c);
        p.push_back(v);
    }
    return where;
}

} // namespace

std::vector<Standard> standards(db::Database& db, StandardKind k, const QString& typeId) {
    const StandardTable& t = standardTable(k);
    const db::Result r =
        db.query(QStringLiteral("SELECT RowKey, %1, %2 FROM %3 WHERE WorkEffortTypeID = ? ORDER BY %1, RowKey")
                     .arg(t.idColumn, t.estimateColumns.join(QStringLiteral(", ")), t.table),
                 {typeId});
    std::vector<Standard> out;
    for (int i = 0; i < r.size(); ++i) {
        Standard s{text(r.at(i, 1)), {}, {}, r.at(i, 0)};
        // Columns 0 and 1 are the key and the id; the estimates start at 2. Each is kept twice: as
        // a number to work with, and raw in stored, because rowCondition must compare with exactly
        // what the row held.
        for (int c = 2; c < r.columnCount(); ++c) {
            s.estimates.push_back(util::leadingNumber(text(r.at(i, c))));
            s.stored.push_back(r.at(i, c));
        }
        out.push_back(s);
    }
    return out;
}

// A fixed-asset estimate is shown as the text stored, not as the number taken from it. The other
// kinds, and a standard not read from the database, are formatted from estimates, where an index
// out of range throws.
QString estimateText(StandardKind k, const Standard& s, size_t i) {
    if (k == StandardKind::FixedAsset && i < s.stored.size()) return text(s.stored[i]);
    return util::quantityText(s.estimates.at(i));
}

void addStandard(db::Database& db, StandardKind k, const QString& typeId, const Standard& s) {
    const StandardTable& t = standardTable(k);
    db::Params p{typeId, s.id};
    for (double v : s.estimates)
        p.push_back(estimateValue(k, v));
    // One mark for each estimate column. A part standard has two, so marks is ", ?, ?" and the
    // statement ends in VALUES (?, ?, ?, ?): type, id, quantity, cost. The standard must bring
    // exactly as many estimates as the table has columns.
    QString marks;
    for (int i = 0; i < t.estimateColumns.size(); ++i)
        marks += QStringLiteral(", ?");
    db.transact([&] {
        db.exec(QStringLiteral("INSERT INTO %1 (WorkEffortTypeID, %2, %3) VALUES (?, ?%4)")
                    .arg(t.table, t.idColumn, t.estimateColumns.join(QStringLiteral(", ")), marks),
                p);
    });
}

void changeStandard(db::Database& db, StandardKind k, const QString& typeId, const Standard& before,
                    const Standard& after) {
    const StandardTable& t = standardTable(k);
    // The values follow the statement from left to right: new id, new estimates, type id, then
    // those of the condition. For a part standard the SET list reads PartId = ?, EstQuantity = ?,
    // EstCost = ?.
    db::Params p{after.id};
    QString sets = QStringLiteral("%1 = ?").arg(t.idColumn);
    for (int i = 0; i < t.estimateColumns.size(); ++i) {
        sets += QStringLiteral(", %1 = ?").arg(t.estimateColumns[i]);
        p.push_back(estimateValue(k, after.estimates.at(size_t(i))));
    }
    p.push_back(typeId);
    // Appends to p, so it has to stay after the type id is pushed.
    const QString cond = rowCondition(db, k, before, p);
    db.transact([&] {
        if (db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE WorkEffortTypeID = ? AND %3").arg(t.table, sets, cond),
                    p) == 1)
            return;
        // No row matched, so either it is gone or some value differs from what was read. Looking
        // it up by key alone tells the two apart, and the flag passed on is true when the row is
        // gone.
        const bool there =
            db.value(QStringLiteral("SELECT 1 FROM %1 WHERE RowKey = ?").arg(t.table), {before.key}).isValid();
        throw db::RowChangedMeanwhile(t.table, !there);
    });
}

// ---- Party assignments ----------------------------------------------------------

bool partyHasAssignment(db::Database& db, const QString& partyId) {
    return db.value(QStringLiteral("SELECT 1 FROM SWorkEffortPartyAssignment WHERE PartyID = ?"), {partyId})
        .isValid();
}

// Either the party or the work effort may be missing, but not both. A party can be added only
// while it has no assignment; without a party that check is skipped, so several such rows can
// exist.
void addPartyAssignment(db::Database& db, const PartyAssignment& a) {
    if (a.partyId.isEmpty() && a.workEffortId.isEmpty())
        throw CatalogueRefused(CatalogueRefused::Reason::Empty);
    db.transact([&] {
        if (!a.partyId.isEmpty() && partyHasAssignment(db, a.partyId))
            throw CatalogueRefused(CatalogueRefused::Reason::Exists, a.partyId);
        db.exec(QStringLiteral(
                    "INSERT INTO SWorkEffortPartyAssignment (FromDate, PartyID, FacilityID, WorkEffortID, "
                    "RoleTypeID, ThruDate, Comment) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {dateOrNull(a.from), a.partyId, a.facilityId, a.workEffortId, a.roleTypeId,
                 dateOrNull(a.thru), a.comment});
    });
}

// ---- Work requirements ------------------------------------------------------------

std::optional<WorkRequirement> findWorkRequirement(db::Database& db, const QString& id) {
    const db::Result r =
        db.query(QStringLiteral("SELECT WorkRequirementID, Type, DeliverableID, ProductID, "
                                "FixedAssetID, Description, RequiredByDate, EstBudget, Quantity, "
                                "Reason FROM SWorkRequirement WHERE WorkRequirementID = ?"),
                 {id});
    if (r.empty()) return std::nullopt;
    WorkRequirement w;
    w.id = text(r.at(0, 0));
    w.type = text(r.at(0, 1));
    w.deliverableId = text(r.at(0, 2));
    w.productId = text(r.at(0, 3));
    w.fixedAssetId = text(r.at(0, 4));
    w.description = text(r.at(0, 5));
    // The time of day is dropped. A NULL gives an invalid date, which dateOrNull turns back into
    // NULL on saving.
    w.requiredBy = r.at(0, 6).toDateTime().date();
    w.estBudget = text(r.at(0, 7));
    w.quantity = text(r.at(0, 8));
    w.reason = text(r.at(0, 9));
    return w;
}

namespace {
// The order matches the column lists of both the INSERT and the UPDATE below, so a new column has
// to be added in the same place in all three.
db::Params requirementValues(const WorkRequirement& r) {
    return {r.id,           r.type,        r.deliverableId,          r.productId,
            r.fixedAssetId, r.description, dateOrNull(r.requiredBy), r.estBudget,
            r.quantity,     r.reason};
}
} // namespace

void addWorkRequirement(db::Database& db, const WorkRequirement& r) {
    db.transact([&] {
        if (findWorkRequirement(db, r.id)) throw CatalogueRefused(CatalogueRefused::Reason::Exists, r.id);
        db.exec(
            QStringLiteral("INSERT INTO SWorkRequirement (WorkRequirementID, Type, DeliverableID, ProductID, "
                           "FixedAssetID, Description, RequiredByDate, EstBudget, Quantity, Reason) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            requirementValues(r));
    });
}

void changeWorkRequirement(db::Database& db, const QString& storedId, const WorkRequirement& r,
                           const WorkRequirement* asRead) {
    db.transact([&] {
        db::lockForChange(db, QStringLiteral("SWorkRequirement"), QStringLiteral("WorkRequirementID"),
                          storedId);
        const auto stored = findWorkRequirement(db, storedId);
        if (asRead) db::requireAsRead(QStringLiteral("SWorkRequirement"), stored, *asRead);
        if (!stored) throw CatalogueRefused(CatalogueRefused::Reason::NotFound, storedId);
        // The id itself may be changed. One that differs only in case, such as "wr7" for "WR7", is
        // still the same requirement and skips the check, which could otherwise find the row being
        // changed and refuse it.
        if (r.id.compare(storedId, Qt::CaseInsensitive) != 0 && findWorkRequirement(db, r.id))
            throw CatalogueRefused(CatalogueRefused::Reason::Exists, r.id);
        db::Params p = requirementValues(r);
        // The eleventh value, for the WHERE clause: the row is found by its old id, while r.id,
        // first in the list, becomes the new one.
        p.push_back(storedId);
        db.exec(QStringLiteral(
                    "UPDATE SWorkRequirement SET WorkRequirementID = ?, Type = ?, DeliverableID = ?, "
                    "ProductID = ?, FixedAssetID = ?, Description = ?, RequiredByDate = ?, EstBudget = ?, "
                    "Quantity = ?, Reason = ? WHERE WorkRequirementID = ?"),
                p);
    });
}

} // namespace planning
