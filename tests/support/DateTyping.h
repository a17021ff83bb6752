#pragma once
// A date typed by the keyboard into each date box of a shown window, as a clerk
// types one: into an empty box; over the date a box holds, after Ctrl+A and from
// the box's start (Home). Each is read back from the box after Tab. A date that
// cannot be ends each key that acts on the window with its one refusal.
#include <QStringList>

class QWidget;

namespace testsupport {

// Types a date into every date box of the shown window that takes the focus:
// as eight digits into an empty box; over a date the box holds, "dd/mm/yyyy"
// after Ctrl+A and eight digits after Home, each a date of another day, month
// and year than it held, and a day alone over the day Tab highlights (the rest
// of the date stays); then presses Tab and reads the date back. The faults:
// a box that shows other than what is typed, holds another date after Tab (or
// none), or keeps the focus after a typed date. Then a date that cannot be is
// typed into each box and each key a window may act on pressed (Enter, the
// function keys, the access keys of its buttons): a key that shows other than
// the one refusal, or leaves the box, is a fault.
QStringList typedDateFaults(QWidget& window);

} // namespace testsupport
