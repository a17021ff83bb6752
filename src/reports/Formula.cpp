/*
 * Translates a selection formula into an SQL condition with bound values. The text passes through
 * three stages: lex cuts it into tokens, Parser builds a tree of FormulaNode by recursive descent,
 * and Translator walks that tree, asking a FieldResolver for the SQL of each field. Each stage
 * refuses what it cannot accept by throwing a FormulaError with a position in the formula, so no
 * partial condition is returned. Values written in the formula travel as parameters beside the SQL
 * text, in the order of their placeholders. Days are compared as half-open spans of time, so a
 * time of day stored in a field does not matter.
 */
#include "reports/Formula.h"

#include "util/DateKeys.h"

#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace reports {

QString FormulaError::text() const {
    return QStringLiteral("at position %1: %2").arg(position_).arg(message_);
}

// The parser's type check: it separates conditions from values such as fields, numbers and dates.
// A new kind of condition must be listed here, or the default makes the parser treat it as a value
// and refuse it under And, Or and Not.
bool FormulaNode::isCondition() const {
    switch (kind) {
    case Kind::Compare:
    case Kind::Range:
    case Kind::Contains:
    case Kind::Like:
    case Kind::And:
    case Kind::Or:
    case Kind::Not:
        return true;
    default:
        return false;
    }
}

