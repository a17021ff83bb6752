#include "core/AppContext.h"

void registerWindows_lab(core::AppContext&) {}
