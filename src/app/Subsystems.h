#pragma once
#include "core/AppContext.h"
#include "db/Schema.h"

namespace app {
// Every subsystem's tables, views and seeds.
void registerAllSchemas(db::SchemaRegistry& reg);
// Every subsystem's windows, by name.
void registerAllWindows(core::AppContext& ctx);
} // namespace app
