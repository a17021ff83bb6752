#include "core/AppContext.h"

void registerWindows_export(core::AppContext&) {}
