#pragma once
// The dyeing lot cards of the machines (LOT) and the lots left on each machine
// for a day (LotLeft). Neither is linked to the work efforts; the machines are
// the rows of Mesin.
#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace planning {

// The ten boxes of a card in the table's column order, then the day of its last save.
struct LotCard {
    QString lotId, machine, group, count, length, color, spColor, amount, command, fastness;
    QDate date;
    bool operator==(const LotCard&) const = default;
};

// A card the database would not take (its id is taken, or a text is longer than its column).
class LotCardRefused : public std::runtime_error {
public:
    explicit LotCardRefused(QString why) : std::runtime_error("lot card refused"), why_(std::move(why)) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

inline const QString kLotCardRefused = QStringLiteral("Data Already Exists or check character size");

// Every card, by lot id.
std::vector<LotCard> lotCards(db::Database& db);
// The stored id of the card whose lot id is `id` (one bound value, compared as the column
// compares), among all cards.
std::optional<QString> findLotCard(db::Database& db, const QString& id);
// Saves the boxes as a new card (storedId empty) or over the card stored as `storedId`
// (its id may change), dated `today`. LotCardRefused when the database refuses the row.
// With the card as the window read it, db::RowChangedMeanwhile when another user
// changed or removed it since: nothing is saved.
void saveLotCard(db::Database& db, const std::optional<QString>& storedId, const LotCard& card,
                 const QDate& today, const LotCard* asRead = nullptr);
// Deletes the card; with the card as the window read it, only while it is so
// (db::RowChangedMeanwhile when another user changed it; one removed meanwhile is gone already).
void deleteLotCard(db::Database& db, const QString& lotId, const LotCard* asRead = nullptr);

// The pick lists of the card: Mesin.MesinID and Grp.Grps.
QStringList machineIds(db::Database& db);
QStringList lotGroups(db::Database& db);

// One lot left on a machine: a colour code and the inventory item paired with it.
struct LotLeftEntry {
    QString machine, color, item;
};
// The entries of one day, as the table holds them (a save adds its entries in order).
std::vector<LotLeftEntry> lotsLeftOn(db::Database& db, const QDate& day);
// Adds the entries of a save, all with the same group and day, in one transaction.
void saveLotsLeft(db::Database& db, const std::vector<LotLeftEntry>& entries, const QString& group,
                  const QDate& day);

} // namespace planning
