#pragma once
// The purchase order, its line editor, the browser and the recap, by their names.
#include "core/AppContext.h"

namespace purchasing {
void registerPurchaseOrderWindows(core::AppContext& ctx);
}
