#include "core/AppContext.h"

void registerWindows_labels(core::AppContext&) {}
