#include "db/ColumnNames.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

namespace db {

namespace {

struct Token {
    enum Kind { Word, Quoted, Number, Text, Punct } kind;
    qsizetype start, end; // the span in the statement
    int depth;            // parentheses around it
    QString word;         // Word: as written; Quoted and Text: without their quotes
    QChar punct;
};

// The tokens of a statement as SQLite reads them: comments skipped; '…' is
// text; "…", […] and `…` are quoted names.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    int depth = 0;
    const auto quoted = [&](qsizetype& i, QChar close) {
        QString inner;
        ++i;
        while (i < n) {
            if (s[i] == close) {
                // A closing quote written twice stands for itself ("]" cannot be).
                if (close != u']' && i + 1 < n && s[i + 1] == close) {
                    inner += close;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            inner += s[i++];
        }
        return inner;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        const qsizetype b = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'' ||
                   // X'…' (a blob), E'…', B'…', N'…': one literal
                   (i + 1 < n && s[i + 1] == u'\'' && QStringLiteral("xXeEbBnN").contains(c))) {
            if (c != u'\'') ++i;
            const QString inner = quoted(i, u'\'');
            out.push_back({Token::Text, b, i, depth, inner, {}});
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const QString inner = quoted(i, c == u'[' ? QChar(u']') : c);
            out.push_back({Token::Quoted, b, i, depth, inner, {}});
        } else if (c.isLetter() || c == u'_') {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$'))
                ++i;
            out.push_back({Token::Word, b, i, depth, s.mid(b, i - b), {}});
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            const bool hex = c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X');
            ++i;
            while (i < n &&
                   (s[i].isLetterOrNumber() || s[i] == u'.' || s[i] == u'_' ||
                    (!hex && (s[i] == u'+' || s[i] == u'-') && (s[i - 1] == u'e' || s[i - 1] == u'E'))))
                ++i;
            out.push_back({Token::Number, b, i, depth, {}, {}});
        } else {
            if (c == u')') --depth;
            out.push_back({Token::Punct, i, i + 1, depth, {}, c});
            if (c == u'(') ++depth;
            ++i;
        }
    }
    return out;
}

bool isWord(const Token& t, const char* w) {
    return t.kind == Token::Word && t.word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}
bool isPunct(const Token& t, char16_t c) {
    return t.kind == Token::Punct && t.punct == c;
}
bool isName(const Token& t) {
    return t.kind == Token::Word || t.kind == Token::Quoted;
}

// The keywords the reader acts on, each with the parts it plays, in one table.
enum Role : unsigned {
    Joining = 1,   // joins an expression's parts or begins a clause: no operand's end, no alias
    Closing = 2,   // ends an operand (a value, the end of a CASE, a test): an alias may follow
    EndsList = 4,  // ends a select list at its own level
    EndsFrom = 8,  // ends a FROM clause
    JoinKind = 16, // a kind of join before JOIN (NATURAL, LEFT, OUTER, ...)
    Join = 32,     // JOIN itself
    Typing = 64,   // makes a typed literal of the text after it (DATE '2026-01-31')
};
unsigned roles(const Token& t) {
    if (t.kind != Token::Word) return 0;
    static const QHash<QString, unsigned> words = [] {
        QHash<QString, unsigned> w;
        const auto add = [&w](std::initializer_list<const char*> names, unsigned r) {
            for (const char* n : names)
                w[QString::fromLatin1(n)] |= r;
        };
        add({"and",    "or",     "not",     "is",      "in",       "like",    "ilike", "glob",
             "regexp", "match",  "similar", "between", "escape",   "collate", "case",  "when",
             "then",   "else",   "over",    "filter",  "distinct", "all",     "as",    "exists",
             "select", "values", "with",    "on",      "using",    "indexed"},
            Joining);
        add({"from", "where", "group", "having", "window", "order", "limit", "offset", "fetch", "union",
             "except", "intersect", "into", "for"},
            Joining | EndsList);
        add({"where", "group", "having", "window", "order", "limit", "offset", "fetch", "union", "except",
             "intersect", "for", "returning"},
            Joining | EndsFrom);
        add({"natural", "inner", "cross", "left", "right", "full", "outer"}, Joining | JoinKind);
        add({"join"}, Joining | Join);
        add({"null", "true", "false", "end", "isnull", "notnull", "current_date", "current_time",
             "current_timestamp"},
            Closing);
        add({"date", "time", "timestamp", "interval", "zone"}, Typing);
        return w;
    }();
    return words.value(t.word.toLower());
}
bool plays(const Token& t, unsigned role) {
    return (roles(t) & role) != 0;
}

bool isJoining(const Token& t) {
    return plays(t, Joining);
}
bool isClosingKeyword(const Token& t) {
    return plays(t, Closing);
}

bool isKeyword(const Token& t) {
    return isJoining(t) || isClosingKeyword(t);
}
// A name that is no keyword: a column, a table, an alias.
bool isIdentifier(const Token& t) {
    return t.kind == Token::Quoted || (t.kind == Token::Word && !isKeyword(t));
}
// Whether an operand can end with the token, so that a name after it is an alias.
bool endsOperand(const Token& t) {
    return t.kind == Token::Quoted || t.kind == Token::Text || t.kind == Token::Number || isPunct(t, u')') ||
           (t.kind == Token::Word && !isJoining(t));
}
// A word that makes a typed literal of the text after it (DATE '2026-01-31').
bool typesLiteral(const Token& t) {
    return plays(t, Typing);
}

// One column of a select list, named as SQLite names it.
struct Written {
    QString name;
    bool expression = false; // the name is an expression's text, not a name the server keeps
};
using Columns = std::vector<Written>;

// Whether a declared column's name is an expression's text.
bool isExpressionText(const QString& name) {
    const std::vector<Token> t = tokenize(name);
    return !(t.size() == 1 && t[0].kind == Token::Word && !isKeyword(t[0]));
}

// The tables and views remembered from the schema: their columns in order, as declared.
std::mutex& spellingsLock() {
    static std::mutex m;
    return m;
}
QHash<QString, Columns>& tables() { // lower case name -> columns
    static QHash<QString, Columns> t;
    return t;
}
QHash<QString, QString>& anyTable() { // a column of any table, lower case -> declared
    static QHash<QString, QString> s;
    return s;
}
// Counts the declarations made: a name worked out before the last one may be stale.
std::atomic<quint64> declarations{0};

const Written* columnNamed(const Columns& cs, const QString& name) {
    for (const Written& c : cs)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// A table, view, common table expression or subquery of a FROM clause.
struct Source {
    QString table; // lower case, as FROM names it; empty for a subquery
    QString alias; // lower case
    std::optional<Columns> columns;
    QStringList written;  // its columns' own names where `columns` renames them (a join in parentheses)
    QSet<QString> joined; // lower case: the columns its USING or NATURAL join shares with the left

    // Its column of that name (in any letters), as it names it.
    const Written* column(const QString& name) const {
        if (!columns) return nullptr;
        if (written.isEmpty()) return columnNamed(*columns, name);
        for (qsizetype k = 0; k < written.size(); ++k)
            if (written[k].compare(name, Qt::CaseInsensitive) == 0) return &(*columns)[size_t(k)];
        return nullptr;
    }
};

// Whether the server's (folded) name for a column is one it made up for the
// expression `text`: "?column?", or a word of the text (the function called,
// the column inside a cast, a type, "case"), or its own name for a type or a
// keyword form that the text writes otherwise (INTEGER is int4, TRIM is btrim,
// EXTRACT is date_part on servers before 14).
bool madeUpFor(const QString& text, const QString& name) {
    static const QSet<QString> own = {
        QStringLiteral("?column?"), QStringLiteral("int2"),        QStringLiteral("int4"),
        QStringLiteral("int8"),     QStringLiteral("float4"),      QStringLiteral("float8"),
        QStringLiteral("numeric"),  QStringLiteral("bpchar"),      QStringLiteral("varchar"),
        QStringLiteral("bool"),     QStringLiteral("timestamptz"), QStringLiteral("timetz"),
        QStringLiteral("btrim"),    QStringLiteral("ltrim"),       QStringLiteral("rtrim"),
        QStringLiteral("timezone"), QStringLiteral("date_part")};
    if (own.contains(name)) return true;
    for (const Token& t : tokenize(text))
        if (isName(t) && t.word.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Reads a statement's select list and the FROM clause beside it, at the level
// of the statement only: subqueries in the list or in WHERE are expressions,
// and a subquery in FROM is read for its own columns alone.
class Statement {
public:
    explicit Statement(const QString& sql) : sql_(sql), t_(tokenize(sql)) { readWords(); }

    // How SQLite names the columns of a select: a statement's result
    // (sqlite3_column_name), a view, or a subquery in FROM or a common table
    // expression. A view's and a subquery's columns are unique ("Name:1"); a
    // subquery names a column as it writes it (its names are taken before its
    // columns are looked up), a view as its table declares it.
    enum class Naming { Result, View, Subquery };

    // SQLite's names for the statement's columns; none when the text does not
    // say how many there are (no select list, a "*" of a table not remembered).
    std::optional<Columns> columns(Naming naming = Naming::Result) {
        return select(0, t_.size(), {}, naming, &sources_);
    }

    // A column the text names (with any spelling) as a table of its FROM
    // declares it, else as the text writes it; empty when neither says.
    QString spelling(const QString& lower) const {
        for (const Source& s : sources_)
            if (const Written* w = s.column(lower)) return w->name;
        return words_.value(lower);
    }

private:
    using Scope = QHash<QString, std::optional<Columns>>; // common table expressions, lower case

    // The ")" closing the "(" at `open`; the end when there is none.
    size_t closing(size_t open) const {
        for (size_t j = open + 1; j < t_.size(); ++j)
            if (t_[j].depth == t_[open].depth && isPunct(t_[j], u')')) return j;
        return t_.size();
    }

    // The select statement in tokens [b, e): WITH, then the first SELECT of a compound.
    std::optional<Columns> select(size_t b, size_t e, Scope scope, Naming naming,
                                  std::vector<Source>* sourcesOut) const {
        if (b >= e) return std::nullopt;
        const int depth = t_[b].depth;
        size_t i = b;
        if (isWord(t_[i], "with")) {
            ++i;
            if (i < e && isWord(t_[i], "recursive")) ++i;
            while (true) {
                if (i >= e || !isIdentifier(t_[i])) return std::nullopt;
                const QString name = t_[i++].word.toLower();
                std::optional<Columns> cols;
                if (i < e && isPunct(t_[i], u'(')) { // its columns named
                    const size_t c = closing(i);
                    cols.emplace();
                    for (size_t k = i + 1; k < c; ++k)
                        if (isName(t_[k])) cols->push_back({t_[k].word});
                    i = c + 1;
                }
                if (i >= e || !isWord(t_[i], "as")) return std::nullopt;
                ++i;
                if (i < e && isWord(t_[i], "not")) ++i;
                if (i < e && isWord(t_[i], "materialized")) ++i;
                if (i >= e || !isPunct(t_[i], u'(')) return std::nullopt;
                const size_t c = closing(i);
                if (!cols) cols = select(i + 1, c, scope, Naming::Subquery, nullptr);
                scope.insert(name, cols);
                i = c + 1;
                if (i < e && isPunct(t_[i], u',')) {
                    ++i;
                    continue;
                }
                break;
            }
        }
        if (i >= e || !isWord(t_[i], "select")) return std::nullopt;
        ++i;
        if (i < e && (isWord(t_[i], "distinct") || isWord(t_[i], "all"))) ++i;

        // The select list: its items end at a comma or a clause at its own level.
        std::vector<std::pair<size_t, size_t>> items;
        size_t from = i;
        for (; i < e; ++i) {
            const Token& k = t_[i];
            if (k.depth < depth || isPunct(k, u';')) break;
            if (k.depth > depth) continue;
            // IS [NOT] DISTINCT FROM compares; it does not end the list.
            if (plays(k, EndsList) && !(isWord(k, "from") && i > 0 && isWord(t_[i - 1], "distinct"))) break;
            if (isPunct(k, u',')) {
                items.push_back({from, i});
                from = i + 1;
            }
        }
        items.push_back({from, i});

        std::vector<Source> sources;
        bool fromWhole = true; // read whole: its "*" is known
        if (i < e && isWord(t_[i], "from") && t_[i].depth == depth) {
            size_t f = i + 1;
            while (f < e && !(t_[f].depth <= depth &&
                              (isPunct(t_[f], u';') || t_[f].depth < depth || plays(t_[f], EndsFrom))))
                ++f;
            fromWhole = readFrom(i + 1, f, scope, sources);
        }

        Columns out;
        for (const auto& [ib, ie] : items)
            if (!item(ib, ie, sources, fromWhole, naming, out)) return std::nullopt;
        if (naming != Naming::Result) makeUnique(out);
        if (sourcesOut) *sourcesOut = std::move(sources);
        return out;
    }

    // FROM a [AS] x, b y JOIN c z ON … LEFT JOIN (SELECT …) w USING (…), and
    // joins in parentheses: the sources in order. False where the clause takes
    // a form not read here; the sources read so far are kept.
    bool readFrom(size_t b, size_t e, const Scope& scope, std::vector<Source>& sources) const {
        bool natural = false;
        for (size_t i = b; i < e;) {
            const int depth = t_[i].depth;
            Source s;
            bool group = false; // a join in parentheses: its sources are read in turn
            const size_t groupAt = sources.size();
            if (isPunct(t_[i], u'(')) {
                const size_t c = closing(i);
                if (c >= e || c == i + 1) return false;
                const Token& first = t_[i + 1];
                if (isWord(first, "select") || isWord(first, "with")) {
                    s.columns = select(i + 1, c, scope, Naming::Subquery, nullptr);
                } else if (i == b) {
                    // First in its list: SQLite reads it as if it had no parentheses.
                    if (!readFrom(i + 1, c, scope, sources)) return false;
                    group = true;
                } else {
                    // Else a subquery of all its columns, named uniquely among themselves.
                    std::vector<Source> inner;
                    if (!readFrom(i + 1, c, scope, inner)) return false;
                    nameUniquely(inner);
                    sources.insert(sources.end(), inner.begin(), inner.end());
                    group = true;
                }
                i = c + 1;
            } else if (isIdentifier(t_[i])) {
                bool qualified = false; // schema.table: no common table expression
                s.table = t_[i++].word.toLower();
                if (i + 1 < e && isPunct(t_[i], u'.') && isIdentifier(t_[i + 1])) {
                    s.table = t_[i + 1].word.toLower();
                    qualified = true;
                    i += 2;
                }
                if (i < e && isPunct(t_[i], u'(')) { // a table-valued function
                    i = closing(i) + 1;
                } else if (!qualified && scope.contains(s.table)) {
                    s.columns = scope.value(s.table);
                } else if (const auto it = tables().constFind(s.table); it != tables().constEnd()) {
                    s.columns = *it;
                }
            } else {
                return false;
            }
            if (i < e && isWord(t_[i], "as")) {
                if (group) return false;
                ++i;
            }
            if (i < e && isIdentifier(t_[i])) {
                if (group) return false;
                s.alias = t_[i++].word.toLower();
            }
            if (i < e && isWord(t_[i], "indexed"))
                i += 3; // INDEXED BY name
            else if (i + 1 < e && isWord(t_[i], "not") && isWord(t_[i + 1], "indexed"))
                i += 2;

            if (i < e && isWord(t_[i], "on")) {
                ++i;
                // LEFT( and RIGHT( are functions of the condition.
                while (i < e && !(t_[i].depth == depth &&
                                  (isPunct(t_[i], u',') || (plays(t_[i], JoinKind | Join) &&
                                                            !(i + 1 < e && isPunct(t_[i + 1], u'('))))))
                    ++i;
            } else if (i < e && isWord(t_[i], "using")) {
                if (i + 1 >= e || !isPunct(t_[i + 1], u'(')) return false;
                const size_t c = closing(i + 1);
                for (size_t k = i + 2; k < c; ++k)
                    if (isName(t_[k])) s.joined.insert(t_[k].word.toLower());
                i = c + 1;
            }
            // A natural join shares every column of its name with the sources on the left.
            if (natural && s.columns)
                for (const Written& c : *s.columns)
                    for (const Source& l : sources)
                        if (l.column(c.name)) s.joined.insert(c.name.toLower());
            if (!group) {
                sources.push_back(std::move(s));
            } else if (natural || !s.joined.isEmpty()) {
                // Which of a join's shared columns it keeps is not followed here.
                for (size_t k = groupAt; k < sources.size(); ++k)
                    sources[k].columns.reset();
            }

            natural = false;
            if (i >= e) break;
            if (isPunct(t_[i], u',')) {
                ++i;
                continue;
            }
            for (; i < e && plays(t_[i], JoinKind); ++i)
                natural = natural || isWord(t_[i], "natural");
            if (i >= e || !isWord(t_[i], "join")) return false;
            ++i;
        }
        return true;
    }

    // The sources of a join in parentheses, as SQLite names their columns when
    // it makes the join a subquery: each name taken already gets ":1", ":2", … .
    // Where a join shares columns, the subquery orders them otherwise: its
    // columns are then left unknown.
    static void nameUniquely(std::vector<Source>& inner) {
        Columns all;
        for (size_t k = 0; k < inner.size(); ++k) {
            if (!inner[k].columns || (k > 0 && !inner[k].joined.isEmpty())) {
                for (Source& s : inner)
                    s.columns.reset();
                return;
            }
            all.insert(all.end(), inner[k].columns->begin(), inner[k].columns->end());
        }
        makeUnique(all, false);
        size_t at = 0;
        for (Source& s : inner)
            for (Written& c : *s.columns) {
                s.written << c.name;
                c = all[at++];
            }
    }

    // The source a qualifier names: its alias, else its table's name.
    const Source* sourceNamed(const std::vector<Source>& sources, const QString& name) const {
        const QString lower = name.toLower();
        for (const Source& s : sources)
            if (s.alias == lower) return &s;
        for (const Source& s : sources)
            if (s.alias.isEmpty() && s.table == lower) return &s;
        for (const Source& s : sources)
            if (s.table == lower) return &s;
        return nullptr;
    }

    // One item of a select list, tokens [b, e), named as SQLite names it.
    bool item(size_t b, size_t e, const std::vector<Source>& sources, bool fromWhole, Naming naming,
              Columns& out) const {
        if (b >= e) return false;
        const Token& last = t_[e - 1];
        const size_t len = e - b;
        if (isPunct(last, u'*')) {
            if (len == 1) { // every column of every source, those a join shares only once
                if (!fromWhole || sources.empty()) return false;
                for (size_t k = 0; k < sources.size(); ++k) {
                    if (!sources[k].columns) return false;
                    for (const Written& c : *sources[k].columns)
                        if (k == 0 || !sources[k].joined.contains(c.name.toLower())) out.push_back(c);
                }
                return true;
            }
            if (len >= 3 && isPunct(t_[e - 2], u'.') && isName(t_[e - 3])) {
                const Source* s = sourceNamed(sources, t_[e - 3].word);
                if (!s || !s->columns) return false;
                out.insert(out.end(), s->columns->begin(), s->columns->end());
                return true;
            }
            return false;
        }
        // An alias: after AS, or after the end of an operand.
        const bool aliasToken = isIdentifier(last) || last.kind == Token::Text;
        if (len >= 3 && isWord(t_[e - 2], "as") && (aliasToken || last.kind == Token::Word)) {
            out.push_back({last.word});
            return true;
        }
        if (len >= 2 && aliasToken && endsOperand(t_[e - 2]) &&
            !(last.kind == Token::Text && typesLiteral(t_[e - 2]))) {
            out.push_back({last.word});
            return true;
        }
        // A column, perhaps with its table, in parentheses or not (in a view or
        // a subquery, with a collation or not): named as its source declares it.
        size_t rb = b, re = e;
        while (re - rb >= 2) {
            if (isPunct(t_[rb], u'(') && closing(rb) == re - 1) {
                ++rb;
                --re;
            } else if (naming != Naming::Result && re - rb >= 3 && isWord(t_[re - 2], "collate") &&
                       isName(t_[re - 1])) {
                re -= 2;
            } else {
                break;
            }
        }
        const size_t parts = re - rb;
        bool path = parts % 2 == 1 && parts <= 5;
        for (size_t k = rb; path && k < re; ++k)
            path = (k - rb) % 2 == 0 ? isIdentifier(t_[k]) : isPunct(t_[k], u'.');
        if (path) {
            const QString name = t_[re - 1].word;
            const Written* declared = nullptr;
            if (naming == Naming::Subquery) {
                // as written
            } else if (parts >= 3) {
                if (const Source* s = sourceNamed(sources, t_[re - 3].word)) declared = s->column(name);
            } else {
                for (const Source& s : sources)
                    if (!declared) declared = s.column(name);
            }
            out.push_back(declared ? *declared : Written{name});
            return true;
        }
        // Else the expression's text, up to the next token (comments included).
        const qsizetype end = e < t_.size() ? t_[e].start : sql_.size();
        QString text = sql_.mid(t_[b].start, end - t_[b].start);
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        out.push_back({text, true});
        return true;
    }

    // A view's or a subquery's columns: "true", "false" or nothing is named
    // "columnN" (numbered), and a name taken already gets ":1", ":2", … .
    static void makeUnique(Columns& cs, bool numbered = true) {
        QSet<QString> taken;
        for (size_t i = 0; i < cs.size(); ++i) {
            QString name = cs[i].name;
            if (numbered &&
                (name.isEmpty() || name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                 name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0))
                name = QStringLiteral("column%1").arg(i + 1);
            for (int count = 0; taken.contains(name.toLower());) {
                qsizetype j = name.size() - 1;
                while (j > 0 && name[j].isDigit())
                    --j;
                if (name[j] == u':') name.truncate(j);
                name += QStringLiteral(":%1").arg(++count);
            }
            taken.insert(name.toLower());
            cs[i].name = name;
        }
    }

    // One spelling per word; a capital says which one the writer meant.
    void readWords() {
        for (const Token& t : t_)
            if (t.kind == Token::Word) {
                auto w = words_.find(t.word.toLower());
                if (w == words_.end())
                    words_.insert(t.word.toLower(), t.word);
                else if (*w == w->toLower() && t.word != t.word.toLower())
                    *w = t.word;
            }
    }

    QString sql_;
    std::vector<Token> t_;
    std::vector<Source> sources_;   // the statement's own FROM
    QHash<QString, QString> words_; // lower case -> the text's spelling
};

bool folded(const QString& name) {
    return name == name.toLower();
}

// Whether SQLite's name for a column is the server's in other letters, perhaps
// made unique with ":1", ":2", … where a subquery or a view repeats a name.
bool sameName(const QString& sqlite, const QString& server) {
    if (sqlite.compare(server, Qt::CaseInsensitive) == 0) return true;
    const qsizetype n = server.size();
    if (sqlite.size() < n + 2 || sqlite[n] != u':' || !sqlite.startsWith(server, Qt::CaseInsensitive))
        return false;
    for (qsizetype k = n + 1; k < sqlite.size(); ++k)
        if (!sqlite[k].isDigit()) return false;
    return true;
}

void remember(const QString& table, const Columns& columns) {
    for (const Written& c : columns)
        anyTable().insert(c.name.toLower(), c.name);
    tables().insert(table.toLower(), columns);
    ++declarations;
}

} // namespace

QStringList writtenColumnNames(const QString& sql) {
    const std::lock_guard lock(spellingsLock());
    QStringList out;
    if (const auto cs = Statement(sql).columns())
        for (const Written& w : *cs)
            out << w.name;
    return out;
}

void rememberTable(const QString& table, const QStringList& columns) {
    const std::lock_guard lock(spellingsLock());
    Columns cs;
    for (const QString& c : columns)
        cs.push_back({c, isExpressionText(c)});
    remember(table, cs);
}

void rememberView(const QString& view, const QString& sql) {
    const std::lock_guard lock(spellingsLock());
    // A view whose columns the text does not give is not remembered: its
    // columns keep the server's names.
    if (const auto cs = Statement(sql).columns(Statement::Naming::View)) remember(view, *cs);
}

QStringList spelledAsWritten(const QString& sql, const QStringList& engineNames) {
    // The names of a statement, kept per thread for the statements run again and
    // again, until a declaration changes how a table spells its columns.
    struct Parsed {
        QStringList engine, spelled;
        quint64 declarations;
    };
    thread_local QHash<QString, Parsed> cache;
    if (auto it = cache.constFind(sql);
        it != cache.constEnd() && it->engine == engineNames && it->declarations == declarations.load())
        return it->spelled;
    if (cache.size() > 1000) cache.clear();

    const std::lock_guard lock(spellingsLock());
    const quint64 seen = declarations.load();
    Statement st(sql);
    const Columns list = st.columns().value_or(Columns{});
    // The text's list lines up with the server's columns only as far as its "*"
    // are expanded right (from the declarations): a name the server gave stays
    // that column's name, or a caller looking it up would be handed another
    // column's values.
    const bool positional = list.size() == size_t(engineNames.size());
    QStringList out = engineNames;
    for (qsizetype c = 0; c < out.size(); ++c) {
        const QString& name = engineNames[c];
        if (!folded(name)) continue; // quoted: the engine kept its spelling
        if (positional) {
            const Written& w = list[size_t(c)];
            // The same name folded, or the server's stand-in for an expression SQLite names by its text.
            if (sameName(w.name, name) || (w.expression && madeUpFor(w.name, name))) {
                out[c] = w.name;
                continue;
            }
        }
        QString spelt = st.spelling(name.toLower());
        if (spelt.isEmpty()) spelt = anyTable().value(name.toLower(), name);
        out[c] = spelt;
    }
    cache.insert(sql, {engineNames, out, seen});
    return out;
}

} // namespace db
