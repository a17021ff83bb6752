#include "core/AppContext.h"
#include "purchasing/PurchaseOrderWindows.h"

namespace purchasing {
void registerReceiptWindows(core::AppContext& ctx);
}

void registerWindows_purchasing(core::AppContext& ctx) {
    purchasing::registerPurchaseOrderWindows(ctx);
    purchasing::registerReceiptWindows(ctx);
}
