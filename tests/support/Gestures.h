#pragma once
// Two ways a clerk takes the focus out of a window without leaving the box
// for another control of it: the right-click menu, and another window.
class QWidget;

namespace testsupport {

// A popup menu opened over the control and closed again.
void popupMenuOver(QWidget& window, QWidget& control);

// Another window activated, then this window again.
void anotherWindowAndBack(QWidget& window);

} // namespace testsupport
