#pragma once
// What a label, box or drop-down that shows a column's values holds, declared
// beside the control's creation: it opens as wide as the column's greatest
// length (a code, a name: at most a line of 50 characters; a longer text
// takes the spare room of its row) or as its figure's format (an amount, a
// quantity, a count, a date), whatever it holds when its window opens.
#include "platform/WindowShape.h"

#include <QString>

#include <initializer_list>

class QWidget;

namespace core {

// The column as the program's schema defines it ("SParty", "Name"). A column
// the schema does not have is a fault of the window's code: it throws.
void holdsColumn(QWidget& control, const QString& table, const QString& column);

// A sample as wide as the column's widest value (a code or a text of its
// length, at most a line; a figure's format), for a list that shows it.
QString widestValue(const QString& table, const QString& column);

// A window's boxes and the columns they show, declared at once; a control
// the window does not have (null) is passed over.
struct Holds {
    QWidget* control;
    const char* table;
    const char* column;
};
void holdsColumns(std::initializer_list<Holds> holds);

} // namespace core
