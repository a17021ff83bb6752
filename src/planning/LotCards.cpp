/*
 * Reads and writes the LOT cards and the LotLeft entries, turning each row into a struct of texts.
 * Saving or deleting a card runs in one transaction: when the caller passes the card as its window
 * read it, the stored row is locked and compared first, and the write follows under the same lock.
 * A card that cannot be taken leaves as LotCardRefused, one that changed in between as
 * db::RowChangedMeanwhile. LotLeft entries are read by day and added, with no comparison.
 */
#include "planning/LotCards.h"

#include "db/RowAsRead.h"
#include "util/DateKeys.h"

namespace planning {

namespace {

// A NULL column gives a null QString, which Qt compares equal to an empty one, so NULL and empty
// text count as the same when two cards are compared.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

QStringList firstColumn(db::Database& db, const QString& sql) {
    QStringList out;
    db::Cursor c = db.cursor(sql);
    while (c.next())
        out << text(c.value(0));
    return out;
}

// cardAt reads these columns by position, so the two must change together; Date is last, at index
// 10.
const QString kCardColumns = QStringLiteral(
    "SELECT LotID, MesinID, Grp, Count, Length, Color, SPColor, Amount, Command, Fastness, Date FROM LOT");

// Only the day of Date is kept, so a time of day in the column never makes two cards differ.
LotCard cardAt(const db::Cursor& c) {
    return {text(c.value(0)),
            text(c.value(1)),
            text(c.value(2)),
            text(c.value(3)),
            text(c.value(4)),
            text(c.value(5)),
            text(c.value(6)),
            text(c.value(7)),
            text(c.value(8)),
            text(c.value(9)),
            c.value(10).toDateTime().date()};
}

// The card as stored now, locked on a server until the posting ends.
std::optional<LotCard> storedCard(db::Database& db, const QString& lotId) {
    // The lock comes before the read; the other way round, the row could change between the
    // comparison and the write.
    db::lockForChange(db, QStringLiteral("LOT"), QStringLiteral("LotID"), lotId);
    db::Cursor c = db.cursor(kCardColumns + QStringLiteral(" WHERE LotID = ?"), {lotId});
    if (!c.next()) return std::nullopt;
    return cardAt(c);
}

} // namespace

std::vector<LotCard> lotCards(db::Database& db) {
    std::vector<LotCard> out;
    db::Cursor c = db.cursor(kCardColumns + QStringLiteral(" ORDER BY LotID"));
    while (c.next())
        out.push_back(cardAt(c));
    return out;
}

std::optional<QString> findLotCard(db::Database& db, const QString& id) {
    const QVariant v = db.value(QStringLiteral("SELECT LotID FROM LOT WHERE LotID = ?"), {id});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

void saveLotCard(db::Database& db, const std::optional<QString>& storedId, const LotCard& c,
                 const QDate& today, const LotCard* asRead) {
    if (c.lotId.trimmed().isEmpty()) throw LotCardRefused(QStringLiteral("no lot id"));
    // Bound by position in both statements below; the UPDATE appends the stored id for its WHERE.
    // The date is `today`, and c.date is not used.
    const db::Params values{c.lotId,   c.machine, c.group,   c.count,    c.length, c.color,
                            c.spColor, c.amount,  c.command, c.fastness, today};
    try {
        db.transact([&] {
            if (asRead) db::requireAsRead(QStringLiteral("LOT"), storedCard(db, asRead->lotId), *asRead);
            // Checked first: a taken id is the user's to change, not a race to run again.
            const auto holder = findLotCard(db, c.lotId);
            // A new card is refused by any holder. For a change, the card may find itself: L10
            // saved again as l10 passes, but L10 renamed to L11 is refused when another card holds
            // L11.
            if (holder && (!storedId || holder->compare(*storedId, Qt::CaseInsensitive) != 0))
                throw LotCardRefused(QStringLiteral("the lot id is taken"));
            if (!storedId) {
                db.exec(QStringLiteral(
                            "INSERT INTO LOT (LotID, MesinID, Grp, Count, Length, Color, SPColor, "
                            "Amount, Command, Fastness, Date) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        values);
                return;
            }
            db::Params p = values;
            p.push_back(*storedId);
            // No updated row means that no card has the stored id any more; the exception keeps
            // the transaction from ending as a save.
            if (db.exec(
                    QStringLiteral("UPDATE LOT SET LotID = ?, MesinID = ?, Grp = ?, Count = ?, Length = ?, "
                                   "Color = ?, SPColor = ?, Amount = ?, Command = ?, Fastness = ?, Date = ? "
                                   "WHERE LotID = ?"),
                    p) == 0)
                throw LotCardRefused(QStringLiteral("the card is no longer stored"));
        });
    } catch (const db::Error& e) {
        // A taken id or a text longer than its column: the row is refused, the window keeps it.
        if (e.kind() == db::Error::Kind::UniqueViolation || e.kind() == db::Error::Kind::Constraint)
            throw LotCardRefused(e.message());
        // Other database errors are not about the card's contents, so they reach the caller
        // unchanged.
        throw;
    }
}

void deleteLotCard(db::Database& db, const QString& lotId, const LotCard* asRead) {
    db.transact([&] {
        // Without asRead the delete is unconditional, and a card that is not there is no error.
        if (asRead) {
            const auto now = storedCard(db, lotId);
            if (!now) return;
            if (!(*now == *asRead)) throw db::RowChangedMeanwhile(QStringLiteral("LOT"), false);
        }
        db.exec(QStringLiteral("DELETE FROM LOT WHERE LotID = ?"), {lotId});
    });
}

QStringList machineIds(db::Database& db) {
    return firstColumn(db, QStringLiteral("SELECT MesinID FROM Mesin ORDER BY MesinID"));
}

QStringList lotGroups(db::Database& db) {
    return firstColumn(db, QStringLiteral("SELECT Grps FROM Grp ORDER BY Grps"));
}

std::vector<LotLeftEntry> lotsLeftOn(db::Database& db, const QDate& day) {
    std::vector<LotLeftEntry> out;
    // A half-open range takes in every time of the day: 23:59 counts, midnight of the next day
    // does not.
    db::Cursor c = db.cursor(QStringLiteral("SELECT MesinID, ColorID, InventoryItemID FROM LotLeft "
                                            "WHERE Date >= ? AND Date < ?"),
                             {util::dayStart(day), util::dayAfter(day)});
    while (c.next())
        out.push_back({text(c.value(0)), text(c.value(1)), text(c.value(2))});
    return out;
}

void saveLotsLeft(db::Database& db, const std::vector<LotLeftEntry>& entries, const QString& group,
                  const QDate& day) {
    // A failing insert undoes the entries before it. Nothing is looked up or replaced, so earlier
    // entries of the same day stay, and an empty list writes nothing.
    db.transact([&] {
        for (const LotLeftEntry& e : entries)
            db.exec(QStringLiteral("INSERT INTO LotLeft (MesinID, ColorID, InventoryItemID, grp, Date) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {e.machine, e.color, e.item, group, day});
    });
}

} // namespace planning
