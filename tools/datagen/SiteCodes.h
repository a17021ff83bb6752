#pragma once
// The code tables a site keeps beside its work, so that every choice a window
// offers lists something: reject reasons, the types of the data-administration
// tables, the lot cards' machines and groups, the dye house's materials, and a
// few facilities, containers, parts and inventory items of the older inventory
// windows. A table that already holds rows keeps them and gets none of these.
#include "db/Database.h"

#include <QStringList>

namespace datagen {

// `machines` are the dyeing machines (the lot cards' machines), `groups` the
// product groups (the lot cards' groups). Part of the master data's transaction.
void writeSiteCodes(db::Database& db, const QStringList& machines, const QStringList& groups,
                    const QDate& from);

} // namespace datagen
