#pragma once
// The domestic order window: the order header above, the order's lines below.
// Public variables (properties set by openers): Purchase, BrowsePO.
#include "sales/OrderItemWindow.h"

namespace sales {

class FrmSOrderItem : public OrderItemWindow {
    Q_OBJECT
public:
    explicit FrmSOrderItem(core::AppContext& ctx);

protected:
    QString proposedNumber() override;
    bool lineMayChange(qint64 key, bool removal) override;
    void removalRefused(qint64 key) override;
    void print(PrintFrom from) override;

private:
    void printOrder(bool fromDetail);
};

} // namespace sales
