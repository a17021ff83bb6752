#include "platform/TextRoom.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {

// The most a window grows to: the clerks' 1366 x 768 screen, less a title bar.
const QSize kMostWindow(1366, 768 - 30);

bool holds(const QLayout& layout, const QWidget* w) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == w) return true;
        if (QLayout* inner = item->layout(); inner && holds(*inner, w)) return true;
    }
    return false;
}

bool laidOut(const QWidget& w) {
    const QWidget* p = w.parentWidget();
    return p && p->layout() && holds(*p->layout(), &w);
}

// The width the box needs to show its whole text: its size hint holds the
// width of 17 "x" for the text and everything around it.
int boxNeed(const QLineEdit& e) {
    const int around = e.sizeHint().width() - 17 * QFontMetrics(e.font()).horizontalAdvance(u'x');
    const int text = int(std::ceil(QFontMetricsF(e.font()).horizontalAdvance(e.displayText())));
    return around + text + 1; // and the cursor
}

class Room {
public:
    explicit Room(QWidget& window) : window_(window) {
        const QSize frame = window.frameGeometry().size() - window.size();
        const QSize most = kMostWindow - frame;
        spare_ = most.width() - std::max(window.width(), window.minimumWidth());
    }

    // Widens a control to `need`; true when it got all of it.
    bool widen(QWidget& w, int need) {
        const int more = need - w.width();
        if (more <= 0) return true;
        if (laidOut(w)) {
            const int given = std::min(more, std::max(0, spare_));
            if (given <= 0) return false;
            w.setMinimumWidth(w.width() + given);
            spare_ -= given;
            grew_ = true;
            return given == more;
        }
        // Placed by hand: widened only into free room of its box.
        const QWidget* p = w.parentWidget();
        if (!p) return false;
        QRect wider = w.geometry();
        wider.setWidth(need);
        if (!p->rect().contains(wider)) return false;
        for (const QWidget* s : p->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (s != &w && s->isVisibleTo(p) && s->geometry().intersects(wider) &&
                !s->geometry().intersects(w.geometry()))
                return false;
        w.resize(need, w.height());
        return true;
    }

    // The window takes the size its controls now need, up to the screen.
    void growWindow() {
        if (!grew_) return;
        QLayout* l = window_.layout();
        if (!l) return;
        l->activate();
        const QSize frame = window_.frameGeometry().size() - window_.size();
        const QSize need = l->totalMinimumSize().boundedTo(kMostWindow - frame);
        const QSize to = window_.size().expandedTo(need);
        if (to == window_.size()) return;
        if (window_.minimumSize() == window_.maximumSize())
            window_.setFixedSize(to);
        else
            window_.resize(to);
    }

private:
    QWidget& window_;
    int spare_ = 0;
    bool grew_ = false;
};

} // namespace

void makeRoomForTexts(QWidget& window) {
    Room room(window);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (e->echoMode() != QLineEdit::Normal || e->text().isEmpty()) continue;
            QWidget* owner = e->parentWidget();
            const bool inner = qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner);
            const int need = boxNeed(*e);
            const bool whole =
                inner ? room.widen(*owner, owner->width() + need - e->width()) : room.widen(*e, need);
            if (!whole && !e->hasFocus() && e->cursorPosition() != 0) e->setCursorPosition(0);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->wordWrap()) continue;
            room.widen(*l, l->sizeHint().width());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (!b->text().isEmpty()) room.widen(*b, b->sizeHint().width());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (!c->isEditable() && !c->currentText().isEmpty()) room.widen(*c, c->sizeHint().width());
        }
    }
    room.growWindow();
}

} // namespace platform
