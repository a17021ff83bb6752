#include "db/ColumnNames.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <mutex>
#include <vector>

namespace db {

namespace {

struct Token {
    enum Kind { Word, Quoted, Number, Text, Punct } kind;
    qsizetype start, end; // the span in the statement
    int depth;            // parentheses around it
    QString word;         // Word: as written; Quoted: without its quotes
    QChar punct;
};

std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> out;
    const qsizetype n = s.size();
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(QStringLiteral("*/"), i + 2);
            i = e < 0 ? n : e + 2;
        } else if (c == u'\'' || c == u'"') {
            const qsizetype b = i++;
            QString inner;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        inner += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                inner += s[i++];
            }
            out.push_back({c == u'"' ? Token::Quoted : Token::Text, b, i, depth, inner, {}});
        } else if (c.isLetter() || c == u'_') {
            const qsizetype b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$'))
                ++i;
            out.push_back({Token::Word, b, i, depth, s.mid(b, i - b), {}});
        } else if (c.isDigit()) {
            const qsizetype b = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.'))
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

// Words that end an expression or join its parts: never a column's alias.
bool isKeyword(const Token& t) {
    static const QSet<QString> words = {
        QStringLiteral("and"),     QStringLiteral("or"),        QStringLiteral("not"),
        QStringLiteral("is"),      QStringLiteral("null"),      QStringLiteral("true"),
        QStringLiteral("false"),   QStringLiteral("end"),       QStringLiteral("case"),
        QStringLiteral("when"),    QStringLiteral("then"),      QStringLiteral("else"),
        QStringLiteral("in"),      QStringLiteral("like"),      QStringLiteral("between"),
        QStringLiteral("collate"), QStringLiteral("nocase"),    QStringLiteral("distinct"),
        QStringLiteral("as"),      QStringLiteral("escape"),    QStringLiteral("on"),
        QStringLiteral("where"),   QStringLiteral("inner"),     QStringLiteral("left"),
        QStringLiteral("right"),   QStringLiteral("full"),      QStringLiteral("outer"),
        QStringLiteral("cross"),   QStringLiteral("join"),      QStringLiteral("group"),
        QStringLiteral("order"),   QStringLiteral("having"),    QStringLiteral("limit"),
        QStringLiteral("union"),   QStringLiteral("using"),     QStringLiteral("natural"),
        QStringLiteral("except"),  QStringLiteral("intersect"), QStringLiteral("offset"),
        QStringLiteral("for"),     QStringLiteral("window"),    QStringLiteral("select"),
        QStringLiteral("from")};
    return t.kind == Token::Word && words.contains(t.word.toLower());
}

// The tables remembered from the schema: their columns in order, as declared.
struct TableColumns {
    QStringList columns;
    QHash<QString, QString> byName; // lower case -> declared
};

std::mutex& spellingsLock() {
    static std::mutex m;
    return m;
}
QHash<QString, TableColumns>& tables() {
    static QHash<QString, TableColumns> t;
    return t;
}
QHash<QString, QString>& anyTable() { // a column of any table, lower case -> declared
    static QHash<QString, QString> s;
    return s;
}
// Counts the declarations made: a name worked out before the last one may be stale.
std::atomic<quint64> declarations{0};

const TableColumns* tableNamed(const QString& name) {
    const auto it = tables().constFind(name.toLower());
    return it == tables().constEnd() ? nullptr : &*it;
}

// One column of the select list as the text gives it.
struct Written {
    QString name;            // SQLite's name for it
    bool expression = false; // the name is an expression's text, not a name the server keeps
};

// Whether a declared column's name is an expression's text: a view names an
// expression it does not alias by its text, where the server makes up a name.
bool isExpressionText(const QString& name) {
    const std::vector<Token> t = tokenize(name);
    return !(t.size() == 1 && t[0].kind == Token::Word && !isKeyword(t[0]));
}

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

// The statement's own select list and the tables its FROM names, parsed.
class Statement {
public:
    explicit Statement(const QString& sql) : sql_(sql), t_(tokenize(sql)) {
        readTables();
        readWords();
    }

    // SQLite's names for the select list's columns; empty when the text does
    // not say how many there are (a star of a table not remembered).
    std::vector<Written> columns() const {
        const size_t n = t_.size();
        size_t at = n;
        int base = 0;
        for (size_t i = 0; i < n; ++i)
            if (isWord(t_[i], "select") && (at == n || t_[i].depth < base)) {
                at = i;
                base = t_[i].depth;
                if (base == 0) break;
            }
        if (at == n) return {};
        size_t i = at + 1;
        if (i < n && (isWord(t_[i], "distinct") || isWord(t_[i], "all"))) ++i;
        static const char* const stops[] = {"from",   "into",   "where",  "group",     "order",
                                            "having", "union",  "except", "intersect", "limit",
                                            "offset", "window", "fetch",  "for"};
        std::vector<std::pair<size_t, size_t>> items;
        size_t from = i;
        for (; i < n; ++i) {
            const Token& k = t_[i];
            if (k.depth < base || (k.depth == base && isPunct(k, u';'))) break;
            if (k.depth != base) continue;
            bool stop = false;
            for (const char* w : stops)
                stop = stop || isWord(k, w);
            if (stop) break;
            if (isPunct(k, u',')) {
                items.push_back({from, i});
                from = i + 1;
            }
        }
        items.push_back({from, i});

        std::vector<Written> out;
        for (const auto& [b, e] : items)
            if (!item(b, e, out)) return {};
        return out;
    }

    // A column the text names (with any spelling) as a remembered table
    // declares it, else as the text writes it; empty when neither says.
    QString spelling(const QString& lower) const {
        for (const QString& table : tableOrder_)
            if (const TableColumns* tc = tableNamed(table); tc && tc->byName.contains(lower))
                return tc->byName.value(lower);
        return words_.value(lower);
    }

private:
    bool item(size_t b, size_t e, std::vector<Written>& out) const {
        const size_t len = e - b;
        if (len == 0) return false;
        const Token& last = t_[e - 1];
        if (isPunct(last, u'*')) {
            // Every column of the tables named (or of the one before the dot).
            QStringList of = tableOrder_;
            if (len == 3 && isPunct(t_[e - 2], u'.'))
                of = {aliases_.value(t_[b].word.toLower(), t_[b].word)};
            else if (len != 1)
                return false;
            for (const QString& table : of) {
                const TableColumns* tc = tableNamed(table);
                if (!tc) return false;
                for (const QString& c : tc->columns)
                    out.push_back({c, isExpressionText(c)});
            }
            return true;
        }
        if (len >= 2 && isName(last) && isWord(t_[e - 2], "as")) {
            out.push_back({last.word});
            return true;
        }
        // A column, perhaps with its table: the table declares its name.
        bool path = len % 2 == 1 && len <= 3;
        for (size_t k = b; path && k < e; ++k)
            path = (k - b) % 2 == 0 ? isName(t_[k]) && !isKeyword(t_[k]) : isPunct(t_[k], u'.');
        if (path) {
            const QString lower = last.word.toLower();
            QString declared;
            if (len == 3) {
                if (const TableColumns* tc = tableNamed(aliases_.value(t_[b].word.toLower(), t_[b].word)))
                    declared = tc->byName.value(lower);
            } else {
                for (const QString& table : tableOrder_)
                    if (const TableColumns* tc = tableNamed(table); tc && declared.isEmpty())
                        declared = tc->byName.value(lower);
            }
            out.push_back({declared.isEmpty() ? last.word : declared});
            return true;
        }
        // An expression followed by its alias without AS.
        if (len >= 2 && isName(last) && !isKeyword(last) && !isKeyword(t_[e - 2]) &&
            (isPunct(t_[e - 2], u')') || t_[e - 2].kind != Token::Punct)) {
            out.push_back({last.word});
            return true;
        }
        out.push_back({sql_.mid(t_[b].start, last.end - t_[b].start), true});
        return true;
    }

    // FROM a [AS] x, b y JOIN c z ...: the tables in order, and what each alias stands for.
    void readTables() {
        const size_t n = t_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!isWord(t_[i], "from") && !isWord(t_[i], "join")) continue;
            for (size_t k = i + 1; k < n && t_[k].kind == Token::Word && !isKeyword(t_[k]);) {
                const QString table = t_[k].word;
                tableOrder_ << table;
                ++k;
                if (k < n && isWord(t_[k], "as")) ++k;
                if (k < n && isName(t_[k]) && !isKeyword(t_[k]))
                    aliases_.insert(t_[k++].word.toLower(), table);
                if (!(isWord(t_[i], "from") && k < n && isPunct(t_[k], u','))) break;
                ++k;
            }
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
    QStringList tableOrder_;
    QHash<QString, QString> aliases_; // lower case alias -> table
    QHash<QString, QString> words_;   // lower case -> the text's spelling
};

bool folded(const QString& name) {
    return name == name.toLower();
}

} // namespace

