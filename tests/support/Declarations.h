#pragma once
// Every box of a window says what it holds: a column of the program's tables
// (core::holdsColumn), a figure's format (platform::holdsFigure), or a
// greatest length of its own (platform::holdsValuesOf, or the box's
// maxLength). A box with none of them opens at the toolkit's default width,
// whatever it shows, so its width says nothing of its values.
#include <QStringList>

class QWidget;

namespace testsupport {

// One line for each box of the window declared with none of the above,
// naming the window and the box: each box that shows with the window, or
// keeps its room to show later. The lines of the spin boxes, date boxes and
// drop-downs (their formats and entries say what they hold) and the editors
// of a grid's cells are not boxes of the window.
QStringList undeclaredBoxes(QWidget& window);

} // namespace testsupport
