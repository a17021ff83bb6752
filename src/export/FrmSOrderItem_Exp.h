#pragma once
// The export order window: the export order header above, its lines below.
// Public variables (properties set by openers): Purchase, BrowsePO.
#include "sales/OrderItemWindow.h"

namespace exporting {

class FrmSOrderItem_Exp : public sales::OrderItemWindow {
    Q_OBJECT
public:
    explicit FrmSOrderItem_Exp(core::AppContext& ctx);

    // The selection of the order print: the whole order, or its lines of one PO.
    static QString printFormula(const QString& orderId, const QString& po = {});

protected:
    void onLoad() override;
    void addOwnHeaderBoxes(QGridLayout* g) override;
    QString proposedNumber() override;
    void removalRefused(qint64 key) override;
    void print(PrintFrom from) override;

private:
    void printOrder(const QString& formula);
};

} // namespace exporting
