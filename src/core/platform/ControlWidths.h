#pragma once
// Controls as wide as the values they take, decided before a window shows.
//
// A one-line box whose greatest length is short (a code, a flag, a number:
// its maxLength) is as wide as that many characters of a code, and no wider:
// the spare room of its row goes to the grid, to the boxes of long text
// (names, comments) or to a stretch. A longer value scrolls in the box.
//
// A grid that opens with no rows (a new order) is as wide as the columns it
// will show need for their headings and for the values they take (a date, a
// product code, a quantity), so the first line the clerk adds does not
// reshape its window.
#include <QList>
#include <QString>

class QAbstractItemView;
class QFont;
class QLineEdit;
class QSize;
class QTableView;

namespace platform {

// The longest text a control shows on one line of its own width, in
// characters (a code, a name); a control that holds more holds long text and
// shares the spare room of its row.
constexpr int kLongestLine = 50;
// Room for a value where nothing says what it holds (a value label that opens
// empty, a column of no table known), in characters.
constexpr int kValueLength = 20;

// The width of one character of a code (capitals and digits), on average, in the font.
qreal codeCharacter(const QFont& font);

// The width a one-line box needs to show `length` characters of a code
// (capitals and digits) with its frame and margins.
int lengthNeed(const QLineEdit& box, int length);
// The width a one-line box needs to show a text `text` px wide.
int boxNeed(const QLineEdit& box, int text);

// The kinds of value a grid's column takes.
enum class ValueKind {
    Code,     // `length` characters of capitals and digits
    Number,   // a quantity or an amount with decimals
    Date,     // a day
    DateTime, // a day with its time
    Flag,     // one character
};

// A sample as wide as the widest value of the kind, as the grids show it.
QString sampleValue(ValueKind kind, int length = 8);

// A column a grid will show: its heading and a sample of its widest value.
struct ColumnShape {
    QString heading;
    QString sample;
};

// The width the grid needs to show these columns whole, side by side, with
// its row headings, its frame and a scroll bar for a long list.
int columnsNeed(const QTableView& grid, const QList<ColumnShape>& columns);

// A grid whose rows come later: it opens as wide as columnsNeed (up to the
// room of the screen), so its window opens as wide as the first rows will
// need; its least width stays a few columns, as every grid's.
void reserveColumns(QTableView& grid, const QList<ColumnShape>& columns);

// The width a text takes on one line in this font, tabs at the font's own tab
// stops, as a list or a grid lays out an entry.
int lineWidth(const QString& text, const QFont& font);

// The least size of a list (not a grid) that shows `rows` entries whole, each
// of these columns side by side: a tree's columns, or a list's entries parted
// by tabs. With its frame, and a scroll bar for a longer list.
QSize listNeed(const QAbstractItemView& list, const QList<ColumnShape>& columns, int rows);

} // namespace platform
