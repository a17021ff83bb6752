#pragma once
// Checks that belong to leaving a box (a PO already used, a number put in its
// form, a code looked up) run when the clerk leaves the box for another control
// of the same window, as a window moving the focus on does too. A popup menu,
// a switch to another window or program, and the window closing take the focus
// too, but the clerk has not left the box: the check does not run then.
#include <QObject>
#include <functional>

class QFocusEvent;
class QLineEdit;
class QWidget;

namespace platform {

// Whether this focus-out of `box` (or of the line inside a date or drop-down
// box) leaves it for another control of its own window.
bool leavesForAnotherControl(const QWidget& box, const QFocusEvent& e);

// Runs `check` through the action guard whenever the clerk leaves `box` for
// another control of its window and, with `onEnter`, when Enter is pressed in it.
// The check stops with `context`.
void whenLeft(QLineEdit* box, QObject* context, std::function<void()> check, bool onEnter = false);

} // namespace platform
