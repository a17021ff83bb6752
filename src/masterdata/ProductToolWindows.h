#pragma once
// The product checks, the duplicate list, the second-site product master and
// the raw-material master.
#include "core/AppContext.h"

void registerProductToolWindows(core::AppContext& ctx);
