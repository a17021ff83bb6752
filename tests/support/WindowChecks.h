#pragma once
// What a clerk would find wrong with a window or a message on a 1366 x 768
// screen, measured on the real widgets. Each function returns one line per
// fault found, naming the window and the control.
//
// Texts are measured here as the toolkit draws them, from each widget's own
// font, style and geometry: nothing of the program's own sizing code is used,
// so a fault of that code shows here rather than being restated.
#include "platform/ControlWidths.h"
#include "platform/Ui.h"
#include "platform/WindowShape.h"

#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class QFont;
class QWidget;

namespace testsupport {

// Every measure the check takes is named here, once; those that are the
// desktop's or a rule the program keeps are the program's own.

// The clerk's screen is the program's (platform::kScreenWidth x
// kScreenHeight); the taskbar along its foot takes this much of it.
constexpr int kTaskbar = 40;
// The frame the clerks' desktop draws round a window (Windows 10 at 96 dpi: a
// title bar of 30 px, its system buttons 46 x 30, and a border of 1 px),
// counted round a window where the platform draws less (offscreen: a line of
// 2 px). The
// desktop's, not the program's allowance for it, so that a wrong allowance
// shows as a window reaching past the screen.
constexpr int kTitleBar = 30;
constexpr int kFrameBorder = 1;
// The screen's free area, and the greatest client area a window has in it.
constexpr int kScreenWidth = platform::kScreenWidth;
constexpr int kFreeHeight = platform::kScreenHeight - kTaskbar;
constexpr int kClientHeight = kFreeHeight - kTitleBar - kFrameBorder;
// The room a title bar takes beside its title: the icon with its margins and
// the three system buttons.
using platform::kTitleBarRoom;
// The longest text a one-line control shows whole. A longer one (a note, an
// address) shows at least that much: it scrolls in its box, elides in its
// label with the whole as its tooltip, and a grid's column shows as much.
constexpr int kLongestOneLine = platform::kLongestLine;
// A grid shows at least its few rows, and can be narrowed to its few columns.
// Fewer rows than the program gives a grid at its least height: a table of a
// fixed set of four rows shows them all and no more.
constexpr int kFewRows = 4;
constexpr int kFewColumns = platform::kGridFewColumns;
// The greatest length Qt gives a box that was given none.
constexpr int kNoGreatestLength = 32767;
// How much wider the window is made to see where its spare room goes, and
// how far a caption may move from its box meanwhile (or at its least size).
constexpr int kWidening = 300;
constexpr int kCaptionDrift = 3;
// How far from its caption's text a control stands to be read as its box.
constexpr int kCaptionReach = 80;
// How far from its box a control that serves it (a "...", a hint, a unit)
// stands: a layout's spacing and as much again.
constexpr int kBeside = 12;
// How far apart two texts of one line that mean different things (a key
// legend and a total) stand for each to read alone; and as far apart as two
// push buttons of one row stand to read as one row: a row's buttons stand a
// layout's spacing apart, those over their own captions or key legends in a
// grid's columns (the order's ADD, EDIT and DELETE over F2, F3 and F4) up to
// some 20 px.
constexpr int kApart = 24;

// What a clerk may type into a box: 60 characters.
inline const QString kLongTyping =
    QStringLiteral("ATTN MR BUDI SANTOSO PURCHASING DEPARTMENT HEAD OFFICE 12345");

// A shown window: its frame (with the desktop's title bar and border where the
// platform draws less) reaching past the screen's free area, larger than the
// screen (a maximised one in the frame the clerk restores it to, as its
// controls are measured), a control shown outside the window or over another
// (wherever it was placed; a progress bar, a view and a frame count),
// a control wider than its job (sizeFaults), a box declared
// with nothing it holds (undeclaredBoxes), a label that
// shows a literal "&" (an access key with no buddy to take it), a title the
// window is too narrow to show beside its icon and system buttons, and every
// text it shows that is cut (textFaults) or cannot be drawn (glyphFaults), and
// every figure not at its scale (figureFaults).
QStringList windowFaults(QWidget& window);

// Texts the window shows cut short: a label, a filled box, a button, a drop-
// down's choice, a group's or a tab's title, a list entry or a grid's heading
// or value (of the rows in sight) wider or taller than the area it is drawn
// in at its own font, that area clipped by the boxes around it and the
// window's edge; a chart's title, axis label or legend entry not drawn whole
// (chartFaults); a list whose entries are laid out in columns (by tabs or runs
// of spaces) whose columns do not line up. Every text shows whole but one
// longer than kLongestOneLine: that shows at least its first kLongestOneLine
// characters (a box scrolls it, a label elides it with the whole as its
// tooltip).
QStringList textFaults(QWidget& window);

// Controls wider than their job, however placed: a button more than twice as
// wide as its caption needs (or the widest caption of the equal buttons of
// its column or row), a date or number box or a drop-down more than twice as
// wide as its text needs (a drop-down's: its longest entry, or what it was
// declared to hold where that is more), a label or one-line box more than twice as wide as
// what it holds needs (or its value, where that is more) in a window the
// screen holds, and a button whose caption touches its edges. A box its
// window stretched grows as its window said (a short value's box only by a
// stretch of its own, platform::stretchedByItsWindow: a column stretched for
// long boxes leaves it at its value's width), unless a box on its line keeps
// its own width: a short value's box wide beside its short partner; a grid that
// cannot be narrowed to a few of its columns. Then the window widened by
// kWidening px, and narrowed to its least size: at each, a caption that
// stands more than kCaptionDrift px nearer to or farther from its box (or a
// box from its unit) than when it opened, and the controls over each other
// and the texts cut that were not so at the opening size; widened, every
// control's width measured again as at the opening size (one too wide only
// then), and a list or grid, a memo, a progress bar or a frame that keeps
// its width while nothing beside it on its line grows (the room went to an
// empty band). As it opened and widened: a control that serves the box
// before it on its line (a button of a few characters such as "...", a hint
// in brackets, a unit: a short word that names no box after it, whatever
// text follows it) farther than kBeside from it, two push buttons side by
// side on a line farther apart than kApart where their window put no
// stretch between them (whatever holds them: a row, a grid's columns next
// to each other or not, a row inside either, whose filler the shaping put at
// its end is no stretch of the window's; two columns of a grid of buttons,
// another row holding buttons in the columns of both, are no row), and a key legend ("F9 =
// Print") followed on its line by another text nearer than kApart, which
// reads on from it.
QStringList sizeFaults(QWidget& window);

// The window keeps the shape it opened in, whatever the clerk and the
// program do; only the clerk's own move or resize changes it. The window's
// frame and every control shown in it (the insides of lists, grids and memos
// left out) and its least size are recorded once it has settled (its events
// run, then 100 ms of the wall clock's timers and of the test clock's), and
// again after each action; a control that shows after an action must lie
// inside the window (or a scroll area's page) over no other control, and a
// label or a box of more than a code, shown, whose value an action changes
// must have been declared with what it holds. The actions:
//  - typing into each enabled box, key by key with events between (what its
//    completion fills in, then a text longer than the box);
//  - leaving each box for another window, for the right-click menu (which
//    also keep its cursor and its selection) and for the next control;
//  - Tab once round the window;
//  - every drop-down's entries chosen by keyboard; each date and number box's arrows;
//  - each page of each tab box and back;
//  - each grid scrolled to its end and back, a column widened by 100 px, a cell edited;
//  - minimising and restoring the window;
//  - the window moved 40 % past the screen's right edge, compared from the
//    moment it stands there, through two seconds of its timers (runTimers
//    advances them by the given milliseconds; a window whose timer does its
//    work and closes it, a transfer or a print, ends its walk there);
//  - where `press` is given, each button it can press, in the window's order
//    (those that close the window last), each press run through `press`.
// One line for each action that moved or resized anything, naming the
// control with its old and new place.
using Presser = std::function<void(const std::function<void()>& action)>;
QStringList shapeFaults(QWidget& window, const std::function<void(int ms)>& runTimers = {},
                        const Presser& press = {});

// Each button the window shows pressed through `press`, in the window's
// order (those that close the window last, a cancel before a close), the
// window's shape compared after each press as shapeFaults compares it.
QStringList pressFaults(QWidget& window, const Presser& press,
                        const std::function<void(int ms)>& runTimers = {});

// Where the window and each control shown in it stand, once it has settled,
// and what its labels and boxes show.
struct WindowShape {
    QHash<const QWidget*, QRect> places;
    QHash<const QWidget*, QString> texts;
    QSize least; // the window's least size
};
WindowShape shapeOf(QWidget& window, const std::function<void(int ms)>& runTimers = {});
// What the action (a record moved to, a look-up) moved or resized since
// `before`, the controls it showed that lie outside the window or over
// another, and the labels and boxes whose text it changed that were not
// declared with what they hold.
QStringList shapeChangedBy(const QString& action, const WindowShape& before, QWidget& window,
                           const std::function<void(int ms)>& runTimers = {});

// Texts the window shows with a character no font draws (an empty box where
// a character should be), the fonts the toolkit falls back on included.
QStringList glyphFaults(QWidget& window);

// The characters of the text the font (with the toolkit's fallbacks) cannot
// draw; empty when it draws them all.
QString undrawable(const QString& text, const QFont& font);

// The real box (platform::messageBox, platform::inputBox) of each recorded box
// that would not fit the screen, is narrower than its title or shows a text
// cut (windowFaults). Boxes of the same text are measured once.
QStringList boxFaults(const std::vector<platform::RecordedBox>& boxes);

// A control the user sees when its window shows: not hidden itself nor inside
// a hidden box, a page of a tab or stack counting as shown.
bool seenIn(const QWidget* w, const QWidget* window);

// The window's name in a fault: its form's name, else its object's, else its class.
QString nameOf(const QWidget& w);
// A control's name in a fault: its object's, else its class.
QString controlName(const QWidget& w);

// The headings of the window's grids, by the grid's object name.
std::map<QString, QStringList> gridHeadings(QWidget& window);

} // namespace testsupport
