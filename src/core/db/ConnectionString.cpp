#include "db/ConnectionString.h"

#include "db/Error.h"

#include <QRegularExpression>
#include <QSet>
#include <libpq-fe.h>
#include <optional>

namespace db {

namespace {

// The word that makes a key a password's, however it is written: "Password",
// "PWD", "PASSWD", "pwd", "Pass Word" (the blanks in a key are not read);
// withoutPasswords also takes the drivers' own keys around it ("SSLPassword",
// "PASSWORD2").
constexpr char kPasswordWord[] = R"((?:p\s*a\s*s\s*s\s*w\s*(?:o\s*r\s*)?d|p\s*w\s*d))";

struct Pair {
    QString key, value;
    bool braced = false; // written as ODBC writes such a value, {a;b}, braces kept
    int entry = 0;       // its place in the string, from 1: what a message names it by
};

// An entry the parser cannot take is named by its place, never by its text:
// a password holding a ";" written without quotes reads as further entries.
[[noreturn]] void badEntry(int entry, const QString& what) {
    throw Error(Error::Kind::Connection,
                QStringLiteral("Connection string: entry %1 %2").arg(entry).arg(what));
}

// Splits "k=v;k2='v;2';k3={v;3}" into ordered pairs.
QList<Pair> splitPairs(const QString& s) {
    QList<Pair> out;
    int i = 0;
    const int n = s.size();
    int entry = 0;
    while (i < n) {
        while (i < n && (s[i].isSpace() || s[i] == QLatin1Char(';')))
            ++i;
        if (i >= n) break;
        ++entry;
        const int eq = s.indexOf(QLatin1Char('='), i);
        const int semi = s.indexOf(QLatin1Char(';'), i);
        if (eq < 0 || (semi >= 0 && semi < eq)) badEntry(entry, QStringLiteral("has no value"));
        Pair p;
        p.entry = entry;
        p.key = s.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && s[i] == QLatin1Char(' '))
            ++i;
        if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
            const QChar q = s[i++];
            for (;;) {
                if (i >= n) badEntry(entry, QStringLiteral("has an unclosed quote"));
                if (s[i] == q) {
                    if (i + 1 < n && s[i + 1] == q) { // doubled quote stands for itself
                        p.value += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                p.value += s[i++];
            }
            while (i < n && s[i] != QLatin1Char(';'))
                ++i;
        } else if (i < n && s[i] == QLatin1Char('{')) {
            // ODBC's own quoting: up to the closing brace, "}}" standing for one.
            const int from = i++;
            for (;;) {
                if (i >= n) badEntry(entry, QStringLiteral("has an unclosed \"{\""));
                if (s[i] == QLatin1Char('}')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('}')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            p.value = s.mid(from, i - from);
            p.braced = true;
            while (i < n && s[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int end = semi < 0 ? n : semi;
            p.value = s.mid(i, end - i).trimmed();
            i = end;
        }
        out.append(p);
    }
    return out;
}

// A pair as the ODBC driver reads it: a value that holds ";" or would be read
// as quoted goes between braces.
QString odbcPair(const Pair& p) {
    const QString& v0 = p.value;
    const bool plain = p.braced || (v0.trimmed() == v0 && !v0.contains(QLatin1Char(';')) &&
                                    !v0.startsWith(QLatin1Char('{')) && !v0.startsWith(QLatin1Char('"')) &&
                                    !v0.startsWith(QLatin1Char('\'')));
    if (plain) return p.key + QLatin1Char('=') + p.value;
    QString v = p.value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return p.key + QLatin1String("={") + v + QLatin1Char('}');
}

// A value as a connection string writes it: between double quotes (a quote
// inside doubled) when it would otherwise not read back as it is.
QString quoted(const QString& v) {
    const bool plain = !v.isEmpty() && v.trimmed() == v && !v.contains(QLatin1Char(';')) &&
                       !v.startsWith(QLatin1Char('"')) && !v.startsWith(QLatin1Char('\'')) &&
                       !v.startsWith(QLatin1Char('{'));
    if (plain) return v;
    QString out = v;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Whether libpq takes `key` in a connection (its keywords, as it spells them).
bool libpqKeyword(const QString& key) {
    static const QSet<QString> keywords = [] {
        QSet<QString> out;
        PQconninfoOption* all = PQconndefaults();
        for (const PQconninfoOption* o = all; o && o->keyword; ++o)
            out.insert(QString::fromLatin1(o->keyword));
        PQconninfoFree(all);
        return out;
    }();
    return keywords.contains(key);
}

// Whether Qt's MySQL driver takes `key` among its connect options (it warns
// of any other, naming it with its value).
bool mysqlOption(const QString& key) {
    static const QSet<QString> options = {QStringLiteral("CLIENT_COMPRESS"),
                                          QStringLiteral("CLIENT_FOUND_ROWS"),
                                          QStringLiteral("CLIENT_IGNORE_SPACE"),
                                          QStringLiteral("CLIENT_INTERACTIVE"),
                                          QStringLiteral("CLIENT_NO_SCHEMA"),
                                          QStringLiteral("CLIENT_ODBC"),
                                          QStringLiteral("CLIENT_SSL"),
                                          QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT"),
                                          QStringLiteral("MYSQL_OPT_READ_TIMEOUT"),
                                          QStringLiteral("MYSQL_OPT_RECONNECT"),
                                          QStringLiteral("MYSQL_OPT_WRITE_TIMEOUT"),
                                          QStringLiteral("SSL_CA"),
                                          QStringLiteral("SSL_CAPATH"),
                                          QStringLiteral("SSL_CERT"),
                                          QStringLiteral("SSL_CIPHER"),
                                          QStringLiteral("SSL_KEY"),
                                          QStringLiteral("UNIX_SOCKET")};
    return options.contains(key);
}

// Whether Qt's MySQL driver takes `value` for its option `key`. It reads a
// flag (CLIENT_...) only from "TRUE" or "1", and of any other value it warns
// on the error output, repeating the value, then connects without the flag;
// it reads a timeout as a whole number and drops any other silently. Both are
// refused before the driver sees them, by the option's name: the value may be
// the rest of a password that holds a ";".
bool mysqlTakes(const QString& key, const QString& value) {
    const QString v = value.simplified(); // as the driver reads it
    if (key.startsWith(QLatin1String("CLIENT_")))
        return v == QLatin1String("TRUE") || v == QLatin1String("1");
    if (key.endsWith(QLatin1String("_TIMEOUT"))) {
        bool ok = false;
        return v.toInt(&ok) >= 0 && ok;
    }
    return true;
}

// Further options of the PostgreSQL and MySQL drivers: "key=value" joined by
// ";", which the drivers split again with no way to quote one. A key the
// driver does not take is refused here, by its place: the driver would name
// it, and it may be the rest of a password that holds a ";".
QString driverOptions(const QList<Pair>& extra, Engine e) {
    QStringList out;
    for (const Pair& p : extra) {
        if (p.value.contains(QLatin1Char(';')) || p.key.contains(QLatin1Char(';')))
            badEntry(p.entry, QStringLiteral("holds a \";\" in its value, which the driver cannot take"));
        if (e == Engine::PostgreSQL ? !libpqKeyword(p.key) : !mysqlOption(p.key))
            badEntry(p.entry, QStringLiteral("is no setting of %1").arg(engineName(e)));
        if (e == Engine::MySQL && !mysqlTakes(p.key, p.value))
            badEntry(p.entry, QStringLiteral("gives \"%1\" a value MySQL does not take (%2)")
                                  .arg(p.key, p.key.startsWith(QLatin1String("CLIENT_"))
                                                  ? QStringLiteral("TRUE or 1")
                                                  : QStringLiteral("a whole number of seconds")));
        out << p.key + QLatin1Char('=') + p.value;
    }
    return out.join(QLatin1Char(';'));
}

// A URL's password: the text after the user's ":" up to the last "@" on its
// line, whatever it holds ("@", "/", ":", "%40", a blank, a quote), since
// only the host follows that "@"; the user may hold a blank or a "/" too
// ("postgresql://dom/clerk:..."), and the scheme may be left out ("//clerk:...").
// Group 1 is the URL up to the password, group 2 the password.
const QString kUrlPassword = QStringLiteral(R"((//[^\r\n:@;'"]*:)([^\r\n]*)@)");

// The parser's spellings of its settings, each with the setting it gives
// ("Host" and "Server" give one). Keys as compared: in small letters, without
// blanks.
const QMap<QString, QString>& parserKeys() {
    static const QMap<QString, QString> keys = {
        {QStringLiteral("provider"), QStringLiteral("provider")},
        {QStringLiteral("port"), QStringLiteral("port")},
        {QStringLiteral("datasource"), QStringLiteral("datasource")},
        {QStringLiteral("file"), QStringLiteral("datasource")},
        {QStringLiteral("filename"), QStringLiteral("datasource")},
        {QStringLiteral("host"), QStringLiteral("host")},
        {QStringLiteral("server"), QStringLiteral("host")},
        {QStringLiteral("database"), QStringLiteral("database")},
        {QStringLiteral("initialcatalog"), QStringLiteral("database")},
        {QStringLiteral("userid"), QStringLiteral("user")},
        {QStringLiteral("user"), QStringLiteral("user")},
        {QStringLiteral("uid"), QStringLiteral("user")},
        {QStringLiteral("username"), QStringLiteral("user")},
        {QStringLiteral("password"), QStringLiteral("password")},
        {QStringLiteral("pwd"), QStringLiteral("password")},
        {QStringLiteral("passwd"), QStringLiteral("password")}};
    return keys;
}

// The drivers' own spellings of those settings, which they take as the
// setting itself: libpq's "dbname"; the ODBC drivers' "Servername"
// (PostgreSQL's), "Address" and "Addr" (SQL Server's, which connects there
// over "Server") and "DB" (MySQL's). Qt's MySQL driver takes its settings
// only as the parser hands them over.
const QMap<QString, QString>& driverKeys(std::optional<Engine> engine) {
    static const QMap<QString, QString> none;
    static const QMap<QString, QString> libpq = {{QStringLiteral("dbname"), QStringLiteral("database")}};
    static const QMap<QString, QString> odbc = {{QStringLiteral("servername"), QStringLiteral("host")},
                                                {QStringLiteral("address"), QStringLiteral("host")},
                                                {QStringLiteral("addr"), QStringLiteral("host")},
                                                {QStringLiteral("db"), QStringLiteral("database")}};
    if (engine == Engine::PostgreSQL) return libpq;
    if (engine == Engine::ODBC) return odbc;
    return none;
}

// The setting a key gives on the engine: any key but the parser's and the
// driver's spellings is its own.
QString settingOf(const QString& key, std::optional<Engine> engine) {
    return parserKeys().value(key, driverKeys(engine).value(key, key));
}

QString comparedKey(const QString& key) {
    return key.toLower().remove(QLatin1Char(' '));
}

// The engine a Provider names; none for another name.
std::optional<Engine> engineOf(const QString& provider) {
    const QString p = provider.toLower();
    if (p == QLatin1String("sqlite") || p == QLatin1String("sqlite3")) return Engine::SQLite;
    if (p == QLatin1String("postgresql") || p == QLatin1String("postgres") || p == QLatin1String("pgsql"))
        return Engine::PostgreSQL;
    if (p == QLatin1String("mysql") || p == QLatin1String("mariadb")) return Engine::MySQL;
    if (p == QLatin1String("odbc") || p == QLatin1String("msdasql")) return Engine::ODBC;
    return std::nullopt;
}

// A key given twice is refused: the drivers would take one of the two
// silently, and a password holding ";" written without quotes reads as a
// further entry that gives such a key again. The key is named when it is a
// word the program or the driver knows, otherwise by its place: it may be the
// rest of a password.
void refuseKeysGivenTwice(const QList<Pair>& pairs, std::optional<Engine> engine) {
    QMap<QString, int> first;
    for (const Pair& p : pairs) {
        const QString key = comparedKey(p.key);
        const QString setting = settingOf(key, engine);
        const auto before = first.constFind(setting);
        if (before == first.cend()) {
            first.insert(setting, p.entry);
            continue;
        }
        static const QSet<QString> odbcWords = {QStringLiteral("dsn"), QStringLiteral("filedsn"),
                                                QStringLiteral("driver")};
        const bool known = parserKeys().contains(key) || driverKeys(engine).contains(key) ||
                           (engine == Engine::PostgreSQL && libpqKeyword(key)) ||
                           (engine == Engine::MySQL && mysqlOption(key.toUpper())) ||
                           (engine == Engine::ODBC && odbcWords.contains(key));
        if (known)
            badEntry(p.entry,
                     QStringLiteral("gives \"%1\" again, after entry %2").arg(p.key.trimmed()).arg(*before));
        badEntry(p.entry, QStringLiteral("gives the key of entry %1 again").arg(*before));
    }
}

} // namespace

QString withoutPasswords(const QString& text) {
    // The value as splitPairs reads it: between braces ("}}" inside), between
    // quotes (doubled inside), or up to the next ";" or line end.
    static const QRegularExpression pair(
        QLatin1String(R"((?<!\w)(\w*)") + QLatin1String(kPasswordWord) +
            QLatin1String(R"(\w*\s*=\s*)(\{(?:\}\}|[^}])*\}?|"(?:""|[^"])*"?|'(?:''|[^'])*'?|[^;\r\n]*))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression url(kUrlPassword);
    QString out = text;
    out.replace(pair, QStringLiteral("\\1***"));
    return out.replace(url, QStringLiteral("\\1***@"));
}

QString driverWords(const QString& words, const ConnectionSpec& spec) {
    // The values handed over besides the places, and the places, which a
    // message names and which are left as they are.
    QStringList values;
    QSet<QString> places;
    if (spec.engine == Engine::ODBC) {
        static const QSet<QString> where = {QStringLiteral("dsn"),    QStringLiteral("filedsn"),
                                            QStringLiteral("driver"), QStringLiteral("host"),
                                            QStringLiteral("port"),   QStringLiteral("database"),
                                            QStringLiteral("user"),   QStringLiteral("password")};
        try {
            for (const Pair& p : splitPairs(spec.dataSource)) {
                QString v = p.value;
                if (p.braced) v = v.mid(1, v.size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
                const QString setting = settingOf(comparedKey(p.key), Engine::ODBC);
                if (setting == QLatin1String("password")) continue; // withoutPasswords hides it with its key
                if (where.contains(setting))
                    places << v;
                else
                    values << v;
            }
        } catch (const Error&) {
        }
    } else {
        for (const QString& option : spec.options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            values << option.section(QLatin1Char('='), 1).trimmed();
        places << spec.host << spec.database << spec.user;
        if (spec.port) places << QString::number(spec.port);
    }
    places.remove(QString());
    values.removeAll(QString());
    // A value as the server may quote it back: it folds a setting's name and a
    // key word to small letters and reads "-" in a name as "_" ("-c Qv9-pg=1" is
    // told as "qv9_pg"), so values and the words' texts are compared so spelt.
    const auto spelt = [](const QString& text) {
        return text.toLower().replace(QLatin1Char('-'), QLatin1Char('_'));
    };
    for (QString& v : values)
        v = spelt(v);
    // The pieces of a value a server reads on their own: its words, and each
    // side of a "=" or "," in them (PostgreSQL's "options" is a command line).
    static const QRegularExpression cut(QStringLiteral(R"([\s=,]+)"));
    QSet<QString> pieces;
    for (const QString& v : std::as_const(values))
        for (const QString& piece : v.split(cut, Qt::SkipEmptyParts))
            pieces << piece;

    QList<bool> hidden(words.size(), false);
    const auto hide = [&](qsizetype from, qsizetype n) {
        for (qsizetype i = from; i < from + n; ++i)
            hidden[i] = true;
    };
    // A text the words quote that is all or part of a value: libpq and the
    // server quote every value they repeat ("…"), MariaDB with '…' (and writes
    // "Can't", whose "'" between letters opens nothing).
    static const QRegularExpression quotedTexts[] = {
        QRegularExpression(QStringLiteral(R"q("([^"\r\n]+)")q")),
        QRegularExpression(QStringLiteral(R"q((?<![\p{L}\p{N}])'([^'\r\n]+)'(?![\p{L}\p{N}]))q"))};
    for (const QRegularExpression& quoted : quotedTexts)
        for (auto it = quoted.globalMatch(words); it.hasNext();) {
            const auto m = it.next();
            const QString text = m.captured(1);
            if (places.contains(text)) continue;
            for (const QString& v : std::as_const(values))
                if (v.contains(spelt(text))) {
                    hide(m.capturedStart(1), m.capturedLength(1));
                    break;
                }
        }
    // A word of theirs, unquoted, that is a piece of a value: the server
    // repeats a command-line argument it cannot read as it is.
    static const QRegularExpression word(
        QStringLiteral(R"w((?<![^\s"'(])[^\s"'(]+?(?=[)"',.:;]*(?:\s|$)))w"));
    for (auto it = word.globalMatch(words); it.hasNext();) {
        const auto m = it.next();
        if (pieces.contains(spelt(m.captured())) && !places.contains(m.captured()))
            hide(m.capturedStart(), m.capturedLength());
    }

    QString out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!hidden[i]) {
            out += words[i];
            continue;
        }
        out += QLatin1String("***");
        while (i + 1 < words.size() && hidden[i + 1])
            ++i;
    }
    return withoutPasswords(out);
}

QString libpqOptions(const QString& options) {
    QStringList out;
    for (const QString& option : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        if (eq < 0) {
            out << option;
            continue;
        }
        QString v = option.mid(eq + 1);
        v.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        out << option.left(eq).trimmed() + QLatin1String("='") + v + QLatin1Char('\'');
    }
    return out.join(QLatin1Char(';'));
}

QString sourceName(const ConnectionSpec& spec) {
    if (spec.engine != Engine::ODBC) return withoutPasswords(spec.database);
    static const QSet<QString> where = {QStringLiteral("dsn"), QStringLiteral("filedsn"),
                                        QStringLiteral("driver"), QStringLiteral("host"),
                                        QStringLiteral("database")};
    QStringList out;
    try {
        for (const Pair& p : splitPairs(spec.dataSource))
            if (where.contains(settingOf(comparedKey(p.key), Engine::ODBC))) out << odbcPair(p);
    } catch (const Error&) {
    }
    return withoutPasswords(out.join(QLatin1Char(';')));
}

QString engineName(Engine e) {
    switch (e) {
    case Engine::SQLite:
        return QStringLiteral("SQLite");
    case Engine::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Engine::MySQL:
        return QStringLiteral("MySQL");
    case Engine::ODBC:
        return QStringLiteral("ODBC");
    }
    return {};
}

ConnectionSpec parseConnectionString(const QString& text) {
    const auto pairs = splitPairs(text);
    QString provider;
    int providerEntry = 0;
    for (const Pair& p : pairs)
        if (comparedKey(p.key) == QLatin1String("provider")) {
            provider = p.value.toLower();
            providerEntry = p.entry;
        }
    const std::optional<Engine> engine = engineOf(provider);
    refuseKeysGivenTwice(pairs, engine);
    ConnectionSpec spec;
    QStringList odbcRest;
    QList<Pair> extra;
    for (const Pair& p : pairs) {
        const QString& v = p.value;
        const QString setting = settingOf(comparedKey(p.key), engine);
        if (setting == QLatin1String("provider")) continue;
        if (setting == QLatin1String("datasource"))
            spec.dataSource = v;
        else if (setting == QLatin1String("host"))
            spec.host = v;
        else if (setting == QLatin1String("port")) {
            bool ok = false;
            spec.port = v.toInt(&ok);
            if (!ok || spec.port <= 0 || spec.port > 65535)
                badEntry(p.entry, QStringLiteral("gives no port number"));
        } else if (setting == QLatin1String("database"))
            spec.database = v;
        else if (setting == QLatin1String("user"))
            spec.user = v;
        else if (setting == QLatin1String("password"))
            spec.password = v;
        else
            extra << p;
        odbcRest << odbcPair(p);
    }
    if (provider.isEmpty())
        throw Error(Error::Kind::Connection, QStringLiteral("Connection string: no Provider given"));
    // Named by its place: a ";" forgotten after the provider makes the rest of
    // the string, a password too, part of its value.
    if (!engine)
        badEntry(providerEntry,
                 QStringLiteral("names an unknown Provider (SQLite, PostgreSQL, MySQL or ODBC are known)"));
    spec.engine = *engine;
    switch (spec.engine) {
    case Engine::SQLite:
        if (spec.dataSource.isEmpty())
            throw Error(Error::Kind::Connection,
                        QStringLiteral("Connection string: SQLite needs a Data Source"));
        break;
    case Engine::PostgreSQL:
    case Engine::MySQL:
        spec.options = driverOptions(extra, spec.engine);
        if (spec.database.isEmpty())
            throw Error(
                Error::Kind::Connection,
                QStringLiteral("Connection string: %1 needs a Database").arg(engineName(spec.engine)));
        break;
    case Engine::ODBC:
        spec.dataSource = odbcRest.join(QLatin1Char(';'));
        // The driver reads the braces as quoting: the user and password they hold
        // are what is inside them, as for a value between quotes.
        for (QString* f : {&spec.user, &spec.password})
            if (f->size() >= 2 && f->startsWith(QLatin1Char('{')) && f->endsWith(QLatin1Char('}')))
                *f = f->mid(1, f->size() - 2).replace(QLatin1String("}}"), QLatin1String("}"));
        break;
    }
    return spec;
}

QString writeConnectionString(const ConnectionSpec& spec) {
    if (spec.engine == Engine::ODBC) return QStringLiteral("Provider=ODBC;") + spec.dataSource;
    QStringList parts{QStringLiteral("Provider=") + engineName(spec.engine)};
    auto add = [&](const char* key, const QString& v) {
        if (!v.isEmpty()) parts << QLatin1String(key) + QLatin1Char('=') + quoted(v);
    };
    add("Data Source", spec.dataSource);
    add("Host", spec.host);
    if (spec.port) add("Port", QString::number(spec.port));
    add("Database", spec.database);
    add("User ID", spec.user);
    add("Password", spec.password);
    // Further options are "key=value" pairs joined by ";", which no value holds.
    for (const QString& option : spec.options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = option.indexOf(QLatin1Char('='));
        parts << option.left(eq) + QLatin1Char('=') + quoted(option.mid(eq + 1));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace db
