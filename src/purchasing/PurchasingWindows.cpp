#include "core/AppContext.h"

void registerWindows_purchasing(core::AppContext&) {}
