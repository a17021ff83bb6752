#include "platform/SharedPlace.h"

namespace platform {

SharedPlace::SharedPlace(QWidget* parent) : QLayout(parent) {}

SharedPlace::~SharedPlace() {
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void SharedPlace::addRow(QLayout* row) {
    addChildLayout(row);
    addItem(row);
}

void SharedPlace::addItem(QLayoutItem* item) {
    items_ << item;
    invalidate();
}

int SharedPlace::count() const {
    return int(items_.size());
}

QLayoutItem* SharedPlace::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* SharedPlace::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

namespace {

// The margins of the layout around the room its rows share.
QSize around(const QLayout& l) {
    const QMargins m = l.contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

} // namespace

// Each row as if it showed: a row hidden now still has its room kept.
QSize SharedPlace::sizeHint() const {
    QSize s;
    for (const QLayoutItem* item : items_)
        s = s.expandedTo(item->sizeHint());
    return s + around(*this);
}

QSize SharedPlace::minimumSize() const {
    QSize s;
    for (const QLayoutItem* item : items_)
        s = s.expandedTo(item->minimumSize());
    return s + around(*this);
}

QSize SharedPlace::maximumSize() const {
    return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX};
}

Qt::Orientations SharedPlace::expandingDirections() const {
    Qt::Orientations o;
    for (const QLayoutItem* item : items_)
        o |= item->expandingDirections();
    return o;
}

void SharedPlace::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    const QRect inside = r.marginsRemoved(contentsMargins());
    for (QLayoutItem* item : items_)
        item->setGeometry(inside);
}

} // namespace platform
