#include "core/AppContext.h"

void registerWindows_planning(core::AppContext&) {}
