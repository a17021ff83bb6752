#pragma once
// A window's shape is set once, when it opens.
//
// Its layout gives each control the room of its job: a box the width of its
// greatest length, a date or number box its format, a drop-down its longest
// entry, a button or a caption label its text, a label or box that shows
// values what it was declared to hold (a column's length, a figure's format),
// a grid the columns it shows. The spare room of a row goes to its grids, its
// boxes of long text or a stretch at its end, never between a label and its
// box. Each width is then fixed: a value the program puts in later moves
// nothing. A longer value scrolls in its box (shown from its first
// character), elides in its label (whole in the tooltip) or scrolls in its
// grid.
//
// The window owns its least size from then on: its layout no longer sets it,
// so showing or hiding a control, swapping buttons or refilling a grid never
// changes its frame, and a control that hides keeps its room. Afterwards only
// the clerk moves or sizes the window.
#include <QRect>
#include <QString>

class QAbstractButton;
class QLayout;
class QLayoutItem;
class QWidget;

namespace platform {

// The clerks' screen, a laptop's, where the platform tells none.
constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// The height of a window's title bar, where its frame is not known yet (not
// shown, or a platform that draws none).
constexpr int kTitleBarHeight = 30;
// The room a title bar takes beside the title: the window's icon with its
// margins, and three system buttons of 46 px.
constexpr int kTitleBarRoom = 16 + 2 * 8 + 3 * 46;
// The rows a grid shows under its heading at its least height; a smaller
// window scrolls it.
constexpr int kGridFewRows = 5;
// A grid's least width: this many columns of its header's default width; a
// smaller window scrolls it.
constexpr int kGridFewColumns = 3;

// Shapes the window as it first shows (called once, before it is mapped):
// the controls' widths fixed to their jobs, the window at its layout's
// preferred size (or at the size its code gave it) capped at the screen, its
// least size its own, and placed wholly on the screen, where its code put it
// or else clear of the main window's menu bar and toolbar where the screen
// has the room.
void shapeAtOpen(QWidget& window);

// The window with its frame no larger than the screen and wholly on it
// (done as the window first shows, and again once the window manager has
// framed it).
void keepWhollyOnScreen(QWidget& window);

// What a label, box or drop-down that shows values holds, declared beside its
// creation: it opens that wide (a line of at most kLongestLine characters),
// whatever it holds then. A longer length is long text: the box takes the
// spare room of its row.
void holdsValuesOf(QWidget& control, int length);

// The formats of the figures a control may be declared to hold.
enum class Figure {
    Amount,   // money, NUMERIC(19,4) grouped, with its currency: "Rp 9,999,999,999,999"
    Quantity, // a quantity with its decimals, grouped: "99,999,999.99"
    Count,    // a whole number, grouped: "9,999,999,999"
    Percent,  // "99,999.99 %"
    Date,     // "28/12/2026"
    DateTime, // "28/12/2026 23:59:59"
    Time,     // "23:59:59"
    Page,     // a page of a report's pages: "Page 99,999 of 99,999"
};
void holdsFigure(QWidget& control, Figure figure);
// The widest value of the figure, as the control is measured for it.
QString widestFigure(Figure figure);

// What the control was declared to hold, in characters (a figure: its
// widest value's); 0 where nothing was declared.
int declaredLength(const QWidget& control);

// The control hides and shows as its window works: it keeps its room while
// hidden (every control shown when the window opens does so anyway), so the
// controls around it stay where they are.
void keepsRoomWhileHidden(QWidget& control);

// The room the window's client area may take: the available area of the
// screen it stands on, less its frame (a title bar where the frame is not
// known yet).
QRect roomOnScreen(const QWidget& window);

// A box whose value is short: a one-line box of a code, a number or a date
// of at most kLongestLine characters (its declared length, figure or
// greatest length), a drop-down of its own entries or of such values, a date
// or number box.
bool shortValue(const QWidget& control);

// The window's code stretched the control and did not align it in its
// place: by its size policy, its row's stretch, or a column of its grid it
// stands in, spanning it or not. It grows with the room its window gives
// that place (the shaping's own fillers stretch nothing of the window's). A
// short value's box keeps its value's width in a stretched column: only a
// stretch of its own (its size policy's or its row's) widens it.
bool stretchedByItsWindow(const QWidget& control);

// A short value's box that grows with its stretched column all the same (a
// name of a few characters spanning its frame): a stretch of its own.
void growsWithItsColumn(QWidget& control);

// The spare room the shaping gave a row or a grid whose window stretched
// nothing: the filler at the row's end or a spacer past the grid's columns.
// A stretch or a space of the window's own is none.
bool fillerOfTheShaping(const QLayout& layout, const QLayoutItem* item);

// A part of a control made of several, which its control sizes and places:
// a list's, grid's or memo's bars, header, viewport and cell editors, a spin
// box's, date box's or drop-down's line, a tab bar's arrows, a calendar's
// parts, a toolbar's or menu bar's buttons. What a scroll area's page holds
// (and the page) is the window's own.
bool partOfAControl(const QWidget& w, const QWidget& window);

// The width a button needs to show its caption with a margin on each side.
int captionNeed(const QAbstractButton& b);

} // namespace platform
