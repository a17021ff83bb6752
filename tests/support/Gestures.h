#pragma once
// Two ways a clerk takes the focus out of a window without leaving the box
// for another control of it: the right-click menu, and another window. And the
// mouse wheel turned over a control, as the window system sends it.
class QWidget;

namespace testsupport {

// A popup menu opened over the control and closed again.
void popupMenuOver(QWidget& window, QWidget& control);

// Another window activated, then this window again.
void anotherWindowAndBack(QWidget& window);

// The wheel turned by `angle` (eighths of a degree, one notch is 120; below 0
// towards the clerk) over the middle of the control.
void wheelOver(QWidget& control, int angle);

} // namespace testsupport
