#include "core/AppContext.h"

void registerWindows_inventory(core::AppContext&) {}
