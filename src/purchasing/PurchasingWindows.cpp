#include "core/AppContext.h"
#include "purchasing/PurchaseOrderWindows.h"

void registerWindows_purchasing(core::AppContext& ctx) {
    purchasing::registerPurchaseOrderWindows(ctx);
}
