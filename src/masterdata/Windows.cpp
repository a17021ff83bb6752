#include "core/AppContext.h"

void registerWindows_masterdata(core::AppContext&) {}
