#include "core/AppContext.h"

void registerWindows_dyeinginspection(core::AppContext&) {}
