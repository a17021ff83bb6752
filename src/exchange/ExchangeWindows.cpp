#include "core/AppContext.h"

void registerWindows_exchange(core::AppContext&) {}
