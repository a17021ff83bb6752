#include "core/AppContext.h"

void registerWindows_invoicing(core::AppContext&) {}
