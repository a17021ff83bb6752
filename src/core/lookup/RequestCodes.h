#pragma once
// The request codes of the look-up dialog: what each request lists and which
// part of the chosen line goes back to the window that asked.
//
// A list line is "code<TAB>description" for two columns, the value alone for
// one. The asker names the table and the columns (StrTabel, StrField); the
// request adds its own condition, order and cut.
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace lookup {

enum class Cut {
    CodePart,      // the text before the first tab (the whole line without one)
    CodePartTrim,  // the same, without blanks at either end
    FirstChars,    // the first `chars` characters of the code part
    TrimmedLine,   // one-column lists: the line without blanks at either end
    Description50, // at most 50 characters of the description
    Line50,        // at most 50 characters of the line
};

struct RequestCode {
    int code = 0;
    const char* box = ""; // the asker's box that receives the value
    Cut cut = Cut::CodePart;
    int chars = 0;            // FirstChars
    const char* where = "";   // the request's own condition, terms joined by " AND "
    const char* orderBy = ""; // "" the first column; "=" the listed columns ascending
    bool distinct = false;    // every distinct row, no limit of 100
    bool oneColumn = false;
    const char* variable = ""; // a public variable of the asker that receives the value instead of a box
    const char* flag = "";     // a public flag of the asker set to true as well
    bool prints = false;       // prints the chosen goods receipt and stays open
    const char* groupBy = "";
    const char* from = "";   // a fixed table expression instead of StrTabel
    const char* select = ""; // fixed columns instead of StrField (the filters still use StrField)
};

const std::vector<RequestCode>& requestCodes();
// nullptr for a code the table does not hold.
const RequestCode* findRequest(int code);

// The part of the chosen line the request hands back.
QString cutLine(const RequestCode& r, const QString& line);
QString codePart(const QString& line);

enum class Filter { None, Code, Description };

// The condition a typed filter puts on one column, and its bound values.
struct FilterCondition {
    QString sql; // never holds the typed text: the text is one bound value
    db::Params params;
    bool valid = false; // false: the column is not a plain name
};

// "Code Like" and "Desc Like": the rows whose `column` holds `text` as it stands,
// anywhere, compared as the column compares (codes and names ignore letter case).
// %, _ and \ are plain characters: the text is the one bound value of
// "column LIKE ? ESCAPE '\'"; the empty text matches every row that holds a value
// ("column IS NOT NULL", nothing bound). A text holding a NUL character matches no row
// ("1 = 0", nothing bound): no stored code or name holds one. `column` must be a plain name, optionally
// "table.column".
FilterCondition filterCondition(const QString& column, const QString& text);

struct ListQuery {
    QString sql;
    db::Params params;
    bool valid = false; // false: the table or the columns are not plain names
    // The same rows as the list reads them, a range at a time (controls::KeyRanges):
    // `rows` lists them without order or limit, its columns named c0, c1, ... (the
    // listed ones first); `keys` order them as `sql` does, then by every listed
    // column; `limit` is the most rows listed (0: all). `params` serve both.
    QString rows;
    QStringList keys;
    // The table's column that the first key is, where the rows are the table's
    // own (no join, no grouping); empty otherwise.
    QString keyColumn;
    int limit = 0;
    bool oneColumn = false;
};

// The list of a request, or its code or description filter over `text`.
// `tableColumns` are the columns the table has: a condition term on a column
// the table lacks is left out (the supplier table has no party kind, not every
// table has a Status). Filters keep the request's condition and order, match
// the typed text as it stands (bound, % and _ escaped) and list without a
// limit; the description filter keeps only rows whose Status is positive,
// except for the goods receipts.
ListQuery listQuery(const RequestCode* r, const QString& table, const QString& fields,
                    Filter filter = Filter::None, const QString& text = {},
                    const QStringList& tableColumns = {});

// A table or column name as the askers pass them: letters, digits and "_", one "." at most.
bool isPlainName(const QString& name);

} // namespace lookup