namespace {

using Kind = FormulaNode::Kind;
using NodePtr = std::unique_ptr<FormulaNode>;

// ---------------------------------------------------------------- lexer

struct Token {
    enum Type { End, Field, Text, Number, Word, Op, LParen, RParen, Comma } type = End;
    // Counted from 1, as the error messages show it.
    int pos = 1;
    QString s; // field name, text, word (lower case), operator
    double number = 0;
    bool integer = true;
    // Kept beside the double, which cannot hold every 64-bit whole number exactly; the translator
    // binds this one for whole numbers.
    qint64 whole = 0; // integer numbers
};

bool isIdentStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
bool isIdentifier(const QString& s) {
    if (s.isEmpty() || !isIdentStart(s[0])) return false;
    for (const QChar c : s)
        if (!isIdentChar(c)) return false;
    return true;
}

// Cuts the whole formula before any parsing, so an unexpected character near the end is reported
// ahead of a grammar error near the start. The list closes with an End token, which the parser
// relies on to look ahead without a bounds check.
std::vector<Token> lex(const QString& f) {
    std::vector<Token> out;
    const int n = int(f.size());
    int i = 0;
    while (i < n) {
        const QChar c = f[i];
        const int pos = i + 1;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = pos;
        if (c == QLatin1Char('{')) {
            const int close = int(f.indexOf(QLatin1Char('}'), i + 1));
            if (close < 0)
                throw FormulaError(pos, QStringLiteral("the field reference has no closing \"}\""));
            const QString name = f.mid(i + 1, close - i - 1).trimmed();
            bool ok = false;
            if (name.startsWith(QLatin1Char('@'))) {
                ok = isIdentifier(name.mid(1));
            } else {
                const QStringList parts = name.split(QLatin1Char('.'));
                // One or two parts are accepted, "{Column}" or "{Table.Column}". Empty parts, as
                // in "{}" or "{a..b}", fail in isIdentifier.
                ok = parts.size() <= 2;
                for (const QString& p : parts)
                    ok = ok && isIdentifier(p);
            }
            if (!ok) throw FormulaError(pos, QStringLiteral("\"{%1}\" is not a field reference").arg(name));
            t.type = Token::Field;
            t.s = name;
            i = close + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quote of the kind that opened the text is written twice inside it:
            // 'O''Brien-12', "a""b".
            t.type = Token::Text;
            // For 'O''Brien' the first closing quote found is followed by another, so one quote is
            // added to the text and the search goes on behind the pair. The quote after "Brien"
            // stands alone and ends the text. Two quotes with nothing between them give an empty
            // text.
            int j = i + 1;
            for (;;) {
                const int close = int(f.indexOf(c, j));
                if (close < 0) throw FormulaError(pos, QStringLiteral("the text has no closing quote"));
                t.s += QStringView(f).mid(j, close - j);
                if (close + 1 < n && f[close + 1] == c) {
                    t.s += c;
                    j = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
        } else if (c.isDigit()) {
            int j = i;
            while (j < n && f[j].isDigit())
                ++j;
            // The point belongs to the number just when a digit follows. "12.5" is one number,
            // while in "12." the point is left over and refused as an unexpected character.
            if (j + 1 < n && f[j] == QLatin1Char('.') && f[j + 1].isDigit()) {
                ++j;
                while (j < n && f[j].isDigit())
                    ++j;
                t.integer = false;
            }
            t.type = Token::Number;
            t.s = f.mid(i, j - i);
            // A whole number must fit 64 bits; a decimal one a finite double.
            bool ok = false;
            if (t.integer) {
                // The conversion fails above 9223372036854775807, which is reported as too large
                // instead of wrapping round.
                t.whole = t.s.toLongLong(&ok);
                t.number = double(t.whole);
            } else {
                t.number = t.s.toDouble(&ok);
                ok = ok && std::isfinite(t.number);
            }
            if (!ok) throw FormulaError(pos, QStringLiteral("the number %1 is too large").arg(t.s));
            i = j;
        } else if (isIdentStart(c)) {
            int j = i;
            while (j < n && isIdentChar(f[j]))
                ++j;
            t.type = Token::Word;
            // Lower case lets "And", "AND" and "and" match the same word in the parser. Unknown
            // words pass here and are refused where a value or the end of the formula is expected.
            t.s = f.mid(i, j - i).toLower();
            i = j;
        } else if (c == QLatin1Char('(')) {
            t.type = Token::LParen;
            ++i;
        } else if (c == QLatin1Char(')')) {
            t.type = Token::RParen;
            ++i;
        } else if (c == QLatin1Char(',')) {
            t.type = Token::Comma;
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            t.type = Token::Op;
            t.s = c;
            ++i;
            // Joins "<=", ">=" and "<>" when the characters touch. With a blank between them they
            // stay two operators, which the parser refuses.
            if (i < n && (f[i] == QLatin1Char('=') || (c == QLatin1Char('<') && f[i] == QLatin1Char('>')))) {
                t.s += f[i];
                ++i;
            }
        } else if (c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-')) {
            // A minus is always an operator here, never part of a number; parseUnary applies the
            // sign.
            t.type = Token::Op;
            t.s = c;
            ++i;
        } else {
            throw FormulaError(pos, QStringLiteral("unexpected character \"%1\"").arg(c));
        }
        out.push_back(std::move(t));
    }
    // Placed one past the last character, so an error about an unfinished formula points behind
    // its end.
    Token end;
    end.pos = n + 1;
    out.push_back(end);
    return out;
}

// ---------------------------------------------------------------- parser

constexpr int kLastYear = 9999;

// Each level of the grammar has a method that calls the next tighter one: Or, And, Not,
// comparison, plus and minus, sign, single value. So "a=1 or b=2 and c=3" groups the last two
// first. A method leaves k_ on the first token it did not use.
class Parser {
public:
    explicit Parser(std::vector<Token> toks) : t_(std::move(toks)) {}

    NodePtr parse() {
        if (peek().type == Token::End) throw FormulaError(1, QStringLiteral("the formula is empty"));
        NodePtr n = parseOr();
        // Anything left over is an error. Comparisons do not chain, so in "{a} = 1 = 2" the second
        // "=" ends up here.
        if (peek().type != Token::End)
            throw FormulaError(peek().pos, QStringLiteral("unexpected %1").arg(describe(peek())));
        if (!n->isCondition()) throw FormulaError(n->pos, QStringLiteral("the formula is not a condition"));
        return n;
    }

private:
    // One level deeper: a parenthesis, a "Not", a sign, one more "+"/"-" term.
    // The guard is left when the level is; a refused formula ends the parse.
    struct Nest {
        // Limits the recursion of the parser, and with it the depth of the tree the translator
        // later recurses through. It must be held in a named variable, since its destructor gives
        // the level back.
        Nest(Parser& p, int pos) : p_(p) {
            if (++p_.depth_ > kMaxFormulaDepth)
                throw FormulaError(
                    pos, QStringLiteral("the formula nests deeper than %1 levels").arg(kMaxFormulaDepth));
        }
        ~Nest() { --p_.depth_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;
        Parser& p_;
    };

    const Token& peek() const { return t_[k_]; }
    // Stays on the End token once it is reached, so peek never runs past the list. The returned
    // reference remains valid after further calls because the tokens are not changed after
    // construction.
    const Token& next() { return t_[k_ < t_.size() - 1 ? k_++ : k_]; }
    bool isWord(const char* w) const { return peek().type == Token::Word && peek().s == QLatin1String(w); }
    bool isOp(const char* o) const { return peek().type == Token::Op && peek().s == QLatin1String(o); }

    static QString describe(const Token& t) {
        switch (t.type) {
        case Token::End:
            return QStringLiteral("end of the formula");
        case Token::Field:
            return QStringLiteral("field {%1}").arg(t.s);
        case Token::Text:
            return QStringLiteral("text '%1'").arg(t.s);
        case Token::Number:
        case Token::Word:
        case Token::Op:
            return QStringLiteral("\"%1\"").arg(t.s);
        case Token::LParen:
            return QStringLiteral("\"(\"");
        case Token::RParen:
            return QStringLiteral("\")\"");
        case Token::Comma:
            return QStringLiteral("\",\"");
        }
        return {};
    }

    static NodePtr node(Kind k, int pos) {
        auto n = std::make_unique<FormulaNode>();
        n->kind = k;
        n->pos = pos;
        return n;
    }
    static NodePtr binary(Kind k, NodePtr a, NodePtr b, QString op = {}) {
        // The position is read before the operand is moved away; errors about the pair point to
        // its left side.
        NodePtr n = node(k, a->pos);
        n->op = std::move(op);
        n->a = std::move(a);
        n->b = std::move(b);
        return n;
    }
    static void needCondition(const FormulaNode& n, const QString& word) {
        if (!n.isCondition())
            throw FormulaError(n.pos, QStringLiteral("\"%1\" joins conditions, not values").arg(word));
    }
    static void needValue(const FormulaNode& n) {
        if (n.isCondition())
            throw FormulaError(n.pos, QStringLiteral("a value is expected here, not a condition"));
    }

    // A chain of conditions joined by one word: one node, its conditions in order.
    template <typename Operand>
    NodePtr parseChain(Kind kind, const char* word, const QString& name, Operand operand) {
        NodePtr first = (this->*operand)();
        // A lone operand goes up unchanged and may still be a value, as on the left of a
        // comparison. Its kind is therefore checked once the joining word has been seen, in the
        // first round of the loop.
        if (!isWord(word)) return first;
        NodePtr chain = node(kind, first->pos);
        chain->items.push_back(std::move(first));
        while (isWord(word)) {
            next();
            NodePtr r = (this->*operand)();
            if (chain->items.size() == 1) needCondition(*chain->items.front(), name);
            needCondition(*r, name);
            chain->items.push_back(std::move(r));
        }
        return chain;
    }
    NodePtr parseOr() { return parseChain(Kind::Or, "or", QStringLiteral("Or"), &Parser::parseAnd); }
    NodePtr parseAnd() { return parseChain(Kind::And, "and", QStringLiteral("And"), &Parser::parseNot); }
    NodePtr parseNot() {
        if (isWord("not")) {
            const int pos = next().pos;
            Nest nest(*this, pos);
            // Calls itself, so "Not Not" works. Its operand is a whole comparison but not an And
            // chain: "Not {a} = 1 and {b} = 2" negates the first comparison alone.
            NodePtr inner = parseNot();
            if (!inner->isCondition())
                throw FormulaError(inner->pos, QStringLiteral("\"Not\" needs a condition"));
            NodePtr n = node(Kind::Not, pos);
            n->a = std::move(inner);
            return n;
        }
        return parseComparison();
    }
    NodePtr parseComparison() {
        NodePtr l = parseAdditive();
        // Any operator still standing here is a comparison, because parseAdditive has used up the
        // plus and minus signs.
        if (peek().type == Token::Op && peek().s != QLatin1String("+") && peek().s != QLatin1String("-")) {
            const QString op = next().s;
            NodePtr r = parseAdditive();
            needValue(*l);
            needValue(*r);
            return binary(Kind::Compare, std::move(l), std::move(r), op);
        }
        if (isWord("in")) {
            const Token& in = next();
            NodePtr first = parseAdditive();
            needValue(*l);
            needValue(*first);
            if (isWord("to")) {
                next();
                NodePtr second = parseAdditive();
                needValue(*second);
                NodePtr n = binary(Kind::Range, std::move(l), std::move(first));
                n->c = std::move(second);
                return n;
            }
            // Without "To" this asks whether the field's value occurs inside the given text. The
            // right side must be a literal, as the translator reads its text directly.
            if (first->kind != Kind::Text)
                throw FormulaError(peek().pos,
                                   QStringLiteral("\"In\" needs \"To\" and a second value, or a text"));
            (void)in;
            return binary(Kind::Contains, std::move(l), std::move(first));
        }
        if (isWord("like")) {
            next();
            NodePtr r = parseAdditive();
            needValue(*l);
            if (r->kind != Kind::Text)
                throw FormulaError(r->pos, QStringLiteral("\"Like\" needs a text pattern"));
            return binary(Kind::Like, std::move(l), std::move(r));
        }
        return l;
    }
    NodePtr parseAdditive() {
        NodePtr l = parseUnary();
        // Each term deepens the tree by one, so the chain counts as nesting.
        const int outer = depth_;
        // Groups from the left, so 5 - 2 - 1 is (5 - 2) - 1. The loop does not recurse, but the
        // translator will, down the left operands, which is why depth_ is raised by hand.
        while (isOp("+") || isOp("-")) {
            const Token& t = next();
            const QString op = t.s;
            if (++depth_ > kMaxFormulaDepth)
                throw FormulaError(
                    t.pos, QStringLiteral("the formula nests deeper than %1 levels").arg(kMaxFormulaDepth));
            NodePtr r = parseUnary();
            needValue(*l);
            needValue(*r);
            l = binary(Kind::Arith, std::move(l), std::move(r), op);
        }
        // Gives back all the levels of this chain at once, so that separate chains in one formula
        // do not add up.
        depth_ = outer;
        return l;
    }
    NodePtr parseUnary() {
        if (isOp("-")) {
            const int pos = next().pos;
            Nest nest(*this, pos);
            NodePtr inner = parseUnary();
            // The sign is folded into a literal, also one in parentheses, so "-5" stays a whole
            // number that can count days.
            if (inner->kind == Kind::Number) {
                inner->number = -inner->number;
                inner->whole = -inner->whole; // never overflows: the lexer's numbers are not negative
                inner->pos = pos;
                return inner;
            }
            NodePtr zero = node(Kind::Number, pos);
            return binary(Kind::Arith, std::move(zero), std::move(inner), QStringLiteral("-"));
        }
        return parsePrimary();
    }
    // Takes an unsigned literal and nothing else: a minus is a token of its own, and "1+1" leaves
    // a plus where the caller expects a comma or parenthesis.
    qint64 integerArg(const char* what) {
        const Token& t = peek();
        if (t.type != Token::Number || !t.integer)
            throw FormulaError(
                t.pos, QStringLiteral("the %1 of the date must be a whole number").arg(QLatin1String(what)));
        next();
        return t.whole;
    }
    void expect(Token::Type type, const char* text) {
        if (peek().type != type)
            throw FormulaError(
                peek().pos,
                QStringLiteral("\"%1\" expected, found %2").arg(QLatin1String(text), describe(peek())));
        next();
    }
    NodePtr parsePrimary() {
        const Token& t = peek();
        switch (t.type) {
        case Token::Field: {
            NodePtr n = node(t.s.startsWith(QLatin1Char('@')) ? Kind::FormulaField : Kind::Field, t.pos);
            n->name = n->kind == Kind::FormulaField ? t.s.mid(1) : t.s;
            next();
            return n;
        }
        case Token::Text: {
            NodePtr n = node(Kind::Text, t.pos);
            n->text = t.s;
            next();
            return n;
        }
        case Token::Number: {
            NodePtr n = node(Kind::Number, t.pos);
            n->number = t.number;
            n->integer = t.integer;
            n->whole = t.whole;
            next();
            return n;
        }
        // Parentheses leave no node, they just shape the tree. The content may be a value or a
        // condition; the caller checks which one it needs.
        case Token::LParen: {
            Nest nest(*this, t.pos);
            next();
            NodePtr n = parseOr();
            expect(Token::RParen, ")");
            return n;
        }
        case Token::Word:
            if (t.s == QLatin1String("date")) {
                const int pos = t.pos;
                next();
                expect(Token::LParen, "(");
                const qint64 y = integerArg("year");
                expect(Token::Comma, ",");
                const qint64 m = integerArg("month");
                expect(Token::Comma, ",");
                const qint64 d = integerArg("day");
                expect(Token::RParen, ")");
                // Years of four digits at most, so that every day of the formula
                // has its moment (a bound value, never an empty one).
                const bool inRange = y >= 100 && y <= kLastYear && m >= 1 && m <= 12 && d >= 1 && d <= 31;
                const QDate date = inRange ? QDate(int(y), int(m), int(d)) : QDate();
                if (!date.isValid())
                    throw FormulaError(pos,
                                       QStringLiteral("Date(%1,%2,%3) is not a date").arg(y).arg(m).arg(d));
                NodePtr n = node(Kind::Date, pos);
                n->date = date;
                return n;
            }
            break;
        default:
            break;
        }
        throw FormulaError(t.pos, QStringLiteral("a value is expected, found %1").arg(describe(t)));
    }

    std::vector<Token> t_;
    size_t k_ = 0;
    // Current nesting level, shared by Nest and the loop in parseAdditive.
    int depth_ = 0;
};

// ---------------------------------------------------------------- SQL

// A date moved by a number of days, refused when the number is no whole number of
// days or the day falls outside the years a formula can name.
QDate movedDay(const QDate& d, double days, int pos) {
    if (!std::isfinite(days) || days != std::trunc(days))
        throw FormulaError(pos, QStringLiteral("a number of days must be a whole number"));
    const double kMaxDays = 366.0 * 10000;
    // The size is checked before the conversion, because turning a double beyond the 64-bit range
    // into an integer is undefined.
    const QDate moved = std::fabs(days) <= kMaxDays ? d.addDays(qint64(days)) : QDate();
    if (!moved.isValid() || moved.year() < 1 || moved.year() > kLastYear)
        throw FormulaError(pos, QStringLiteral("the day lies outside the years 1 to %1").arg(kLastYear));
    return moved;
}

// Works out a value made of literals alone, such as 1 + 2 - 4, which gives -1. One field anywhere
// in it yields nothing.
std::optional<double> constNumber(const FormulaNode& n) {
    if (n.kind == Kind::Number) return n.number;
    if (n.kind == Kind::Arith) {
        const auto a = constNumber(*n.a);
        const auto b = constNumber(*n.b);
        if (a && b) return n.op == QLatin1String("+") ? *a + *b : *a - *b;
    }
    return std::nullopt;
}

// A date and whole days added to or taken from it.
std::optional<QDate> constDate(const FormulaNode& n) {
    if (n.kind == Kind::Date) return n.date;
    if (n.kind != Kind::Arith) return std::nullopt;
    const bool plus = n.op == QLatin1String("+");
    // Accepts Date + 3, Date - 3 and 3 + Date, but not 3 - Date. So 1 March less 1 becomes the
    // last day of February here, without date arithmetic in the database. A fractional count
    // yields nothing, and value() then refuses the expression.
    if (const auto d = constDate(*n.a)) {
        const auto k = constNumber(*n.b);
        if (k && *k == std::trunc(*k)) return movedDay(*d, plus ? *k : -*k, n.pos);
    }
    if (plus)
        if (const auto d = constDate(*n.b)) {
            const auto k = constNumber(*n.a);
            if (k && *k == std::trunc(*k)) return movedDay(*d, *k, n.pos);
        }
    return std::nullopt;
}

// date - field or field - date: a number of days.
struct DayDifference {
    const FormulaNode* field = nullptr;
    QDate date;
    bool dateFirst = true;
};
// Needs a constant date on exactly one side. The other side may be any expression, so callers test
// constDate first, or Date - 3 would pass for a difference. The result points into the tree and
// must not outlive it.
std::optional<DayDifference> dayDifference(const FormulaNode& n) {
    if (n.kind != Kind::Arith || n.op != QLatin1String("-")) return std::nullopt;
    const auto da = constDate(*n.a);
    const auto db = constDate(*n.b);
    if (da && !db) return DayDifference{n.b.get(), *da, true};
    if (db && !da) return DayDifference{n.a.get(), *db, false};
    return std::nullopt;
}

// For an operator whose sides are swapped: 5 < x means x > 5. "=" and "<>" stay as they are.
QString mirror(const QString& op) {
    if (op == QLatin1String("<")) return QStringLiteral(">");
    if (op == QLatin1String(">")) return QStringLiteral("<");
    if (op == QLatin1String("<=")) return QStringLiteral(">=");
    if (op == QLatin1String(">=")) return QStringLiteral("<=");
    return op;
}

// A piece of SQL and the values bound to its placeholders, in order.
struct Sql {
    // The text must hold one "?" for each value, in the same order. Joining pieces with + keeps
    // this, even when a field's SQL is used twice, because its values are then added twice too.
    QString text;
    db::Params params;
};

Sql operator+(Sql a, const Sql& b) {
    a.text += b.text;
    a.params.insert(a.params.end(), b.params.begin(), b.params.end());
    return a;
}
// Goes into the SQL as it stands, so it is for fixed pieces, operators and what the resolver
// returns. Values taken from the formula go through bound().
Sql lit(const QString& s) {
    return Sql{s, {}};
}
Sql bound(const QVariant& v) {
    return Sql{QStringLiteral("?"), {v}};
}

// cond() handles conditions and value() handles values, each refusing the other's kinds. Compound
// pieces come wrapped in parentheses, so they keep their meaning wherever they are nested.
class Translator {
public:
    Translator(const FieldResolver& f, db::Engine e) : f_(f), pg_(e == db::Engine::PostgreSQL) {}

    Sql cond(const FormulaNode& n) {
        switch (n.kind) {
        case Kind::And:
            return chain(n.items, 0, n.items.size(), QStringLiteral(" AND "));
        case Kind::Or:
            return chain(n.items, 0, n.items.size(), QStringLiteral(" OR "));
        case Kind::Not:
            return lit("(NOT ") + cond(*n.a) + lit(")");
        case Kind::Compare:
            return compare(n);
        case Kind::Range:
            return range(n);
        case Kind::Contains: {
            const Sql field = value(*n.a);
            // Both sides are lowered, so case is ignored. PostgreSQL also needs the cast, as
            // strpos takes text and the field may be a number.
            const Sql text = bound(n.b->text.toLower());
            return pg_ ? lit("(strpos(") + text + lit(", lower(CAST(") + field + lit(" AS TEXT))) > 0)")
                       : lit("(instr(") + text + lit(", lower(") + field + lit(")) > 0)");
        }
        case Kind::Like: {
            // "%" is the only wildcard: every other character stands for itself.
            QString pattern;
            for (const QChar c : n.b->text) {
                // A pattern A_1% becomes A\_1%, so the underscore matches itself and the percent
                // sign keeps its role. The backslash is escaped too, being the escape character
                // named in the SQL.
                if (c == QLatin1Char('\\') || c == QLatin1Char('_')) pattern += QLatin1Char('\\');
                pattern += c;
            }
            const Sql field = value(*n.a);
            return pg_ ? lit("(CAST(") + field + lit(" AS TEXT) ILIKE ") + bound(pattern) +
                             lit(" ESCAPE '\\')")
                       : lit("(") + field + lit(" LIKE ") + bound(pattern) + lit(" ESCAPE '\\')");
        }
        default:
            throw FormulaError(n.pos, QStringLiteral("a condition is expected here"));
        }
    }

private:
    // Split in halves, so that a long chain neither recurses deeply here nor
    // gives the database an expression deeper than it takes.
    Sql chain(const std::vector<NodePtr>& items, size_t from, size_t to, const QString& word) {
        // Four conditions become ((a AND b) AND (c AND d)), their order kept; eight nest three
        // deep instead of seven. The span must not be empty, which holds because parseChain puts
        // at least two items in a chain.
        if (to - from == 1) return cond(*items[from]);
        const size_t mid = from + (to - from) / 2;
        return lit("(") + chain(items, from, mid, word) + lit(word) + chain(items, mid, to, word) + lit(")");
    }

    static Sql day(const QDate& d) { return bound(util::dayStart(d)); }

    // A field against a day: the field's date part counts, so "= Date(..)" takes the
    // whole day and "<= Date(..)" its last moment too.
    static Sql dateCompare(const Sql& f, const QString& op, const QDate& d) {
        // For 10 May, "=" becomes from the start of 10 May to before the start of 11 May, and "<>"
        // is everything outside that span. ">" starts with 11 May, so a time later on 10 May does
        // not count as after it.
        if (op == QLatin1String("="))
            return lit("(") + f + lit(" >= ") + day(d) + lit(" AND ") + f + lit(" < ") + day(d.addDays(1)) +
                   lit(")");
        if (op == QLatin1String("<>"))
            return lit("(") + f + lit(" < ") + day(d) + lit(" OR ") + f + lit(" >= ") + day(d.addDays(1)) +
                   lit(")");
        if (op == QLatin1String("<")) return lit("(") + f + lit(" < ") + day(d) + lit(")");
        if (op == QLatin1String("<=")) return lit("(") + f + lit(" < ") + day(d.addDays(1)) + lit(")");
        if (op == QLatin1String(">")) return lit("(") + f + lit(" >= ") + day(d.addDays(1)) + lit(")");
        // The operator left over is ">=".
        return lit("(") + f + lit(" >= ") + day(d) + lit(")");
    }

    Sql compare(const FormulaNode& n) {
        const FormulaNode& l = *n.a;
        const FormulaNode& r = *n.b;
        const auto ld = constDate(l);
        const auto rd = constDate(r);
        if (rd && !ld && !dayDifference(l)) return dateCompare(value(l), n.op, *rd);
        // With the date on the left the sides are swapped: Date(..) <= {field} is handled as
        // {field} >= Date(..).
        if (ld && !rd && !dayDifference(r)) return dateCompare(value(r), mirror(n.op), *ld);
        // Ages in days: Date(today) - {field} > 6 holds when the field's day lies
        // before today minus 6 days.
        auto age = [&](const DayDifference& diff, const QString& op, double days) {
            // With 10 May - {field} > 6, the date moves back 6 days to 4 May and the operator
            // turns round, giving {field} < 4 May. A field on 3 May is 7 days old and matches.
            // With the field first the date moves forward and the operator stays.
            return diff.dateFirst
                       ? dateCompare(value(*diff.field), mirror(op), movedDay(diff.date, -days, n.pos))
                       : dateCompare(value(*diff.field), op, movedDay(diff.date, days, n.pos));
        };
        if (const auto diff = dayDifference(l))
            if (const auto k = constNumber(r)) return age(*diff, n.op, *k);
        if (const auto diff = dayDifference(r))
            if (const auto k = constNumber(l)) return age(*diff, mirror(n.op), *k);
        // Plain comparison of two values, two constant dates included. A difference of dates
        // compared with anything but a constant number also comes here, and value() refuses it.
        return lit("(") + value(l) + lit(" " + n.op + " ") + value(r) + lit(")");
    }

    Sql range(const FormulaNode& n) {
        const Sql field = value(*n.a);
        const FormulaNode& lo = *n.b;
        const FormulaNode& hi = *n.c;
        const auto dlo = constDate(lo);
        const auto dhi = constDate(hi);
        if (dlo || dhi) {
            if (!dlo || !dhi)
                throw FormulaError(dlo ? hi.pos : lo.pos,
                                   QStringLiteral("both ends of the range must be dates"));
            // Inclusive at both ends, the whole last day included.
            return lit("(") + field + lit(" >= ") + day(*dlo) + lit(" AND ") + field + lit(" < ") +
                   day(dhi->addDays(1)) + lit(")");
        }
        // Catches a text paired with any other kind of node, which would leave the two bounds
        // compared by different rules.
        if ((lo.kind == Kind::Text) != (hi.kind == Kind::Text))
            throw FormulaError(hi.pos, QStringLiteral("both ends of the range must be of one kind"));
        return lit("(") + field + lit(" >= ") + value(lo) + lit(" AND ") + field + lit(" <= ") + value(hi) +
               lit(")");
    }

    Sql value(const FormulaNode& n) {
        switch (n.kind) {
        case Kind::Field: {
            const auto sql = f_.field(n.name);
            if (!sql) throw FormulaError(n.pos, QStringLiteral("the report has no field {%1}").arg(n.name));
            return lit(*sql);
        }
        case Kind::FormulaField: {
            const auto sql = f_.formulaField(n.name);
            if (!sql)
                throw FormulaError(n.pos, QStringLiteral("the report has no formula {@%1}").arg(n.name));
            // The parentheses keep the resolver's SQL together when an operator follows it.
            return lit("(" + *sql + ")");
        }
        case Kind::Number:
            return bound(n.integer ? QVariant(qlonglong(n.whole)) : QVariant(n.number));
        case Kind::Text:
            return bound(n.text);
        case Kind::Date:
            return day(n.date);
        case Kind::Arith: {
            // Tried first, so a date moved by whole days is bound as one day. What still involves
            // a date after that, such as {field} + Date(..), is refused, leaving plain arithmetic
            // for the database.
            if (const auto d = constDate(n)) return day(*d);
            if (dayDifference(n) || constDate(*n.a) || constDate(*n.b))
                throw FormulaError(
                    n.pos,
                    QStringLiteral("a difference of dates can only be compared with a number of days"));
            return lit("(") + value(*n.a) + lit(" " + n.op + " ") + value(*n.b) + lit(")");
        }
        default:
            throw FormulaError(n.pos, QStringLiteral("a value is expected here, not a condition"));
        }
    }

    // Held by reference, so the resolver must live as long as the translator.
    const FieldResolver& f_;
    bool pg_;
};

} // namespace

std::unique_ptr<FormulaNode> parseFormula(const QString& formula) {
    // Checked before lexing, so the work is bounded by the limit; the position is that of the
    // first character too many.
    if (formula.size() > kMaxFormulaLength)
        throw FormulaError(kMaxFormulaLength + 1,
                           QStringLiteral("the formula is longer than %1 characters").arg(kMaxFormulaLength));
    Parser p(lex(formula));
    return p.parse();
}

SqlCondition formulaToSql(const FormulaNode& root, const FieldResolver& fields, db::Engine engine) {
    // The translator lives for this call alone, and the result owns its text and values, so
    // neither tree nor resolver is needed afterwards.
    Translator t(fields, engine);
    Sql s = t.cond(root);
    return SqlCondition{std::move(s.text), std::move(s.params)};
}

SqlCondition formulaToSql(const QString& formula, const FieldResolver& fields, db::Engine engine) {
    // The parsed tree is a temporary that lasts until the call has returned, long enough for the
    // translation.
    return formulaToSql(*parseFormula(formula), fields, engine);
}

} // namespace reports
