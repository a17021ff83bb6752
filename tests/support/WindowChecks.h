#pragma once
// What a clerk would find wrong with a window or a message on a 1366 x 768
// screen, measured on the real widgets. Each function returns one line per
// fault found, naming the window and the control.
#include "platform/Ui.h"

#include <QStringList>
#include <map>
#include <vector>

class QWidget;

namespace testsupport {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768 - 30; // a title bar

// A shown window: larger than the screen (unless maximised), a label that
// shows a literal "&" (an access key with no buddy to take it), a title the
// window is too narrow to show beside its icon and system buttons, a grid
// column narrower than its heading or the values of the rows in sight.
QStringList windowFaults(QWidget& window);

// The real box (platform::messageBox, platform::inputBox) of each recorded box
// that would not fit the screen. Boxes of the same text are measured once.
QStringList boxFaults(const std::vector<platform::RecordedBox>& boxes);

// A control the user sees when its window shows: not hidden itself nor inside
// a hidden box, a page of a tab or stack counting as shown.
bool seenIn(const QWidget* w, const QWidget* window);

// The headings of the window's grids, by the grid's object name.
std::map<QString, QStringList> gridHeadings(QWidget& window);

} // namespace testsupport
