#pragma once
// A year of generated work made on a server without paying a round trip a
// statement: the same rules post it on an SQLite scratch file, whose rows then
// go over many to a statement, in one transaction.
#include "Generator.h"
#include "db/Schema.h"

namespace datagen {

// Copies every table of `source` (an SQLite database the generator filled)
// into `target` (a database with the same schema), in place of the rows its
// schema's seeds put there; identity counters go on after the copied keys.
// One transaction: a failure leaves `target` as it was. Progress phase
// "Copying".
void copyRows(db::Database& source, db::Database& target, const Progress& progress = {});

// generate() for `target` through a scratch SQLite file (given `schema`) in the
// system's temporary folder, copied over and its statistics taken. Refuses a
// target that already holds products or orders before any work, as generate()
// does.
Made generateByCopy(db::Database& target, const db::SchemaRegistry& schema, const Options& options,
                    const Progress& progress = {});

} // namespace datagen
