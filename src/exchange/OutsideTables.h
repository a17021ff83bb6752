#pragma once
// Tables of the outside databases the exchange writes: the MySQL copies of
// customers, outstanding lines, order lines and D.O lines, and the order
// database's order lines, deliveries, counter and items. They live on their own
// connections, never in the main database; a site (or a test) creates them
// there with SchemaRegistry::ensure on that connection.
#include "db/Schema.h"

namespace exchange {

// member, os, po, del: written by column position (member by name).
void registerMySqlTransferTables(db::SchemaRegistry& reg);
// CUSTOMORDER, SHIPMENTDATA, D_ORDERNO (with its one counter row), M_ITEM,
// and SHIPMENTLOG, the D.O lines the migration has copied.
void registerOrderDatabaseTables(db::SchemaRegistry& reg);

} // namespace exchange
