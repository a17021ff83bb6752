#pragma once
// The export order-line editor: adds a line to the export order on screen or
// changes one of its lines. Public variables (properties set by the opener): StatusRecord
// (1 add, 2 change), StrOrderID, StrOrderSeqID, OrderType, EditProductFeature,
// PoNum.
#include "sales/OrderLineEditor.h"

namespace exporting {

class FrmSOrderItemDetailsEXP : public sales::OrderLineEditor {
    Q_OBJECT
public:
    explicit FrmSOrderItemDetailsEXP(core::AppContext& ctx);

protected:
    void onLoad() override;
    void addArtikelBoxes(QWidget* artikel, QGridLayout* a) override;
    void addQuantityBoxes(QGridLayout* g) override;
    void showStoredLine(qint64 key) override;
    void showProduct(const db::Result& r) override;

private:
    QLineEdit* TxtSat = nullptr;
    QLineEdit* txtCount = nullptr;
    QLineEdit* TxtUnitPrice = nullptr;
};

} // namespace exporting
