/*
 * Lets a result model show chosen column captions while the result's own column names stay
 * unchanged for lookups.
 */
#pragma once
// A result grid whose columns can carry captions other than their names.
#include "sales/ResultGrid.h"

#include <QHash>

namespace delivery {

class CaptionedModel : public sales::ResultModel {
public:
    using sales::ResultModel::ResultModel;
    // Replaces the whole set, so columns missing from the new one return to their own names; the
    // signal makes attached views redraw their headers.
    void setCaptions(QHash<int, QString> c) {
        captions_ = std::move(c);
        emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
    }
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && captions_.contains(section))
            return captions_.value(section);
        return sales::ResultModel::headerData(section, o, role);
    }

private:
    QHash<int, QString> captions_;
};

} // namespace delivery
