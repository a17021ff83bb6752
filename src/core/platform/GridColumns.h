#pragma once
// Grid columns as wide as the headings and values they show, and rows a line
// of text high. A column narrower than its values cuts them short ("AB0…"): a
// clerk cannot read the code being picked, nor "Quantity" in a heading cut to
// "Quantit"; a row higher than its line shows fewer rows than the grid holds.
#include <QString>

class QTableView;

namespace platform {

// The widest a column is made to show its values; a longer text (a memo) is
// cut there and read where the window shows it whole.
constexpr int kMostFittedWidth = 480;

// The width (px) the column needs to show its heading and the values of the
// rows in sight whole, at most kMostFittedWidth; widest, when given, gets the
// text that needs it.
int columnNeed(const QTableView& grid, int column, QString* widest = nullptr);

// Widens each shown column of the grid that is narrower than its need.
// Columns are never narrowed: a width the window set stays where it suffices.
void fitColumns(QTableView& grid);

// The height of every grid's rows: a line of the grid's font and a small
// margin. A window sizing a grid to show some rows counts them in it.
int rowHeight(const QTableView& grid);

// Fits the grid's columns now and again whenever the program fills it: a new
// model, a reset, rows added, values written into its rows (whatever model it
// is given later); not when the clerk scrolls it, widens a column or edits a
// cell.
void keepColumnsFitted(QTableView& grid);

} // namespace platform
