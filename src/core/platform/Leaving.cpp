#include "platform/Leaving.h"

#include "platform/Form.h"
#include "platform/Guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace platform {

namespace {

// The control a box is part of: the date, number or drop-down box around its line.
const QWidget* controlOf(const QWidget& box) {
    const QWidget* c = &box;
    while (const QWidget* p = c->parentWidget()) {
        if (!qobject_cast<const QAbstractSpinBox*>(p) && !qobject_cast<const QComboBox*>(p)) break;
        c = p;
    }
    return c;
}

} // namespace

bool leavesForAnotherControl(const QWidget& box, const QFocusEvent& e) {
    if (e.type() != QEvent::FocusOut) return false;
    // A popup opened over the box, or another window made active: the box is not left.
    if (e.reason() == Qt::PopupFocusReason || e.reason() == Qt::ActiveWindowFocusReason) return false;
    // The focus has already moved when the box hears of it.
    const QWidget* to = QApplication::focusWidget();
    const QWidget* own = controlOf(box);
    const QWidget* window = box.window();
    if (!to || to == own || own->isAncestorOf(to)) return false;
    // A window that closes hands its focus on while it hides.
    return to->window() == window && window->isVisible() && to->isVisible();
}

void whenLeft(QLineEdit* box, QObject* context, std::function<void()> check, bool onEnter) {
    auto shared = std::make_shared<std::function<void()>>(std::move(check));
    // The line of a drop-down box hears of the focus from the box around it,
    // which hands the event on without the line's filters: both are watched.
    QWidget* own = const_cast<QWidget*>(controlOf(*box));
    auto* filter = new FunctionFilter(context, [box, own, shared](QObject* o, QEvent* e) {
        if ((o == box || o == own) && e->type() == QEvent::FocusOut &&
            leavesForAnotherControl(*box, *static_cast<QFocusEvent*>(e)))
            (*shared)();
        return false;
    });
    box->installEventFilter(filter);
    if (own != box) own->installEventFilter(filter);
    if (onEnter) connectGuarded(box, &QLineEdit::returnPressed, context, [shared] { (*shared)(); });
}

} // namespace platform
