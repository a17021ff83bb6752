#include "core/AppContext.h"

void registerWindows_delivery(core::AppContext&) {}
