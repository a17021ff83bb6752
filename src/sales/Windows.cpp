#include "core/AppContext.h"

void registerWindows_sales(core::AppContext&) {}
