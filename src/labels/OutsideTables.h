#pragma once
// The two outside tables the inside-label entry windows read: EDITWE (the
// production numbers, in the database behind the order-database connection)
// and produk (the product database). The program never writes them; a site
// (or a test) creates them on their own connections.
#include "db/Schema.h"

namespace labels {

void registerProductionLookupTables(db::SchemaRegistry& reg); // EDITWE
void registerProductTables(db::SchemaRegistry& reg);          // produk

} // namespace labels
