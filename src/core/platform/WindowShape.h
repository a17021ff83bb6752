#pragma once
// A window's shape is set once, when it opens.
//
// Its layout gives each control the room of its job: a box the width of its
// greatest length, a date or number box its format, a drop-down its longest
// entry, a button or a caption label its text, a value label the length it
// was declared to hold, a grid the columns it shows. The spare room of a row
// goes to its grids, its boxes of long text or a stretch at its end, never
// between a label and its box. Each width is then fixed: a value the program
// puts in later moves nothing. A longer value scrolls in its box (shown from
// its first character), elides in its label (whole in the tooltip) or
// scrolls in its grid. Afterwards only the clerk moves or sizes the window.
#include <QRect>

class QAbstractButton;
class QWidget;

namespace platform {

// Shapes the window as it first shows (called once, before it is mapped):
// the controls' widths fixed to their jobs, the window at its layout's size
// (or at the size its code gave it) capped at the screen, and placed wholly
// on the screen, where its code put it or else clear of the main window's
// menu bar and toolbar where the screen has the room.
void shapeAtOpen(QWidget& window);

// The window as it first shows, its frame now known: no larger than the
// screen and wholly on it.
void keepWhollyOnScreen(QWidget& window);

// The control shows values of up to `length` characters (a name, a total):
// it opens that wide (at most a line of 50 characters), whatever it holds then.
void holdsValuesOf(QWidget& control, int length);

// The width the control's window gave it beyond its job (a button of a
// standard width, a column of buttons as wide as its widest), 0 where none.
int designedWidth(const QWidget& control);

// The room the window's client area may take: the available area of the
// screen it stands on, less its frame (a title bar where the frame is not
// known yet).
QRect roomOnScreen(const QWidget& window);

// The width a button needs to show its caption with a margin on each side.
int captionNeed(const QAbstractButton& b);

} // namespace platform
