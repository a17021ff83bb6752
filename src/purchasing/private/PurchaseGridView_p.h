#pragma once
// Private to the purchasing library: not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_PURCHASING
#error "purchasing/private/PurchaseGridView_p.h is private to its library"
#endif
// The grid view the receipt and delivery-check windows put over a
// PurchaseGridModel, and its current row.
#include "purchasing/PurchaseGrid.h"

class QTableView;
class QWidget;

namespace purchasing {

// A read-only grid, whole rows selected, named as the window names it.
QTableView* purchaseGrid(QWidget* parent, const char* name, PurchaseGridModel* model);
// The grid's current row, -1 when there is none.
int currentRow(const QTableView* grid);

} // namespace purchasing