QStringList writtenColumnNames(const QString& sql) {
    const std::lock_guard lock(spellingsLock());
    QStringList out;
    for (const Written& w : Statement(sql).columns())
        out << w.name;
    return out;
}

void rememberTable(const QString& table, const QStringList& columns) {
    const std::lock_guard lock(spellingsLock());
    TableColumns tc;
    tc.columns = columns;
    for (const QString& c : columns) {
        tc.byName.insert(c.toLower(), c);
        anyTable().insert(c.toLower(), c);
    }
    tables().insert(table.toLower(), tc);
    ++declarations;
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
    const Statement st(sql);
    const std::vector<Written> list = st.columns();
    // The text's list lines up with the server's columns only as far as its "*"
    // are expanded right (from the declarations, from every table it names): a
    // name the server gave stays that column's name, or a caller looking it up
    // would be handed another column's values.
    const bool positional = list.size() == size_t(engineNames.size());
    QStringList out = engineNames;
    for (qsizetype c = 0; c < out.size(); ++c) {
        const QString& name = engineNames[c];
        if (!folded(name)) continue; // quoted: the engine kept its spelling
        if (positional) {
            const Written& w = list[size_t(c)];
            // The same name folded, or the server's stand-in for an expression SQLite names by its text.
            if (w.name.compare(name, Qt::CaseInsensitive) == 0 || (w.expression && madeUpFor(w.name, name))) {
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
