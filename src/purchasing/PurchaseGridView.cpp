/*
 * Builds the single-row, read-only table view of the purchase windows and reads back its selected
 * row.
 */
#include "purchasing/private/PurchaseGridView_p.h"

#include <QTableView>

namespace purchasing {

QTableView* purchaseGrid(QWidget* parent, const char* name, PurchaseGridModel* model) {
    auto* v = named(new QTableView(parent), name);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setModel(model);
    return v;
}

int currentRow(const QTableView* grid) {
    const QModelIndex i = grid->currentIndex();
    // Returns -1 with no current row, so callers must test before using it as an index.
    if (!i.isValid() || i.row() >= grid->model()->rowCount()) return -1;
    return i.row();
}

} // namespace purchasing
