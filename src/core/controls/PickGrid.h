#pragma once
// A grid from which the user picks a row. Only the user makes a row current:
// getting the focus (Tab, a window opening on it) leaves the grid without a
// current row, where a plain item view would make its first row current and so
// hand over, or load, a row nobody chose. A row is chosen by a click on it, by
// a key that moves to it (the arrows, from no row to the first one) or by Enter
// or Space on it; Shift, Tab and other keys that stay on the row choose nothing.
// The choice is forgotten when its row goes (the list refilled or emptied).
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QTableView>
#include <QTableWidget>
#include <functional>

namespace controls {

template <class View> class Picking : public View {
public:
    explicit Picking(QWidget* parent = nullptr) : View(parent) {
        QObject::connect(this, &QAbstractItemView::clicked, this,
                         [this](const QModelIndex& i) { choose(i); });
    }

    // The row the user chose, or -1.
    int chosenRow() const { return chosen_.isValid() ? chosen_.row() : -1; }
    // Called with the row each time the user chooses one (again).
    std::function<void(int)> onChosen;

protected:
    void focusInEvent(QFocusEvent* e) override {
        if (this->currentIndex().isValid()) {
            View::focusInEvent(e);
            return;
        }
        // The item view's own handling would make the first row current.
        QAbstractScrollArea::focusInEvent(e);
        this->viewport()->update();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const QPersistentModelIndex before = this->currentIndex();
        View::keyPressEvent(e);
        const int key = e->key();
        const bool take = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
        const QModelIndex now = this->currentIndex();
        if (take || (now.isValid() && (!before.isValid() || now.row() != before.row()))) choose(now);
    }

private:
    void choose(const QModelIndex& i) {
        if (!i.isValid()) return;
        chosen_ = i;
        if (onChosen) onChosen(i.row());
    }

    QPersistentModelIndex chosen_;
};

using PickGrid = Picking<QTableView>;
using PickTable = Picking<QTableWidget>;

} // namespace controls
