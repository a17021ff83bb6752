#pragma once
// The windows of inventory items, resources and stock control.
#include "core/AppContext.h"

void registerInventoryWindows(core::AppContext& ctx);
