#pragma once
// The code tables that the generic two-column editor keeps, by table number
// (TypeForm 1 to 24; 3 and 15, 4 and 18 name the same tables).
#include <QString>

namespace masterform {

struct CodeTable {
    int typeForm = 0;
    QString table;
    QString caption;    // the editor's window caption
    QString keyCaption; // the caption of the key box's label
};

// nullptr outside 1 to 24.
const CodeTable* codeTable(int typeForm);

} // namespace masterform
