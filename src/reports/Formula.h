#pragma once
// Selection formulas: the text a window gives with a report ("{SOrder.OrderDate}
// in Date(2013,12,01) to Date(2013,12,31) And {SPartyDetail.KD_Cust}='C01'"),
// parsed into a tree and turned into an SQL condition with bound values. Nothing
// of the formula's text is ever pasted into SQL: field references become the
// template's own column names, every literal becomes a parameter.
#include "db/ConnectionString.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace reports {

// A formula the parser or the template cannot take; position counts characters from 1.
class FormulaError : public std::runtime_error {
public:
    FormulaError(int position, QString message)
        : std::runtime_error(message.toStdString()), position_(position), message_(std::move(message)) {}
    int position() const { return position_; }
    const QString& message() const { return message_; }
    // "at position 17: ..."
    QString text() const;

private:
    int position_;
    QString message_;
};

// The largest formula taken, in characters, and the deepest nesting of
// parentheses, "Not"s, signs and "+"/"-" terms. Beyond them a formula is refused
// (a FormulaError), so that typed or stored text can never exhaust the stack.
inline constexpr int kMaxFormulaLength = 65536;
inline constexpr int kMaxFormulaDepth = 200;

struct FormulaNode {
    enum class Kind {
        Field,
        FormulaField,
        Number,
        Text,
        Date,
        Arith,
        Compare,
        Range,
        Contains,
        Like,
        And,
        Or,
        Not
    };
    Kind kind = Kind::Number;
    int pos = 1;  // where it starts in the formula (1-based)
    QString name; // Field: "Table.Column" or "Column"; FormulaField: the name after "@"
    QString text; // Text
    double number = 0;
    bool integer = true; // Number: a whole number, exactly `whole`
    qint64 whole = 0;
    QDate date;
    QString op; // Arith: + -; Compare: = <> < <= > >=
    std::unique_ptr<FormulaNode> a, b, c;
    // And, Or: the conditions joined, two or more. A chain is one node, so that a
    // long chain neither deepens the tree nor the work on it.
    std::vector<std::unique_ptr<FormulaNode>> items;

    bool isCondition() const;
};

// The formula as a tree; throws FormulaError for a formula it cannot take
// (including one longer or deeper than the limits above).
std::unique_ptr<FormulaNode> parseFormula(const QString& formula);

// What a template offers a formula: its fields and its formula fields, as SQL
// over the template's rows.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    virtual std::optional<QString> field(const QString& name) const = 0;
    virtual std::optional<QString> formulaField(const QString& name) const = 0;
};

struct SqlCondition {
    QString sql;
    db::Params params;
};

// Throws FormulaError (an unknown field, a comparison of things that do not compare).
SqlCondition formulaToSql(const FormulaNode& root, const FieldResolver& fields, db::Engine engine);
// Both steps at once: the formula's text to its condition. Throws FormulaError.
SqlCondition formulaToSql(const QString& formula, const FieldResolver& fields, db::Engine engine);

} // namespace reports
