#pragma once
// What the main window's migration button runs: the exchange hands it over
// when it registers its windows (the core does not know the exchange).
#include "core/AppContext.h"

#include <functional>

namespace core {

void setMigrationCommand(std::function<void(AppContext&)> command);

} // namespace core
