#pragma once
// The catalogues beside planning: work-effort types with their associations and
// standards, hand-made party assignments and work requirements. Each save is
// one transaction; a save with nothing to write to is refused, never written
// over some other row.
#include "db/Database.h"

#include <QDate>
#include <optional>
#include <stdexcept>

namespace planning {

class CatalogueRefused : public std::runtime_error {
public:
    enum class Reason { Exists, NotFound, NotANumber, Empty };
    explicit CatalogueRefused(Reason r, QString detail = {})
        : std::runtime_error("catalogue save refused"), reason_(r), detail_(std::move(detail)) {}
    Reason reason() const { return reason_; }
    const QString& detail() const { return detail_; }

private:
    Reason reason_;
    QString detail_;
};

// The code part of a look-up line ("P01\tName" -> "P01"), trimmed.
QString codePart(const QString& line);
// A box that must hold a number: its value at the quantities' scale, or
// CatalogueRefused(NotANumber) whose detail is the message naming the box by
// its label and saying why (TypedFigures.h). Empty is 0.
double requireNumber(const QString& text, const QString& label);
// The same for an amount, read as db::Money reads one, its range holding.
double requireAmount(const QString& text, const QString& label);

// ---- Types and associations -------------------------------------------------

struct WorkEffortType {
    QString id;
    double type = 0; // the kind code, read as a number
    QString partId;
    double standardHours = 0;
    QString description;
    bool operator==(const WorkEffortType&) const = default;
};
struct TypeAssociation {
    QString to;
    QString type;
    QString description;
    bool operator==(const TypeAssociation&) const = default;
};
struct StoredType {
    WorkEffortType type;
    std::optional<TypeAssociation> association; // the first one
    QVariant associationKey;                    // its RowKey
    bool operator==(const StoredType&) const = default;
};
std::optional<StoredType> findWorkEffortType(db::Database& db, const QString& id);
// A new type and its association row. Refused (Exists) when the id is taken.
void addWorkEffortType(db::Database& db, const WorkEffortType& t, const TypeAssociation& a);
// A stored type and its first association (added when it has none). Refused (NotFound).
// With the type as the window read it: db::RowChangedMeanwhile when another user changed
// or removed it since.
void changeWorkEffortType(db::Database& db, const WorkEffortType& t, const TypeAssociation& a,
                          const StoredType* asRead = nullptr);

// ---- Standards ----------------------------------------------------------------

enum class StandardKind { FixedAsset, Part, Skill };
// One standard row: the id (fixed-asset type, part or skill type) and up to three estimates
// (fixed asset: quantity, duration, cost; part: quantity, cost; skill: people, duration, cost).
struct Standard {
    QString id;
    std::vector<double> estimates;
    // The estimates as the row holds them (read by standards()): a change finds its row by
    // these, since stored texts need not be in the program's own number form.
    std::vector<QVariant> stored;
    QVariant key; // the row's RowKey (read by standards())
};
// The table, its id column and its estimate columns.
struct StandardTable {
    QString table, idColumn;
    QStringList estimateColumns;
};
const StandardTable& standardTable(StandardKind k);
std::vector<Standard> standards(db::Database& db, StandardKind k, const QString& typeId);
// An estimate as the grid and the boxes show it: the fixed-asset standard's stored text as it
// stands, the others' numbers.
QString estimateText(StandardKind k, const Standard& s, size_t i);
void addStandard(db::Database& db, StandardKind k, const QString& typeId, const Standard& s);
// Rewrites the row `before` was read from (its key), while it holds what was read:
// db::RowChangedMeanwhile when another user changed or removed it since.
void changeStandard(db::Database& db, StandardKind k, const QString& typeId, const Standard& before,
                    const Standard& after);

// ---- Party assignments --------------------------------------------------------

struct PartyAssignment {
    QDate from, thru;
    QString partyId, facilityId, workEffortId, roleTypeId, comment;
};
bool partyHasAssignment(db::Database& db, const QString& partyId);
// Refused (Empty) without a party and a work effort, (Exists) when the party has a row.
void addPartyAssignment(db::Database& db, const PartyAssignment& a);

// ---- Work requirements ----------------------------------------------------------

struct WorkRequirement {
    QString id, type, deliverableId, productId, fixedAssetId, description;
    QDate requiredBy;
    QString estBudget, quantity, reason;
    bool operator==(const WorkRequirement&) const = default;
};
std::optional<WorkRequirement> findWorkRequirement(db::Database& db, const QString& id);
// Refused (Exists) when the id is taken.
void addWorkRequirement(db::Database& db, const WorkRequirement& r);
// Rewrites the requirement stored as `storedId` (the id may change). Refused (NotFound, Exists).
// With the requirement as the window read it: db::RowChangedMeanwhile when another user
// changed or removed it since.
void changeWorkRequirement(db::Database& db, const QString& storedId, const WorkRequirement& r,
                           const WorkRequirement* asRead = nullptr);

} // namespace planning
