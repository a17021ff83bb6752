#include "core/AppContext.h"

void registerWindows_production(core::AppContext&) {}
