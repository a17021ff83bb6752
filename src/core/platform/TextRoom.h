#pragma once
// Room for the values a window shows, and each control as wide as its job.
//
// A box or a label the program fills (a customer's name, a date with its time,
// a quantity of many decimals) is shown whole: the control widens for it, and
// its window with it, as far as the screen the window stands on allows. Room
// is made when the window opens and whenever the program puts a value in (a
// record moved to, a look-up's answer, a list filled), never for text the
// clerk types or does: a box being typed into scrolls, and shows its value
// from the first character once the clerk leaves it for another control of
// the window; leaving it for another window or a menu, moving the window,
// scrolling a grid or widening its column change nothing. A window the
// program grew moves only as far as its growth needs to stay on its screen.
// Controls are never narrowed again,
// so a window does not shrink and grow as a clerk moves from record to record.
// A box that is still too narrow (the screen's edge reached) shows its value
// from the first character, not its end.
//
// Buttons, date and number boxes and drop-downs take the width their text
// needs (a button its caption, a date box its date, a drop-down its longest
// choice) or the width the window gave them where that is more; the spare room
// of a row goes to the boxes of long text, the grids or a stretch.
#include <QEvent>
#include <QRect>
#include <QSize>

class QAbstractButton;
class QTableView;
class QWidget;

namespace platform {

// The event a window is sent (posted, ahead of its repaint) when a control of
// it shows a new value; the window then calls widenForValuesShowStartsKeepOnScreen.
QEvent::Type roomRequestEvent();

// Asks the window of the control to make room for what it now shows, once
// the current event is done. Many requests before then make one.
void requestRoom(QWidget& control);

// Widens the window's controls for every value and grid column the program
// put in (what the clerk typed excepted), grows the window with them, shows a
// value that still does not fit from its first character (boxes the focus is
// not in), and moves the window only as far as its growth needs to stay on
// its screen.
void widenForValuesShowStartsKeepOnScreen(QWidget& window);

// Watches the window's controls, so that a value the program puts in asks for
// room (requestRoom) and what the clerk does asks for none: typing (with a
// completion, or a handler's rewrite, and the labels and boxes that repeat it),
// leaving a box for another window or a menu. A box the clerk leaves for
// another control of the window shows its value from its start, and what
// repeated its typing gets its room then. Controls made later are watched from
// the next room made.
void watchForRoom(QWidget& window);

// Gives each button, date or number box and drop-down of the window the width
// of its job, pins each laid-out label to the width of its text as the window
// opens (once for each control), and adds a stretch at the end of each row
// whose controls take no spare room.
void fitControlsToTheirJobsAndStretchRows(QWidget& window);

// The room the window's client area may take: the available area of the screen
// it stands on, less its frame (a title bar where the frame is not known yet).
QRect roomOnScreen(const QWidget& window);

// Labels of the window's layout that would push it past roomOnScreen give up
// their ends. A window the program grew (by grownBy, and by what its layout
// grew it for a change of the program's) is made no larger than that room and
// moved back onto its screen by at most as much as it grew: a window the
// clerk put partly past an edge stays there. A maximised or full-screen
// window is left as the platform placed it.
void cutLabelsAndKeepGrowthOnScreen(QWidget& window, QSize grownBy = QSize(0, 0));

// The program put rows into the grid (a new model, a reset, rows added): the
// next room made widens it for its columns past its right edge. Scrolling it,
// widening a column or editing a cell, the clerk's, asks for none.
void gridFilled(QTableView& grid);

// The width a button needs to show its caption with a margin on each side.
int captionNeed(const QAbstractButton& b);

// The width a control had from its window before any room was made: its
// least width where a layout places it, its own width where it is placed by
// hand (0 when not recorded).
int designedWidth(const QWidget& w);

} // namespace platform
