#pragma once
// A read-only grid model over a materialised result, headed by its column
// names, for the purchase windows' lists.
#include "db/Database.h"

#include <QAbstractTableModel>

namespace purchasing {

class PurchaseGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setResult(db::Result r);
    void clear() { setResult({}); }
    const db::Result& result() const { return r_; }
    // The value at a row and column; invalid outside the rows.
    QVariant cell(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::Result r_;
};

// A control with its object name, as the windows name theirs.
template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace purchasing
