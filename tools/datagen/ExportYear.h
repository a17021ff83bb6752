#pragma once
// The export side of a generated year: export orders of a few overseas
// customers, warehouse receipts made ready for their lines in whole boxes each
// week, and the week's packing list posted (the range's last week's ready rows
// wait for the next), all through the export rules.
#include "Options.h"
#include "db/Database.h"

namespace datagen {

struct ExportMade {
    int orders = 0;
    int lines = 0;
    int readyRows = 0;
    int packingLists = 0;
    int readyUnpacked = 0; // ready rows of the range's last week, their packing list not posted yet
};

// The overseas buyers: customers of their own group (no tax number) and area,
// paying in US dollars. The first, KVM051, is the customer the export order
// window opens on, and buys most. A site's customer of the same code keeps its
// row. Part of the master data's transaction.
void writeExportBuyers(db::Database& db, const QString& area);

// Runs after the domestic year: the warehouse receipts it made are what the
// export lines take, ordered by the overseas buyers. Monthly targets are
// written for the shipping list.
ExportMade generateExportYear(db::Database& db, const Options& o);

} // namespace datagen
